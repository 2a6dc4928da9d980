#include "Python.h"

#include <cstdio>

namespace {

// Single quotes keep every character but the single quote itself from the
// shell; that one is closed, escaped and reopened.
std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::optional<std::string> RunPython(std::string_view script,
                                     std::initializer_list<std::string_view> arguments) {
    std::string command = "/usr/bin/python3 -c " + ShellQuoted(script);
    for (const auto argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}
