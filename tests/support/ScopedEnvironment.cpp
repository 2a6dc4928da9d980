/*
 * Sets an environment variable for a scope and restores its former value, or its absence, on
 * destruction. Each change calls tzset.
 */
#include "ScopedEnvironment.h"

#include <cstdlib>
#include <ctime>

namespace {

void Assign(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
    ::tzset();
}

} // namespace

TScopedVariable::TScopedVariable(std::string name, std::optional<std::string> value)
    : name_(std::move(name)) {
    if (const char* former = std::getenv(name_.c_str())) {
        // An unset variable leaves former_ empty, so the destructor removes it instead of setting
        // it to empty.
        former_ = former;
    }
    Assign(name_, value);
}

TScopedVariable::~TScopedVariable() {
    Assign(name_, former_);
}
