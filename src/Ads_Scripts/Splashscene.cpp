/*
 * Runs the loading screen as one routine: a loop advances the count once per frame, then the final
 * text is held for half a second before the next scene loads. Progress depends on elapsed game
 * time alone, not on any loading work.
 */
#include "Ads_Scripts/Splashscene.h"

#include <cmath>
#include <string>

#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadedScene.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {
const LoadedScene kIntroScene("GameIntro");
const LoadedScene kMenuScene("MainMenu");
}  // namespace

ENGINE_REGISTER(Splashscene) {
    t.Field("loadingText", &Splashscene::loadingText);
    t.Field("fillBar", &Splashscene::fillBar);
    t.Field("countDuration", &Splashscene::countDuration).AtLeast(0);
    t.Routine("Count", &Splashscene::Count);
}

void Splashscene::Start() { StartRoutine(Count()); }

Routine Splashscene::Count() {
    int count = 0;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += Time::deltaTime();
        float t = elapsed / countDuration;
        // A zero duration in a frame without game time gives 0/0; that is no progress yet.
        if (!(t > 0.0f)) t = 0.0f;
        else if (t > 1.0f) t = 1.0f;
        // Whole percent, rounded down: 1.26 s of 5 s gives t = 0.252 and shows 25%. The clamp
        // above keeps it within 0 to 100.
        const int c = static_cast<int>(std::floor(t * 100.0f));
        if (c != count) {
            count = c;
            if (loadingText) loadingText->SetText(std::to_string(count) + "%");
            if (fillBar) fillBar->fillAmount = t;
        }
        co_await NextFrame{};
        // Tested after the wait, so 100% stays up for a frame before the final text replaces it.
        if (count >= 100) break;
    }
    if (loadingText) loadingText->SetText("Done!");
    if (fillBar) fillBar->fillAmount = 1.0f;
    co_await WaitSeconds{0.5f};
    const auto& remote = RemoteConfigurationSetting::instance();
    Engine::Current().LoadScene(remote.exists() && remote->GameIntroScene ? kIntroScene : kMenuScene);
}
