#pragma once

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Asks for an interstitial every so many seconds of game time while `work` is on: the remote
// `GamePlayAdTime` online, fixed intervals offline. A notice shows for 2.2 s before each
// request; while one of the check panels is on screen the request is skipped and the count
// starts again.
class adCheck : public engine::Behaviour {
    ENGINE_OBJECT(adCheck, engine::Behaviour)
private:
    engine::Ref<Ads_Manager> mediation;

public:
    engine::Ref<engine::GameObject> panel;
    engine::List<engine::Ref<engine::GameObject>> checkPanel;
    float timer = 0;  // seconds left

private:
    // The count ran out; the request is pending (offline) or under way.
    bool isAd = false;

public:
    bool work = false;

    void Awake() override;
    void Update() override;

    void OnTimeComplete();
    void AdCheck();
    void Reset();
    void instertitialAd();

private:
    engine::Routine forAd();
};
