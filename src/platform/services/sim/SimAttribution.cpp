/*
 * Turns each ad revenue report into three outputs, in this order: a Record in memory, a trace line
 * and a JSON line in the data directory. Memory and trace come first, so they exist even when
 * there is no path to write to. Current() hands back the engine's own client under its simulated
 * type, so that its records can be read.
 */
#include "platform/services/sim/SimAttribution.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/services/ServiceContext.h"

namespace engine {

namespace {

const char* Through(MediationNetwork mediation) {
    switch (mediation) {
        case MediationNetwork::Custom: return "custom mediation";
        case MediationNetwork::Direct: return "no mediation";
        case MediationNetwork::InHouse: return "in-house mediation";
        case MediationNetwork::FirstNetwork: return "the first network";
        case MediationNetwork::SecondNetwork: return "the second network";
    }
    return "unknown mediation";
}

}  // namespace

SimAttribution& SimAttribution::Current() {
    // The pointer form of dynamic_cast gives null for a client of another type, which becomes the
    // logic_error below.
    auto* sim = dynamic_cast<SimAttribution*>(&AttributionClient::Current());
    if (!sim) throw std::logic_error("the running engine's attribution client is not the simulated one");
    return *sim;
}

void SimAttribution::RecordAdRevenue(const std::string& networkName, MediationNetwork mediation, double revenue,
                                     const std::string& currency, const AttributionParameters& parameters) {
    // Without a running engine, frame and time are both 0.
    const int64_t frame = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
    const double time = Engine::HasCurrent() ? Engine::Current().time() : 0.0;
    records_.push_back({networkName, mediation, revenue, currency, parameters, frame});
    // A NaN or infinite revenue is traced as null, the way nlohmann::json writes such a number.
    Trace::Emit("attribution",
                fmt::format("ad revenue {} {} from {} through {}", std::isfinite(revenue) ? fmt::format("{}", revenue) : "null",
                            currency, networkName, Through(mediation)));
    const std::string path = ServiceContext::Current().DataPath(kFileName);
    if (path.empty()) return;
    // Starting from object() makes empty parameters come out as {} instead of null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["time"] = time;
    line["network"] = networkName;
    line["mediation"] = static_cast<int>(mediation);
    line["revenue"] = revenue;
    line["currency"] = currency;
    line["params"] = std::move(params);
    lines_.Append(path, line);
}

}  // namespace engine
