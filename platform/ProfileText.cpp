#include "platform/ProfileText.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// Blanks around names and values; a carriage return is a blank too, so that
// files with either line ending read alike.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// One line of the text: its content without the line ending ("\n" or
// "\r\n"), where it begins and where the next line begins.
struct Line {
    std::string_view content;
    std::size_t begin;
    std::size_t next;
};

Line LineAt(std::string_view text, std::size_t begin) {
    const std::size_t newline = std::min(text.find('\n', begin), text.size());
    std::string_view content = text.substr(begin, newline - begin);
    if (content.ends_with('\r')) {
        content.remove_suffix(1);
    }
    return {content, begin, std::min(newline + 1, text.size())};
}

// The name of a "[Name]" line, if the line is one.
std::optional<std::string_view> SectionName(std::string_view content) {
    const std::string_view trimmed = Trim(content);
    const std::size_t close = trimmed.rfind(']');
    if (!trimmed.starts_with('[') || close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(trimmed.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "Key=Value" line, if the line is one.
std::optional<Entry> EntryOf(std::string_view content) {
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Entry{Trim(content.substr(0, equals)), Trim(content.substr(equals + 1))};
}

// Where a key of a section stands in the text, or where it would be added.
struct Location {
    bool sectionFound = false;
    // Past the last line of the section that is not blank.
    std::size_t sectionEnd = 0;
    std::optional<Line> keyLine;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location location;
    for (std::size_t begin = 0; begin < text.size();) {
        const Line line = LineAt(text, begin);
        begin = line.next;
        if (const auto name = SectionName(line.content)) {
            if (location.sectionFound) {
                break;
            }
            location.sectionFound = EqualsIgnoringCase(*name, section);
            location.sectionEnd = line.next;
        } else if (location.sectionFound && !Trim(line.content).empty()) {
            location.sectionEnd = line.next;
            const auto entry = EntryOf(line.content);
            if (entry && EqualsIgnoringCase(entry->key, key)) {
                location.keyLine = line;
                break;
            }
        }
    }
    return location;
}

// One pair of matching quotes around a value is not part of it.
std::string_view Unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

bool CanBeWritten(std::string_view section, std::string_view key, std::string_view value) {
    const auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    return !section.empty() && !key.empty() && !hasLineBreak(section) && !hasLineBreak(key) &&
           !hasLineBreak(value) && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && !key.starts_with('[');
}

// The ending of the text's first line, so that added lines match the file.
std::string_view LineEndingOf(std::string_view text) {
    const std::size_t newline = text.find('\n');
    const bool crlf = newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r';
    return crlf ? "\r\n" : "\n";
}

bool LastLineIsBlank(std::string_view text) {
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return Trim(text.substr(text.rfind('\n') + 1)).empty();
}

// The text with lines put in at a position that begins a line, or at the end
// of a last line that has no line ending yet.
std::string Inserted(std::string_view text, std::size_t at, std::string_view ending,
                     std::string_view lines) {
    std::string result(text.substr(0, at));
    if (at > 0 && text[at - 1] != '\n') {
        result += ending;
    }
    result += lines;
    result += text.substr(at);
    return result;
}

} // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    const Location location = Locate(text, Trim(section), Trim(key));
    if (!location.keyLine) {
        return std::nullopt;
    }
    return std::string(Unquoted(EntryOf(location.keyLine->content)->value));
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (!CanBeWritten(section, key, value)) {
        return std::nullopt;
    }
    const Location location = Locate(text, section, key);
    const std::string_view ending = LineEndingOf(text);
    if (location.keyLine) {
        // The key keeps the spelling the file gave it; the line keeps its ending.
        const Line& line = *location.keyLine;
        std::string result(text.substr(0, line.begin));
        result.append(EntryOf(line.content)->key).append("=").append(value);
        result += text.substr(line.begin + line.content.size());
        return result;
    }
    const std::string entryLine = std::string(key) + "=" + std::string(value) + std::string(ending);
    if (location.sectionFound) {
        return Inserted(text, location.sectionEnd, ending, entryLine);
    }
    std::string sectionLines = text.empty() || LastLineIsBlank(text) ? "" : std::string(ending);
    sectionLines.append("[").append(section).append("]").append(ending).append(entryLine);
    return Inserted(text, text.size(), ending, sectionLines);
}

} // namespace platform
