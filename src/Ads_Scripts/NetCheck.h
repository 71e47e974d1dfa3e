#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Looks at the network every 5 s of game time and, while it is unreachable, shows a
// no-internet panel cloned from a template. It does not pause the game.
class NetCheck : public engine::Behaviour {
    ENGINE_OBJECT(NetCheck, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> noInternetPanelTemplate;

    void Awake() override;

private:
    engine::Routine CheckInternetRepeatedly();
    void ShowNoInternetPanel();
    void HideNoInternetPanel();

    engine::Ref<engine::GameObject> currentPanel;
    bool isInternetAvailable = true;
};
