#pragma once

#include <functional>

namespace engine {

inline constexpr int HighestStemNumber = 65534;

// A uniform draw from 0 to HighestStemNumber, from one generator seeded once
// per process from the system's random device.
int DrawStemNumber();

// Replaces the draw by `source`, for tests that need chosen numbers; an empty
// function brings the generator back.
void SetStemNumberSource(std::function<int()> source);

} // namespace engine
