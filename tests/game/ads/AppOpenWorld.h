#pragma once

// The ad world made ready for app-open ads: the format switched on, the memory gate and the
// second network passed, the manager kept across scene loads, two scenes on the build list
// ("Consent" at 0, "MainMenu" at 1), and a local time zone apart from UTC so that the two
// clocks cannot be mixed up unseen.

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/ads/AdsWorld.h"
#include "platform/app/Clock.h"
#include "platform/services/sim/AdScreen.h"

namespace testing_support {

// Where an app-open ad comes from: the first network, or one of the second network's slots.
enum class AppOpenSource { First, Slot1, Slot2, Slot3 };

inline const char* SourceName(AppOpenSource s) {
    switch (s) {
        case AppOpenSource::First: return "FirstNetwork";
        case AppOpenSource::Slot1: return "Slot1";
        case AppOpenSource::Slot2: return "Slot2";
        case AppOpenSource::Slot3: return "Slot3";
    }
    return "?";
}

class AppOpenWorld : public AdsWorld {
public:
    AppOpenWorld() {
        engine::Clock::Configure(engine::Clock::StartUtcSeconds(), 5 * 60 + 30);
        AddScene("Consent", [] { return std::vector<engine::Ref<engine::GameObject>>{}; });
        AddScene("MainMenu", [] { return std::vector<engine::Ref<engine::GameObject>>{}; });
        engine.DontDestroyOnLoad(root);
        remote->AdAppopen = true;
        // Until the manager's own life sets it from the device's memory.
        Ads_Manager::adsStatus = AdType::Ads;
        Ads_ManagerTestAccess::isAdmobInitialized(*manager) = true;
    }

    void EnterScene(int buildIndex) {
        engine.LoadScene(buildIndex);
        Step();
    }
    // The simulated clock jumps `seconds` on (the engine's real time stays where it is).
    static void MoveClock(double seconds) {
        engine::Clock::Configure(engine::Clock::StartUtcSeconds() + seconds, engine::Clock::ZoneOffsetMinutes());
    }

    static std::string Unit(AppOpenSource s) {
        switch (s) {
            case AppOpenSource::First: return "app-open";
            case AppOpenSource::Slot1: return "second-app-open-1";
            case AppOpenSource::Slot2: return "second-app-open-2";
            case AppOpenSource::Slot3: return "second-app-open-3";
        }
        return "";
    }
    static int SlotOf(AppOpenSource s) { return static_cast<int>(s); }
    struct Ops {
        void (Ads_Manager::*request)();
        void (Ads_Manager::*show)();
        bool (Ads_Manager::*available)() const;
    };
    static const Ops& OpsOf(AppOpenSource s) {
        static const Ops ops[] = {
            {&Ads_Manager::InitializeAppOppen, &Ads_Manager::ShowAppOpen, nullptr},
            {&Ads_Manager::LoadAdmobAppOpenAd, &Ads_Manager::ShowAdmobAppOpenAd, &Ads_Manager::IsAppOpenAdAvailable},
            {&Ads_Manager::LoadAdmobAppOpenAd2, &Ads_Manager::ShowAdmobAppOpenAd2, &Ads_Manager::IsAppOpenAd2Available},
            {&Ads_Manager::LoadAdmobAppOpenAd3, &Ads_Manager::ShowAdmobAppOpenAd3, &Ads_Manager::IsAppOpenAd3Available}};
        return ops[SlotOf(s)];
    }

    // Asks for an ad as the networks' start does (the first network's also subscribes the
    // manager to its app-open events).
    void Request(AppOpenSource s) { (manager->*OpsOf(s).request)(); }
    void Show(AppOpenSource s) { (manager->*OpsOf(s).show)(); }
    bool Ready(AppOpenSource s) {
        if (s == AppOpenSource::First) return first().IsAppOpenAdReady(Unit(s));
        return (manager->*OpsOf(s).available)();
    }
    // The calls the game made of the network behind `s` from the `mark`th on.
    std::vector<std::string> CallsSince(AppOpenSource s, size_t mark) {
        const auto& all = s == AppOpenSource::First ? first().calls() : second().calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    size_t Mark(AppOpenSource s) { return (s == AppOpenSource::First ? first().calls() : second().calls()).size(); }

    bool Covered() { return engine::AdScreen::Current().Covered(); }
    bool Showing() const { return Ads_ManagerTestAccess::isAppOpenShowing(*manager); }
};

// The thread of every log line, next to its text.
class ThreadLog : public engine::LogSink {
public:
    ThreadLog() { engine::Log::AddSink(this); }
    ~ThreadLog() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override { lines.emplace_back(entry.text, std::this_thread::get_id()); }
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

}  // namespace testing_support
