/*
 * Draws from engine_, except that an empty or reversed range returns min undrawn. Integers exclude
 * max: range(0, 3) gives 0 to 2.
 */
#include "engine/random.hpp"

namespace rr::platform {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    float v = d(engine_);
    return v > max ? max : v;
}

}  // namespace rr::platform
