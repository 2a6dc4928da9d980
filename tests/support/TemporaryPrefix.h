#pragma once

#include "ScopedEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

// Gives each test a temporary directory with a prefix of its own
// (KOLVENA_PREFIX) whose drive map has the fixed drives C and D and the
// removable drive E, each a real directory. Everything is removed afterwards,
// and the file operation hook is taken away.
class TemporaryPrefixTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary directory that holds the prefix and the drives.
    const std::filesystem::path& Scratch() const { return scratch_; }
    const std::filesystem::path& Prefix() const { return prefix_; }
    // The host path of `relative` ('/' separated) on drive C, D or E.
    std::filesystem::path OnDrive(char letter, std::string_view relative = {}) const;

    // Rewrites the drive map: C, D and E, then `extraLines`.
    void WriteDriveMap(std::string_view extraLines = {}) const;
    // Writes a host file, creating the directories on its way.
    static void WriteHostFile(const std::filesystem::path& path, std::string_view content);
    static std::string ReadHostFile(const std::filesystem::path& path);
    // Permission bits (mode & 07777) of a host entry, links not followed.
    static unsigned HostMode(const std::filesystem::path& path);

private:
    std::filesystem::path scratch_;
    std::filesystem::path prefix_;
    std::unique_ptr<TScopedVariable> prefixVariable_;
};
