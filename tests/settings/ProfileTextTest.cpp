/*
 * Tests the text-only INI functions. FindProfileValue looks up a key in the first section of a
 * name and returns nullopt when the section or the key is absent. SetProfileValue returns the
 * whole new text, changing or adding one line, or nullopt when the section, key or value cannot be
 * stored on an INI line. The last test chains writes and reads, so every value written must read
 * back unchanged.
 */
#include "platform/ProfileText.h"

#include <gtest/gtest.h>

namespace {

using platform::FindProfileValue;
using platform::SetProfileValue;

// A file as people and other programs write them: odd spacing and case, a
// comment, blank lines, a key before any section, a repeated section name.
constexpr std::string_view HandWritten = "Orphan=outside\n"
                                         "; written by hand\n"
                                         "  [ settings ]  \n"
                                         "\tautoencrypt =  0x10 \t\n"
                                         "Password=\"quoted value\"\n"
                                         "Equals = a=b=c\n"
                                         "Empty=\n"
                                         "\n"
                                         "[Other]\n"
                                         "Password=other\n"
                                         "[SETTINGS]\n"
                                         "Late=second section of the same name\n";

struct FindCase {
    std::string_view section;
    std::string_view key;
    // With nullopt, the section or the key is expected to be missing, which differs from an empty
    // value.
    std::optional<std::string> expected;

    friend std::ostream& operator<<(std::ostream& out, const FindCase& c) {
        return out << c.section << " " << c.key;
    }
};

class FindProfileValueTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindProfileValueTest, ReadsAsTheWindowsFunctionsDo) {
    const FindCase& c = GetParam();
    // HandWritten holds a bracket header with inner spaces, keys and values with tabs and spaces,
    // a double-quoted value, a value containing '=', and a second [SETTINGS].
    EXPECT_EQ(FindProfileValue(HandWritten, c.section, c.key), c.expected);
}

// The cases expect four things. Spaces and tabs around names and values are trimmed. Surrounding
// double quotes are removed. Only the first '=' splits key from value. "Empty=" gives an empty
// string rather than nullopt.
INSTANTIATE_TEST_SUITE_P(HandWrittenFile, FindProfileValueTest,
                         ::testing::Values(FindCase{"Settings", "AutoEncrypt", "0x10"},
                                           FindCase{"SETTINGS", "AUTOENCRYPT", "0x10"},
                                           FindCase{"Settings", "Password", "quoted value"},
                                           FindCase{"Settings", "equals", "a=b=c"},
                                           FindCase{"Settings", "Empty", ""},
                                           FindCase{"Other", "password", "other"},
                                           FindCase{"Settings", "Missing", std::nullopt},
                                           FindCase{"Missing", "Password", std::nullopt},
                                           // Keys before the first section belong to none.
                                           FindCase{"", "Orphan", std::nullopt},
                                           // Only the first section of a name is read, as it is the
                                           // one that writing changes.
                                           FindCase{"Settings", "Late", std::nullopt}));

TEST(FindProfileValue, ReadsCarriageReturnLineFeedFiles) {
    // The carriage return before each line feed must not end up in the value, so "Password=\r\n"
    // still reads as empty.
    const std::string_view text = "[Settings]\r\nAutoEncrypt=1\r\nPassword=\r\n";
    EXPECT_EQ(FindProfileValue(text, "Settings", "AutoEncrypt"), "1");
    EXPECT_EQ(FindProfileValue(text, "Settings", "Password"), "");
}

struct SetCase {
    std::string_view name;
    std::string_view before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    // The expected full text after the edit.
    std::string_view after;

    friend std::ostream& operator<<(std::ostream& out, const SetCase& c) { return out << c.name; }
};

class SetProfileValueTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetProfileValueTest, ChangesOnlyTheLineOfTheKey) {
    const SetCase& c = GetParam();
    // Comparing the whole text checks that no other line changes, including spacing, comments and
    // line endings.
    EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), std::string(c.after));
}

