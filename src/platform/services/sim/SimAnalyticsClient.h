#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AnalyticsClient.h"
#include "platform/services/JsonLines.h"

namespace engine {

// The analytics service off the phone. The dependency check completes on the main thread
// after ServiceSettings' analytics.checkFrames frames, with analytics.dependencyStatus.
// Every event, whether collection is enabled or not, is kept in memory, traced ("analytics",
// leaving out the ad unit of an "ad_impression") and appended in order to analytics.jsonl in
// the data directory, one JSON object a line:
//   {"frame":12,"time":0.2,"event":"Game_Start","collection":false,"params":{}}
class SimAnalyticsClient : public AnalyticsClient {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool collectionEnabled;
        int64_t frame;
        double gameTime;
    };

    static constexpr const char* kFileName = "analytics.jsonl";

    std::shared_ptr<DependencyCheck> CheckDependencies() override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    bool collectionEnabled() const { return collectionEnabled_; }
    int checkCount() const { return checks_; }
    // Every SetCollectionEnabled call, in order.
    const std::vector<bool>& collectionCalls() const { return collectionCalls_; }
    const std::vector<Event>& events() const { return events_; }

    // The running engine's client, when it is the simulated one (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimAnalyticsClient& Current();

private:
    void Record(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    JsonLines records_;

    bool collectionEnabled_ = false;
    int checks_ = 0;
    std::vector<bool> collectionCalls_;
    std::vector<Event> events_;
};

}  // namespace engine
