/*
 * Show resets everything shown except caption and cancel enabling; a smaller maximum pulls
 * progress down with it.
 */
#include "ProgressStandIn.h"

#include <algorithm>

namespace bench {

void TProgressStandIn::Show() {
    visible_ = true;
    cancelRequested_ = false;
    progress_ = 0;
    maximum_ = 100;
    fileName_.clear();
    directory_.clear();
}

void TProgressStandIn::SetGaugeProgress(int progress) {
    // maximum_ is never below zero, which std::clamp needs.
    progress_ = std::clamp(progress, 0, maximum_);
}

void TProgressStandIn::SetGaugeMaximum(int maximum) {
    maximum_ = std::max(maximum, 0);
    progress_ = std::min(progress_, maximum_);
}

} // namespace bench
