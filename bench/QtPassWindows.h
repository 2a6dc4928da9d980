#pragma once

#include "ProgressStandIn.h"

#include <QGuiApplication>
#include <memory>

namespace bench {

// What a program with windows adds to every chunk of a pass, without a screen:
// a Qt application on the offscreen platform whose event loop takes one step
// each time the pass processes messages, and the progress dialog stand-in
// attached to the passes. Detached and uninstalled when the object goes.
class TQtPassWindows {
public:
    TQtPassWindows();
    ~TQtPassWindows();
    TQtPassWindows(const TQtPassWindows&) = delete;
    TQtPassWindows& operator=(const TQtPassWindows&) = delete;

    // How many times the passes have processed messages.
    long PumpSteps() const { return pumpSteps_; }

private:
    // QGuiApplication keeps a reference to the argument count.
    int argc_;
    char* argv_[4];
    std::unique_ptr<QGuiApplication> application_;
    TProgressStandIn progress_;
    long pumpSteps_ = 0;
};

} // namespace bench
