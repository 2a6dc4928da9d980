#pragma once

#include "engine/PassDialogs.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What both passes show on the progress dialog.
namespace engine {

// The file in work: its name and directory, and a gauge that runs from 0 to
// one step per full working buffer of its data.
void ShowFileInWork(TProgressDialog& progress, std::string_view path, int32_t size);
// One step further: after a chunk of data or a file removed.
void AdvanceGauge(TProgressDialog& progress);
// The clean-up that ends a pass, which cannot be cancelled; a gauge maximum
// of nullopt leaves the gauge's maximum as it is.
void ShowCleaning(TProgressDialog& progress, std::optional<int> gaugeMaximum);

} // namespace engine
