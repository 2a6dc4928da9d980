/*
 * Fills the progress dialog for both passes: the file in work with a fresh gauge, single gauge
 * steps, and the closing clean-up.
 */
#include "engine/PassProgress.h"

#include "engine/Folder.h"
#include "engine/WorkingBuffer.h"

namespace engine {

void ShowFileInWork(TProgressDialog& progress, std::string_view path, int32_t size) {
    const TPathParts parts = TFolder::SplitPath(path);
    progress.SetFileName(parts.FileName);
    progress.SetDirectory(parts.Directory);
    progress.SetGaugeProgress(0);
    // The division truncates: a file smaller than one working buffer gets a maximum of 0, and the
    // gauge stays at 0.
    progress.SetGaugeMaximum(size / static_cast<int32_t>(TWorkingBuffer::Size));
}

void AdvanceGauge(TProgressDialog& progress) {
    progress.SetGaugeProgress(progress.GaugeProgress() + 1);
}

void ShowCleaning(TProgressDialog& progress, std::optional<int> gaugeMaximum) {
    progress.SetFileName("Cleaning...");
    progress.SetDirectory("");
    progress.SetGaugeProgress(0);
    if (gaugeMaximum) {
        progress.SetGaugeMaximum(*gaugeMaximum);
    }
    progress.SetCancelEnabled(false);
}

} // namespace engine
