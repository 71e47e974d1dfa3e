/*
 * Waits for the analytics dependency check, then either enables collection or logs the status that
 * prevented it.
 */
#include "Ads_Scripts/analyticsInitialization.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsClient.h"

using namespace engine;

ENGINE_REGISTER(analyticsInitialization) {}

void analyticsInitialization::Start() {
    // The continuation touches nothing of this component, so it may outlive it.
    AnalyticsClient::Current().CheckDependencies()->ContinueOnMainThread([](const AnalyticsClient::DependencyCheck& check) {
        // The branch runs on the main thread once the check has finished; collection is enabled
        // for Available alone, and another status is logged by name.
        const DependencyStatus status = check.Result();
        if (status == DependencyStatus::Available) {
            AnalyticsClient::Current().SetCollectionEnabled(true);
            Log::Info("Analytics client initialised.");
        } else {
            Log::Error(std::string("Could not resolve all analytics dependencies: ") + DependencyStatusName(status));
        }
    });
}
