#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AttributionClient.h"
#include "platform/services/JsonLines.h"

namespace engine {

// The attribution service off the phone: every record is kept in memory, traced
// ("attribution", the revenue and who served it, without the parameters, which name ad units)
// and appended in order to attribution.jsonl in the data directory, one JSON object a line:
//   {"frame":12,"time":0.2,"network":"Sim Exchange","mediation":3,"revenue":0.004,
//    "currency":"USD","params":{"ad_unit":"...","ad_type":"INTER"}}
class SimAttribution : public AttributionClient {
public:
    struct Record {
        std::string networkName;
        MediationNetwork mediation;
        double revenue;
        std::string currency;
        AttributionParameters parameters;
        int64_t frame;
    };

    static constexpr const char* kFileName = "attribution.jsonl";

    void RecordAdRevenue(const std::string& networkName, MediationNetwork mediation, double revenue, const std::string& currency,
                         const AttributionParameters& parameters) override;

    const std::vector<Record>& records() const { return records_; }

    // The running engine's client, when it is the simulated one (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimAttribution& Current();

private:
    JsonLines lines_;
    std::vector<Record> records_;
};

}  // namespace engine
