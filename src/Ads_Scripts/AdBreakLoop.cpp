/*
 * Turns frame time into a repeating countdown, writes it to two texts and, when it runs out, swaps
 * the overlay for a random panel. OnEnable fills the count, Update lowers it and calls OpenBreak,
 * and CloseOpenBreak resets the state for the next round. OnceActive and stop steer this: once the
 * first is set the count no longer falls, and while the second is set Update writes no text and
 * opens nothing.
 */
#include "Ads_Scripts/AdBreakLoop.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AnalyticsClient.h"

using namespace engine;

namespace {

constexpr const char* kBreakCountKey = "AdBreaktime";
constexpr float kDefaultInterval = 50;
constexpr float kOverlaySeconds = 5;
constexpr float kCrossDelay = 1.5f;
constexpr float kTimeStopDelay = 0.05f;

// Whole seconds left, cut toward zero: the last second before the break reads 0, never -0.
std::string WholeSeconds(double whole) {
    // NaN, infinity and anything from 1e15 up fail this test and go to fmt, since casting them to
    // int64_t could be undefined. What passes needs at most 16 characters with its sign, so 24 are
    // enough.
    if (!(std::fabs(whole) < 1e15)) return fmt::format("{:.0f}", whole);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(whole)).ptr;
    return std::string(digits, end);
}

// The remote component counts only while its scene is loaded.
const RemoteConfigurationSetting* LiveRemote() {
    const Ref<RemoteConfigurationSetting>& remote = RemoteConfigurationSetting::instance();
    return remote ? remote.get() : nullptr;
}

}  // namespace

Ref<AdBreakLoop> AdBreakLoop::instance;

ENGINE_REGISTER(AdBreakLoop) {
    t.ClassField("instance", &AdBreakLoop::instance);
    t.Private("MissionTimer", &AdBreakLoop::MissionTimer);
    t.Field("OnceActive", &AdBreakLoop::OnceActive);
    t.Field("stop", &AdBreakLoop::stop);
    t.Field("breakPanels", &AdBreakLoop::breakPanels);
    t.Field("currentpanel", &AdBreakLoop::currentpanel);
    t.Field("adbreak", &AdBreakLoop::adbreak);
    t.Field("breaktime", &AdBreakLoop::breaktime);
    t.Field("time", &AdBreakLoop::time);
    t.Private("SetTimer", &AdBreakLoop::SetTimer);
    t.Private("warnedNoPanels", &AdBreakLoop::warnedNoPanels);
    // "timestop" is asked for by name as well; nothing answers to it.
    t.Method("Cross", &AdBreakLoop::Cross);
    t.Method("CloseBreak", &AdBreakLoop::CloseBreak);
    t.Method("AdCross", &AdBreakLoop::AdCross);
}

void AdBreakLoop::Awake() {
    PreferenceStore::SetInt(kBreakCountKey, 0);
    instance = Ref<AdBreakLoop>(this);
}

// A break that is open stays open: only the close operations start the count again.
void AdBreakLoop::OnEnable() {
    float interval = kDefaultInterval;
    if (const RemoteConfigurationSetting* remote = LiveRemote()) {
        interval = remote->GamePlayAdTime;
        // Negated so that NaN falls back as well: 0, -5 and NaN all give 50, while 30 stays 30.
        if (!(interval > 0)) interval = kDefaultInterval;
    }
    SetTimer = interval;
    MissionTimer = interval;
}

void AdBreakLoop::Update() {
    // The frame that takes the count below zero does not open the break. With 0.01 left and a 0.02
    // s frame it becomes -0.01; the next Update fails this test, sets OnceActive and opens the
    // break in the same call.
    if (MissionTimer >= 0 && !OnceActive) MissionTimer -= Time::deltaTime();
    else OnceActive = true;
    const float left = MissionTimer;
    if (left < kOverlaySeconds && !stop) {
        adbreak->SetActive(true);
        CountTexts(left);
        breaktime->SetText(secondsText);
    }
    // At the full interval the text is left alone. With 50 set, a first frame of 0.02 s leaves
    // 49.98 and shows "Ad in: 49".
    if (left < SetTimer && !stop) {
        CountTexts(left);
        time->SetText(adInText);
    }
    if (left <= 0 && OnceActive && !stop) OpenBreak();
}

void AdBreakLoop::CountTexts(float left) {
    // The texts change once a second; every frame asks for them.
    const double whole = std::trunc(left);
    // textSecond starts at 0, so without the empty check a first request for second 0 would return
    // with no text made.
    if (whole == textSecond && !secondsText.empty()) return;
    textSecond = whole;
    secondsText = WholeSeconds(whole);
    adInText = "Ad in: " + secondsText;
}

void AdBreakLoop::OpenBreak() {
    // There is no panel to pick from: the count stands at zero and no break opens.
    if (breakPanels.empty()) {
        // Update comes back here every frame while the list is empty; the flag keeps that to one
        // warning.
        if (!warnedNoPanels) {
            Log::Warning("AdBreakLoop on " + gameObject()->Path() + " has no break panels: no ad break opens");
            warnedNoPanels = true;
        }
        return;
    }
    // Kept in the field because CloseOpenBreak has to hide the same panel later.
    currentpanel = Random::Range(0, static_cast<int>(breakPanels.size()));
    stop = true;
    breakPanels[static_cast<size_t>(currentpanel)]->SetActive(true);
    adbreak->SetActive(false);
    Invoke("timestop", kTimeStopDelay);
    Invoke("Cross", kCrossDelay);
    // Awake stored 0, so the first break after it logs GamePlay_AD1 and the second GamePlay_AD2.
    PreferenceStore::SetInt(kBreakCountKey, PreferenceStore::GetInt(kBreakCountKey, 0) + 1);
    AnalyticsClient::Current().LogEvent("GamePlay_AD" + std::to_string(PreferenceStore::GetInt(kBreakCountKey, 0)));
}

// Reached by name after kCrossDelay and directly from CloseBreak, so the registered string must
// stay the one given to Invoke.
void AdBreakLoop::Cross() {
    const RemoteConfigurationSetting* remote = LiveRemote();
    if (Ads_Manager::instance && remote && remote->IsOtherAds) Ads_Manager::instance->ShowInterstitial();
}

// Needs currentpanel to index an entry of breakPanels. OnceActive has to be cleared along with the
// refill, because Update does not lower MissionTimer while it is true.
void AdBreakLoop::CloseOpenBreak() {
    Time::SetTimeScale(1);
    OnceActive = false;
    stop = false;
    MissionTimer = SetTimer;
    breakPanels[static_cast<size_t>(currentpanel)]->SetActive(false);
    adbreak->SetActive(false);
}

void AdBreakLoop::CloseBreak() {
    CloseOpenBreak();
    Cross();
    AnalyticsClient::Current().LogEvent("GamePlay InApp Cross");
}

// Closes without the interstitial request and the analytics event that CloseBreak adds.
void AdBreakLoop::AdCross() { CloseOpenBreak(); }