// These cases show several rules. A replaced line becomes key=value in the file's own key
// spelling, without spaces. A new key goes at the section's end, before its closing blank line. A
// new section follows a blank line. A missing final line ending is added. Added lines take the
// file's line ending. For example, "[A]\nX=1" with B, Y, 2 gives "[A]\nX=1\n\n[B]\nY=2\n".
INSTANTIATE_TEST_SUITE_P(
    Edits, SetProfileValueTest,
    ::testing::Values(
        SetCase{"NewFile", "", "Settings", "Password", "x", "[Settings]\nPassword=x\n"},
        SetCase{"ReplaceKeepsOtherLinesAndKeySpelling",
                "; note\n  [ settings ]\n  autoencrypt = 1 \nPassword = old\n\n[B]\nK=v\n",
                "Settings", "AUTOENCRYPT", "0",
                "; note\n  [ settings ]\nautoencrypt=0\nPassword = old\n\n[B]\nK=v\n"},
        SetCase{"NewKeyGoesBeforeTheBlankLineThatEndsTheSection", "[A]\nX=1\n\n[B]\nY=2\n", "a",
                "Z", "3", "[A]\nX=1\nZ=3\n\n[B]\nY=2\n"},
        SetCase{"NewKeyInLastSectionWithoutFinalLineEnding", "[A]\nX=1", "A", "Y", "2",
                "[A]\nX=1\nY=2\n"},
        SetCase{"NewSectionAfterABlankLine", "[A]\nX=1\n", "B", "Y", "2", "[A]\nX=1\n\n[B]\nY=2\n"},
        SetCase{"NewSectionAfterTextWithoutFinalLineEnding", "[A]\nX=1", "B", "Y", "2",
                "[A]\nX=1\n\n[B]\nY=2\n"},
        SetCase{"CarriageReturnLineFeedKept", "[A]\r\nX=1\r\nY=2\r\n", "A", "X", "new",
                "[A]\r\nX=new\r\nY=2\r\n"},
        SetCase{"AddedLinesTakeTheFileLineEnding", "[A]\r\nX=1\r\n", "B", "Y", "2",
                "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n"},
        SetCase{"OnlyTheFirstSectionOfANameChanges", "[A]\nX=1\n[B]\n[a]\nX=2\n", "A", "X", "3",
                "[A]\nX=3\n[B]\n[a]\nX=2\n"}));

// Refused inputs are a value with CR or LF, a section with ']', a key with '=' or a leading '[',
// and an empty section or key. Each would change how the file is read back.
TEST(SetProfileValue, RefusesWhatTheFileCannotHold) {
    const struct {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    } refused[] = {{"A", "K", "two\nlines"},
                   {"A", "K", "carriage\rreturn"},
                   {"A]", "K", "v"},
                   {"A", "K=", "v"},
                   {"A", "[K", "v"},
                   {"", "K", "v"},
                   {"A", "", "v"}};
    for (const auto& r : refused) {
        EXPECT_EQ(SetProfileValue("[A]\nK=1\n", r.section, r.key, r.value), std::nullopt)
            << r.section << " " << r.key << " " << r.value;
    }
}

TEST(SetProfileValue, WrittenValuesReadBack) {
    // The text starts empty, so the first write creates the section; each later write replaces the
    // same line.
    std::string text;
    for (const std::string_view value : {"1", "", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA",
                                         "*#+8ZGB4g#?Gd", "C:\\KOLVENA\\KOLVENA other.exe"}) {
        // value() throws if the write is refused, so every value here must be storable.
        text = SetProfileValue(text, "Settings", "Password", value).value();
        EXPECT_EQ(FindProfileValue(text, "settings", "password"), value);
    }
    // After five writes to one key, only one line remains and it holds the last value.
    EXPECT_EQ(text, "[Settings]\nPassword=C:\\KOLVENA\\KOLVENA other.exe\n");
}

} // namespace
