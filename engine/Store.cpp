/*
 * Builds and parses entry header texts and checks that a stored path lies below one of the
 * folder's directories. Parsing takes the three numbers from the right, so everything before the
 * third-last separator is the path. The path checks split on backslashes and compare the directory
 * prefix ignoring case.
 */
#include "engine/Store.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

constexpr char FieldSeparator = ';';

std::optional<int32_t> ParseNumber(std::string_view field) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be a number: "12x", an empty field, a leading '+' or a value outside
    // int32 all give nullopt.
    if (error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits off the text after the last separator; false when there is none.
bool TakeLastField(std::string_view& text, std::string_view& field) {
    const size_t separator = text.rfind(FieldSeparator);
    if (separator == std::string_view::npos) {
        return false;
    }
    field = text.substr(separator + 1);
    text = text.substr(0, separator);
    return true;
}

// A slash or NUL in a component is refused along with empty, "." and ".." components.
bool IsPlainComponent(std::string_view component) {
    return !component.empty() && component != "." && component != ".." &&
           component.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool HasPlainComponents(std::string_view relative) {
    size_t start = 0;
    while (true) {
        const size_t separator = relative.find('\\', start);
        // At the last component the separator is npos, so substr takes the rest; "a\\\\b" and a
        // trailing backslash both yield an empty component and fail.
        if (!IsPlainComponent(relative.substr(start, separator - start))) {
            return false;
        }
        if (separator == std::string_view::npos) {
            return true;
        }
        start = separator + 1;
    }
}

bool LiesInside(std::string_view path, std::string_view directory) {
    // With directory "C:\\Data", "C:\\data\\x.txt" lies inside, "C:\\DataX\\y" fails the backslash
    // test, and "C:\\Data\\" fails the length test.
    return path.size() > directory.size() + 1 && path[directory.size()] == '\\' &&
           platform::EqualsIgnoringCase(path.substr(0, directory.size()), directory) &&
           HasPlainComponents(path.substr(directory.size() + 1));
}

} // namespace

std::string EntryHeaderText(const TEntryHeader& header) {
    // Time and attributes are written as signed numbers, so a value above INT32_MAX shows as
    // negative, which the parser accepts and casts back to the same bit pattern.
    return header.Path + FieldSeparator + std::to_string(header.Size) + FieldSeparator +
           std::to_string(static_cast<int32_t>(header.Time)) + FieldSeparator +
           std::to_string(static_cast<int32_t>(header.Attributes));
}

std::optional<TEntryHeader> ParseEntryHeaderText(std::string_view text) {
    std::string_view size, time, attributes;
    if (!TakeLastField(text, attributes) || !TakeLastField(text, time) ||
        !TakeLastField(text, size)) {
        return std::nullopt;
    }
    const std::optional<int32_t> sizeValue = ParseNumber(size);
    const std::optional<int32_t> timeValue = ParseNumber(time);
    const std::optional<int32_t> attributeValue = ParseNumber(attributes);
    if (!sizeValue || *sizeValue < 0 || !timeValue || !attributeValue) {
        return std::nullopt;
    }
    // Whatever is left of the text after the three fields are split off becomes the path,
    // semicolons included.
    return TEntryHeader{std::string(text), *sizeValue, static_cast<uint32_t>(*timeValue),
                        static_cast<uint32_t>(*attributeValue)};
}

const std::string* EnclosingDirectory(std::string_view path,
                                      const std::vector<std::string>& directories) {
    const auto found =
        std::find_if(directories.begin(), directories.end(),
                     [path](const std::string& directory) { return LiesInside(path, directory); });
    // Directories are tried in vector order; the first that encloses the path wins.
    return found == directories.end() ? nullptr : &*found;
}

} // namespace engine
