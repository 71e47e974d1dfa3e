#pragma once

#include <cstdint>

namespace engine {

// The clocks of the running engine. Game time follows the global time scale (0 stops it);
// real time does not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

}  // namespace engine
