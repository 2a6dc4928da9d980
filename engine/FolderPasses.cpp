// Starting a folder's encryption and decryption passes, one at a time.
#include "engine/DecryptionPass.h"
#include "engine/EncryptionPass.h"
#include "engine/Folder.h"
#include "platform/DriveMap.h"

namespace {

// Marks a folder's pass as running for as long as it lives.
class TRunningPass {
public:
    explicit TRunningPass(bool& running) : running_(running) { running_ = true; }
    ~TRunningPass() { running_ = false; }
    TRunningPass(const TRunningPass&) = delete;
    TRunningPass& operator=(const TRunningPass&) = delete;

private:
    bool& running_;
};

} // namespace

void TFolder::Encrypt() {
    if (passRunning_) {
        return;
    }
    const TRunningPass running(passRunning_);
    // A pass sees one drive map throughout, and resolves its thousands of
    // paths without looking at the map file each time.
    const platform::TDriveMapHold driveMap;
    engine::TEncryptionPass(*this).Run();
}

void TFolder::Decrypt(std::string_view password) {
    if (passRunning_) {
        return;
    }
    const TRunningPass running(passRunning_);
    const platform::TDriveMapHold driveMap;
    engine::TDecryptionPass(*this, password).Run();
}
