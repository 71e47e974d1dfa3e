/*
 * Keeps the application-level state of the current engine: opened addresses, the quit request and
 * reachability all live in DeviceState, so those calls need a running engine. Changes are also
 * emitted as trace lines, which makes a headless run observable. Opening an address goes through
 * the same check that callers can make beforehand, so the two cannot disagree. Quitting only
 * raises a flag that the program has to poll.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/app/DeviceState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {

namespace {
const char* const openableSchemes[] = {"http", "https", "market", "itms-apps"};
}

// Characters are compared as unsigned, so bytes above 0x7f are not mistaken for control characters
// and pass.
bool Application::IsOpenableURL(const std::string& url) {
    // Blanks and control characters have no place in an address, and would break the trace line.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return false;
    const size_t colon = url.find("://");
    // Something must follow the separator. The bare http prefix has its colon at 4 and is 7
    // characters long, so 4 + 3 equals the size and it is refused.
    if (colon == std::string::npos || colon + 3 == url.size()) return false;
    std::string scheme = url.substr(0, colon);
    // Schemes are matched without regard to case, so HTTPS passes as https. The lambda takes
    // unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(std::begin(openableSchemes), std::end(openableSchemes), scheme) != std::end(openableSchemes);
}

void Application::OpenURL(const std::string& url) {
    // The check below would refuse an empty address too; testing it first gives it a clearer
    // warning.
    if (url.empty()) {
        Log::Warning("OpenURL: empty address refused");
        return;
    }
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL: '" + url + "' refused; only http, https, market and itms-apps addresses are opened");
        return;
    }
    DeviceState::Current().openedUrls.push_back(url);
    Trace::Emit("url", url);
}

const std::vector<std::string>& Application::OpenedURLs() { return DeviceState::Current().openedUrls; }

void Application::Quit() {
    DeviceState& d = DeviceState::Current();
    if (d.quitRequested) return;
    // The flag goes up before the save, so a repeated call returns early and neither saves nor
    // traces again.
    d.quitRequested = true;
    PreferenceStore::Save();
    Trace::Emit("quit", "Application quit");
}

bool Application::IsQuitRequested() { return DeviceState::Current().quitRequested; }

// Without an engine the application counts as focused; the test order keeps Current from being
// called then.
bool Application::isFocused() { return !Engine::HasCurrent() || Engine::Current().HasFocus(); }

NetworkReachability Application::internetReachability() { return DeviceState::Current().reachability; }

void Application::SetReachability(NetworkReachability reachability) {
    DeviceState& d = DeviceState::Current();
    // Setting the same state again leaves no trace line.
    if (d.reachability == reachability) return;
    d.reachability = reachability;
    Trace::Emit("network", ReachabilityName(reachability));
}

const char* Application::ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new enumerator lacks a name.
    return "unknown";
}

}  // namespace engine
