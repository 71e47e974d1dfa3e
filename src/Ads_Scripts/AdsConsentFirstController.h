#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The first scene: reports the game's start, asks for ad consent until it has been given once,
// then shows the splash and moves on to the start-up progress screen.
class AdsConsentFirstController : public engine::Behaviour {
    ENGINE_OBJECT(AdsConsentFirstController, engine::Behaviour)
public:
    bool isIOS = false;
    engine::Ref<engine::GameObject> userSplash;
    engine::Ref<engine::GameObject> consentadPanel;
    std::string PrivacyLink;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::Text> ProgressTxt;

    void Awake() override;
    void Start() override;

    void Okbutton();
    void PrivacyOpen();
    void MoreGamesOpen();

    // "05%" for a fill of 0.05: the nearest whole percent, at least two digits.
    static std::string PercentText(float fill);

private:
    void LoadConsent();
    void UserSplashScreen();
    void MainMenu();
};
