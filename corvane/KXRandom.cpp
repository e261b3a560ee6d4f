/*
 * Draws random strings from digits and ASCII letters through one Mersenne Twister shared by every
 * call and seeded once from eight random-device draws. A mutex serializes the draws because every
 * caller shares the generator's state.
 */
#include "KXRandom.h"

#include <mutex>
#include <random>

namespace Kolvex {

namespace {
const char alphabet[] = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
} // namespace

std::string KXRandom::String(int count)
{
    static std::mutex mutex;
    static std::mt19937 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    // Indices 0 to 61 cover the 62 characters that come before the array's closing zero.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string result;
    if (count <= 0)
        return result;
    result.reserve(static_cast<size_t>(count));
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < count; ++i)
        result += alphabet[pick(generator)];
    return result;
}

} // namespace Kolvex
