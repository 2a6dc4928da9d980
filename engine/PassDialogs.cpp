#include "engine/PassDialogs.h"

#include <algorithm>

namespace engine {

namespace {

class THeadlessProgress final : public TProgressDialog {
public:
    void SetCaption(std::string_view) override {}
    void SetCancelEnabled(bool) override {}
    // Clearing the flag here keeps a cancel from an earlier pass from stopping the next one.
    void Show() override {
        cancelRequested_ = false;
        progress_ = 0;
        maximum_ = 100;
    }
    void SetFileName(std::string_view) override {}
    void SetDirectory(std::string_view) override {}
    int GaugeProgress() const override { return progress_; }
    // With a maximum of 100, 150 becomes 100 and -3 becomes 0.
    void SetGaugeProgress(int progress) override { progress_ = std::clamp(progress, 0, maximum_); }
    // A negative maximum becomes 0, and the position drops to a lower maximum: at 80, a maximum of
    // 50 moves it to 50.
    void SetGaugeMaximum(int maximum) override {
        maximum_ = std::max(maximum, 0);
        progress_ = std::min(progress_, maximum_);
    }
    bool CancelRequested() const override { return cancelRequested_; }
    void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }
    void Close() override {}

private:
    bool cancelRequested_ = false;
    int progress_ = 0;
    int maximum_ = 100;
};

class TKeepExistingFiles final : public TReplaceDialog {
public:
    void SetFileName(std::string_view) override {}
    // raNo (7) keeps the existing file.
    int Ask() override { return raNo; }
};

struct TAttachedDialogs {
    TProgressDialog* progress = nullptr;
    TReplaceDialog* replace = nullptr;
};

TAttachedDialogs& Attached() {
    static TAttachedDialogs dialogs;
    return dialogs;
}

} // namespace

void AttachPassDialogs(TProgressDialog* progress, TReplaceDialog* replace) {
    Attached() = {progress, replace};
}

TProgressDialog& PassProgressDialog() {
    static THeadlessProgress headless;
    TProgressDialog* attached = Attached().progress;
    return attached != nullptr ? *attached : headless;
}

TReplaceDialog& PassReplaceDialog() {
    static TKeepExistingFiles headless;
    TReplaceDialog* attached = Attached().replace;
    return attached != nullptr ? *attached : headless;
}

} // namespace engine
