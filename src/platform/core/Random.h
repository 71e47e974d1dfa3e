#pragma once

#include <cstdint>

namespace engine {

// Seeded random numbers; the same seed gives the same sequence on every machine.
class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t NextUInt();
    static float Value();                       // [0, 1)
    static float Range(float min, float max);   // [min, max)
    static int Range(int min, int maxExclusive);
};

}  // namespace engine
