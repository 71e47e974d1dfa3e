/*
 * Every draw advances one shared 64-bit state through NextUInt, so the order of calls across the
 * program decides what each caller gets.
 */
#include "platform/core/Random.h"

namespace engine {

namespace {
uint64_t state = 0x853c49e6748fea9bULL;
}

// PCG32: small, fast and the same everywhere.
void Random::Seed(uint32_t seed) {
    state = 0;
    NextUInt();
    state += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    // The top five bits pick a rotation of 0 to 31; the mask below keeps the left shift valid when
    // it is 0.
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= min) return min;
    auto span = static_cast<uint32_t>(maxExclusive - min);
    // For 3 to 7 the span is 4, so a draw of 10 gives 3 + 2 = 5.
    return min + static_cast<int>(NextUInt() % span);
}

}  // namespace engine
