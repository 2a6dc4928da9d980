#include "QtPassWindows.h"

#include "platform/MessagePump.h"

namespace bench {

namespace {

// The offscreen platform is chosen on the command line of the application, so
// the driver runs the same with or without a display.
char programName[] = "kolvena_lock_driver";
char platformOption[] = "-platform";
char offscreen[] = "offscreen";

} // namespace

TQtPassWindows::TQtPassWindows()
    : argc_(3), argv_{programName, platformOption, offscreen, nullptr},
      application_(std::make_unique<QGuiApplication>(argc_, argv_)) {
    platform::SetMessagePump([this] {
        ++pumpSteps_;
        QCoreApplication::processEvents();
    });
    engine::AttachPassDialogs(&progress_, nullptr);
}

TQtPassWindows::~TQtPassWindows() {
    engine::AttachPassDialogs(nullptr, nullptr);
    platform::SetMessagePump({});
}

} // namespace bench
