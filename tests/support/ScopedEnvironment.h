#pragma once

#include <optional>
#include <string>

// Sets (or, given nullopt, removes) an environment variable for the lifetime of
// the object and restores the former value afterwards. TZ changes take effect
// at once.
class TScopedVariable {
public:
    TScopedVariable(std::string name, std::optional<std::string> value);
    ~TScopedVariable();
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> former_;
};
