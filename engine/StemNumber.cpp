/*
 * Draws stem numbers from an installed source when one is set, otherwise from a function-local
 * Mersenne Twister seeded once from std::random_device on its first use.
 */
#include "engine/StemNumber.h"

#include <random>
#include <utility>

namespace engine {

namespace {

std::function<int()>& InstalledSource() {
    static std::function<int()> source;
    return source;
}

int DrawFromGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, HighestStemNumber)(generator);
}

} // namespace

int DrawStemNumber() {
    const std::function<int()>& source = InstalledSource();
    return source ? source() : DrawFromGenerator();
}

void SetStemNumberSource(std::function<int()> source) {
    InstalledSource() = std::move(source);
}

} // namespace engine
