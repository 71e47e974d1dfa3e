#pragma once

#include <string>
#include <vector>

#include "platform/app/NetworkReachability.h"

namespace engine {

// The application and its place on the device: addresses handed to the browser or the store,
// quitting, focus and network reachability.
class Application {
public:
    // Hands http, https, market and itms-apps addresses on (headless: records them as opened
    // and traces them on "url"); anything else, an empty address included, is refused with a
    // warning. Nothing ever goes through a shell.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    // Whether OpenURL would hand `url` on.
    static bool IsOpenableURL(const std::string& url);

    // Saves the preference store and asks the program to end; traced on "quit" once.
    static void Quit();
    static bool IsQuitRequested();

    static bool isFocused();

    static NetworkReachability internetReachability();
    // A change is traced on "network" with the new state's name.
    static void SetReachability(NetworkReachability reachability);
    static bool IsNetworkReachable() { return internetReachability() != NetworkReachability::NotReachable; }
    static const char* ReachabilityName(NetworkReachability reachability);
};

}  // namespace engine
