#pragma once

#include "engine/PassDialogs.h"

#include <string>

namespace bench {

// The progress dialog of a program with windows, without the windows: it
// keeps what a real dialog would show (the texts are copied, as labels copy
// them) on plain members, so that a pass pays for the calls a real dialog
// receives but for no drawing.
class TProgressStandIn final : public engine::TProgressDialog {
public:
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    void SetCancelEnabled(bool enabled) override { cancelEnabled_ = enabled; }
    void Show() override;
    void SetFileName(std::string_view fileName) override { fileName_ = fileName; }
    void SetDirectory(std::string_view directory) override { directory_ = directory; }
    int GaugeProgress() const override { return progress_; }
    void SetGaugeProgress(int progress) override;
    void SetGaugeMaximum(int maximum) override;
    bool CancelRequested() const override { return cancelRequested_; }
    void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }
    void Close() override { visible_ = false; }

private:
    std::string caption_;
    std::string fileName_;
    std::string directory_;
    int progress_ = 0;
    int maximum_ = 100;
    bool cancelEnabled_ = false;
    bool cancelRequested_ = false;
    bool visible_ = false;
};

} // namespace bench
