/*
 * Forwards clock reads and the time scale to whichever engine is current at the call, keeping no
 * state here. Seconds are narrowed to float, so past 16384 s neighbouring values lie about 0.002 s
 * apart.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

float Time::deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
float Time::time() { return static_cast<float>(Engine::Current().time()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
int64_t Time::frameCount() { return Engine::Current().frameCount(); }

}  // namespace engine
