#include "SplashLoading.h"

#include "platform/core/Engine.h"

using namespace engine;

ENGINE_REGISTER(SplashLoading) { t.Method("LoadMenuScene", &SplashLoading::LoadMenuScene); }

void SplashLoading::Start() { Invoke("LoadMenuScene", 11); }

void SplashLoading::LoadMenuScene() { Engine::Current().LoadScene("MainMenu"); }
