#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Who mediated an ad whose revenue is recorded.
enum class MediationNetwork { Custom = 0, Direct = 1, InHouse = 2, FirstNetwork = 3, SecondNetwork = 4 };

// Further string parameters of a record, in the order given.
using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

// The attribution service: records the revenue an ad earned.
class AttributionClient {
public:
    virtual ~AttributionClient() = default;

    virtual void RecordAdRevenue(const std::string& networkName, MediationNetwork mediation, double revenue,
                                 const std::string& currency, const AttributionParameters& parameters) = 0;

    // The running engine's client (its service context's): the simulated one unless another
    // was installed. Main thread only.
    static AttributionClient& Current();
    static void Install(std::unique_ptr<AttributionClient> client);
};

}  // namespace engine
