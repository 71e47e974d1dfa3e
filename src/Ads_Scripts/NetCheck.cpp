/*
 * Checks the network every five seconds in a routine started by Awake, and puts up or removes a
 * panel when the answer changes. isInternetAvailable holds the last answer, so a change is acted
 * on once; currentPanel holds the panel while the network is away.
 */
#include "Ads_Scripts/NetCheck.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

ENGINE_REGISTER(NetCheck) {
    t.Field("noInternetPanelTemplate", &NetCheck::noInternetPanelTemplate);
    t.Private("currentPanel", &NetCheck::currentPanel);
    t.Private("isInternetAvailable", &NetCheck::isInternetAvailable);
    t.Routine("CheckInternetRepeatedly", &NetCheck::CheckInternetRepeatedly);
}

void NetCheck::Awake() { StartRoutine(CheckInternetRepeatedly()); }

Routine NetCheck::CheckInternetRepeatedly() {
    for (;;) {
        co_await WaitSeconds{5};
        if (Application::internetReachability() != NetworkReachability::NotReachable) {
            if (!isInternetAvailable) {
                HideNoInternetPanel();
                isInternetAvailable = true;
            }
        } else if (isInternetAvailable) {
            ShowNoInternetPanel();
            isInternetAvailable = false;
        } else if (currentPanel && !currentPanel->activeSelf()) {
            // Still offline, but the panel was switched off elsewhere; it comes back at the next
            // check, within about 5 s.
            currentPanel->SetActive(true);
            Log::Info("Internet still off — Re-enabled No Internet panel");
        }
    }
}

void NetCheck::ShowNoInternetPanel() {
    // Without a template nothing appears, yet the caller still records the loss.
    if (!noInternetPanelTemplate) return;
    if (!currentPanel) {
        Engine& engine = Engine::Current();
        currentPanel = Ref<GameObject>(engine.Instantiate(*noInternetPanelTemplate));
        // The panel stays over whatever scene comes next, until the network is back.
        engine.DontDestroyOnLoad(currentPanel.get());
    } else {
        currentPanel->SetActive(true);
    }
    Log::Info(" No Internet - Panel Shown");
}

void NetCheck::HideNoInternetPanel() {
    if (!currentPanel) return;
    Engine::Current().Destroy(currentPanel.get());
    // Cleared along with the destruction, so the next loss makes a fresh panel from the template.
    currentPanel.reset();
    Log::Info(" Internet Back - Panel Hidden");
}
