#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Counts down on game time to an ad break: "Ad in: " and the seconds left, an overlay with
// the seconds over the last five, then one break panel picked at random, counted under
// "AdBreaktime" and reported to analytics; 1.5 s later it asks for an interstitial when the
// remote `IsOtherAds` is on. The break panel's buttons close it (CloseBreak, AdCross), which
// sets game time running and starts the count again.
class AdBreakLoop : public engine::Behaviour {
    ENGINE_OBJECT(AdBreakLoop, engine::Behaviour)
public:
    static engine::Ref<AdBreakLoop> instance;

private:
    float MissionTimer = 0;  // seconds left

public:
    bool OnceActive = false;  // the count ran out
    bool stop = false;        // a break panel is open
    engine::List<engine::Ref<engine::GameObject>> breakPanels;
    int32_t currentpanel = 0;
    engine::Ref<engine::GameObject> adbreak;
    engine::Ref<engine::Text> breaktime;
    engine::Ref<engine::Text> time;

private:
    float SetTimer = 0;  // the interval, seconds
    // An empty panel list has been reported.
    bool warnedNoPanels = false;
    // The count's texts for the whole second they were made for, asked for every frame.
    double textSecond = 0;
    std::string secondsText, adInText;

public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Cross();
    void CloseBreak();
    void AdCross();

private:
    void OpenBreak();
    void CloseOpenBreak();
    // Makes secondsText and adInText say the whole seconds of `left`.
    void CountTexts(float left);
};
