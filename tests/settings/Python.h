#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Runs a Python 3 script with the arguments in sys.argv[1:] and gives what it
// printed, or nothing when it failed. The tests use Python's own INI and
// Argon2 modules as writers and verifiers that share no code with ours.
std::optional<std::string> RunPython(std::string_view script,
                                     std::initializer_list<std::string_view> arguments);
