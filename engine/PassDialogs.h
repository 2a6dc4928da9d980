#pragma once

#include <string_view>

// The windows that the encryption and decryption passes drive, as the engine
// sees them. The program that has windows implements these and attaches them;
// without them a pass runs headless.
namespace engine {

// The progress dialog that stands in front while a pass works. It also holds
// the flag by which a pass learns that it must stop: its Cancel button sets
// it, and a pass sets it itself when it gives up.
class TProgressDialog {
public:
    virtual ~TProgressDialog() = default;

    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetCancelEnabled(bool enabled) = 0;
    // Shows the dialog without waiting. Showing clears CancelRequested, sets
    // the gauge to 0 of 100 and empties both labels.
    virtual void Show() = 0;
    virtual void SetFileName(std::string_view fileName) = 0;
    virtual void SetDirectory(std::string_view directory) = 0;
    // The gauge holds its position between 0 and its maximum.
    virtual int GaugeProgress() const = 0;
    virtual void SetGaugeProgress(int progress) = 0;
    virtual void SetGaugeMaximum(int maximum) = 0;
    virtual bool CancelRequested() const = 0;
    virtual void SetCancelRequested(bool requested) = 0;
    // Hides the dialog; it is kept for the next pass.
    virtual void Close() = 0;
};

// The answers of the replace question, numbered as the program's dialog ends.
enum TReplaceAnswer : int { raCancel = 2, raYesToAll = 4, raYes = 6, raNo = 7 };

// The question the decryption pass asks before it restores a file over an
// entry that exists already.
class TReplaceDialog {
public:
    virtual ~TReplaceDialog() = default;

    // The name of the file in question, without its directory.
    virtual void SetFileName(std::string_view fileName) = 0;
    // Asks modally; one of TReplaceAnswer.
    virtual int Ask() = 0;
};

// Attaches the program's dialogs; nullptr detaches one. The dialogs must
// outlive every pass that runs while they are attached.
void AttachPassDialogs(TProgressDialog* progress, TReplaceDialog* replace);

// The attached dialogs. Without one, the progress dialog is a headless stand-in
// that shows nothing and is never cancelled but keeps the flag the pass sets
// itself, and the replace question is answered No (the existing file is kept).
TProgressDialog& PassProgressDialog();
TReplaceDialog& PassReplaceDialog();

} // namespace engine
