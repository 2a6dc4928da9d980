// Locks or unlocks one directory tree with the real engine, for the whole-job
// benchmark (whole_job.sh), which times this program from start to end:
//
//   kolvena_lock_driver [--pump] lock <tree>
//   kolvena_lock_driver [--pump] unlock <tree>
//
// lock makes the tree a new folder and encrypts it; unlock finds the folder
// again by scanning the fixed drives, as the program does when it starts,
// decrypts it and removes its definition file, so that the next lock starts
// from a drive without folders. Every message box is printed and counts as a
// failure: a benchmark run must not need an answer. Exit status 0 when the
// folder ends in the expected state and no box was shown, 1 otherwise, 2 for
// wrong arguments.
#include "QtPassWindows.h"
#include "TreeDrive.h"
#include "engine/Folder.h"
#include "engine/FolderSet.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view FolderName = "Whole-job benchmark";
// Both commands use it; a folder password has 5 to 15 characters.
constexpr std::string_view Password = "bench-pass-42";

struct TArguments {
    bool pump = false;
    std::string command;
    std::string tree;
};

std::optional<TArguments> ParseArguments(int argc, char** argv) {
    TArguments arguments;
    int next = 1;
    if (next < argc && std::string_view(argv[next]) == "--pump") {
        arguments.pump = true;
        ++next;
    }
    if (argc - next != 2) {
        return std::nullopt;
    }
    arguments.command = argv[next];
    arguments.tree = argv[next + 1];
    if (arguments.command != "lock" && arguments.command != "unlock") {
        return std::nullopt;
    }
    return arguments;
}

// Prints each box on standard error, counts it and answers its default button.
class TBoxReporter {
public:
    TBoxReporter() {
        platform::SetMessageBoxHandler(
            [this](const platform::TMessageBoxRequest& request) { return Report(request); });
    }
    ~TBoxReporter() { platform::SetMessageBoxHandler({}); }
    TBoxReporter(const TBoxReporter&) = delete;
    TBoxReporter& operator=(const TBoxReporter&) = delete;

    int Shown() const { return shown_; }

private:
    int Report(const platform::TMessageBoxRequest& request) {
        ++shown_;
        std::string text = request.text;
        std::replace(text.begin(), text.end(), '\r', ' ');
        const int answer = request.DefaultButton();
        std::cerr << "message box: " << request.caption << ": " << text << " [answered " << answer
                  << "]\n";
        return answer;
    }

    int shown_ = 0;
};

bool Lock(const std::string& directory) {
    TFolder folder(FolderName, "");
    folder.AddDirectory(directory);
    folder.SetPassword(Password);
    folder.Save();
    folder.Encrypt();
    return folder.IsEncrypted();
}

TFolder* EncryptedFolderOf(const TFolderSet& set, const std::string& directory) {
    for (const TFolderEntry& entry : set.Folders) {
        std::vector<std::string> directories;
        entry.Folder->GetDirectories(directories);
        if (std::find(directories.begin(), directories.end(), directory) != directories.end() &&
            entry.Folder->IsEncrypted()) {
            return entry.Folder.get();
        }
    }
    return nullptr;
}

bool Unlock(const std::string& directory) {
    const TFolderSet set = TFolderSet::Create();
    TFolder* folder = EncryptedFolderOf(set, directory);
    if (folder == nullptr) {
        std::cerr << "no encrypted folder holds " << directory << "\n";
        return false;
    }
    folder->Decrypt(Password);
    if (folder->IsEncrypted()) {
        return false;
    }
    folder->DeleteDefinitionFiles();
    return true;
}

bool Run(const TArguments& arguments) {
    const bench::TTreeDrive drive(arguments.tree);
    const TBoxReporter boxes;
    std::unique_ptr<bench::TQtPassWindows> windows;
    if (arguments.pump) {
        windows = std::make_unique<bench::TQtPassWindows>();
    }
    const bool done = arguments.command == "lock" ? Lock(drive.FolderDirectory())
                                                  : Unlock(drive.FolderDirectory());
    if (windows) {
        std::cout << "message pump steps: " << windows->PumpSteps() << "\n";
    }
    if (!done) {
        std::cerr << arguments.command << " did not leave " << drive.FolderDirectory() << " "
                  << (arguments.command == "lock" ? "encrypted" : "plain") << "\n";
    }
    return done && boxes.Shown() == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<TArguments> arguments = ParseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: kolvena_lock_driver [--pump] lock|unlock <tree directory>\n";
        return 2;
    }
    try {
        return Run(*arguments) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "kolvena_lock_driver: " << error.what() << "\n";
        return 1;
    }
}
