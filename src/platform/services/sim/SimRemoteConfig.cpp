/*
 * Serves configuration fetches from the settings, the network state and a cache held in memory
 * and, where there is a data path, in a file. RequestFetch only queues Complete, which picks one
 * source when it runs, replaces config_ and then raises FetchCompleted. Only an answer from the
 * Remote source writes the cache, and a later fetch that ends up on Cached reads it back.
 */
#include "platform/services/sim/SimRemoteConfig.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

SimRemoteConfig& SimRemoteConfig::Current() {
    auto* sim = dynamic_cast<SimRemoteConfig*>(&RemoteConfigClient::Current());
    if (!sim) throw std::logic_error("the running engine's remote configuration client is not the simulated one");
    return *sim;
}

std::shared_ptr<RemoteConfigClient::Initialization> SimRemoteConfig::InitializeServices() {
    ++initializations_;
    auto task = Initialization::Make();
    const auto& s = ServiceSettings::Current().remoteConfig;
    ServicesInitialization outcome;
    if (!s.initializes) outcome.error = s.initError;
    // The outcome is fixed at the call, so settings changed during the wait do not alter it; a
    // fetch, by contrast, reads its settings again in Complete.
    deliveries_.After(s.initFrames, [task, outcome] { task->Complete(outcome); });
    return task;
}

void SimRemoteConfig::RequestFetch() {
    ++fetchRequests_;
    deliveries_.After(ServiceSettings::Current().remoteConfig.fetchFrames, [this] { Complete(); });
}

void SimRemoteConfig::Complete() {
    const auto& s = ServiceSettings::Current().remoteConfig;
    ConfigSource source = s.origin;
    std::optional<Values> cached;
    if (source == ConfigSource::Auto) {
        if (Application::IsNetworkReachable()) {
            source = ConfigSource::Remote;
        } else {
            cached = ReadCache();
            source = cached ? ConfigSource::Cached : ConfigSource::Default;
        }
    } else if (source == ConfigSource::Cached) {
        cached = ReadCache();
    }
    ConfigResponse response;
    switch (source) {
        case ConfigSource::Remote:
            config_ = RuntimeConfig(s.values);
            WriteCache(s.values);
            response = {ConfigOrigin::Remote, ConfigRequestStatus::Success};
            break;
        case ConfigSource::Cached:
            // A forced Cached origin comes here even without a cache, and then serves an empty set
            // while still reporting Cached. Auto without a cache has already become Default.
            config_ = RuntimeConfig(cached.value_or(Values{}));
            response = {ConfigOrigin::Cached, ConfigRequestStatus::Failed};
            break;
        case ConfigSource::Default:
        case ConfigSource::Auto:
            config_ = RuntimeConfig();
            response = {ConfigOrigin::Default, ConfigRequestStatus::Failed};
            break;
    }
    // Raised last, so that listeners asking appConfig() already find the new values.
    FetchCompleted.Invoke(response);
}

void SimRemoteConfig::WarnOnce(const std::string& path, const std::string& why) {
    // One warning per path, not per reason: after a bad read has been logged, a failed write to
    // the same path stays silent.
    if (warned_.insert(path).second) Log::Warning("Remote configuration cache \"" + path + "\": " + why);
}

std::optional<SimRemoteConfig::Values> SimRemoteConfig::ReadCache() {
    const std::string path = ServiceContext::Current().DataPath(kCacheFile);
    if (path.empty()) return memoryCache_;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    // Anything else (a directory, a pipe that would block the read) was never written here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        WarnOnce(path, "not a file; it counts as none");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // With false as the last argument, malformed text gives a discarded value instead of an
    // exception, which the next check turns into no cache.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        WarnOnce(path, "not a cache this game wrote; it counts as none");
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : doc.items()) {
        // One value of another type rejects the lot: {"a":"1","b":2} gives no cache, not just a.
        if (!value.is_string()) {
            WarnOnce(path, "'" + key + "' is not a text; the cache counts as none");
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

void SimRemoteConfig::WriteCache(const Values& values) {
    memoryCache_ = values;
    const std::string path = ServiceContext::Current().DataPath(kCacheFile);
    if (path.empty()) return;
    // A whole file or the old one: written beside, then moved over.
    const std::string temp = path + ".tmp";
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    {
        // The inner scope closes the stream before the rename below; the flush check also catches
        // a file that could not be opened.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json(values).dump() << '\n';
        if (!out.flush()) {
            WarnOnce(path, "cannot be written");
            std::remove(temp.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        WarnOnce(path, "cannot be written: " + ec.message());
        std::remove(temp.c_str());
    }
}

}  // namespace engine
