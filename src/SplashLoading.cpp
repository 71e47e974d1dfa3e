/*
 * Start schedules the menu load by method name, so the string given to Invoke must match the name
 * registered below.
 */
#include "SplashLoading.h"

#include "platform/core/Engine.h"
#include "platform/core/LoadedScene.h"

using namespace engine;

namespace {
const LoadedScene kMenuScene("MainMenu");
}  // namespace

ENGINE_REGISTER(SplashLoading) { t.Method("LoadMenuScene", &SplashLoading::LoadMenuScene); }

void SplashLoading::Start() { Invoke("LoadMenuScene", 11); }

void SplashLoading::LoadMenuScene() { Engine::Current().LoadScene(kMenuScene); }
