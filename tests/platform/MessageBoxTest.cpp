/*
 * Tests how MessageBox calls are routed. A handler set with SetMessageBoxHandler receives the
 * owner, text, caption and type, with the type split into buttons and icon, and it supplies the
 * answer. Without a handler, the call writes the caption and text to standard error and answers
 * with the default button. TearDown clears the handler so that none is carried into the next test.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace platform;

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override { SetMessageBoxHandler({}); }
};

TEST_F(MessageBoxTest, TheHandlerSeesTheBoxAndGivesTheAnswer) {
    std::vector<TMessageBoxRequest> shown;
    SetMessageBoxHandler([&shown](const TMessageBoxRequest& request) {
        shown.push_back(request);
        return IDNO;
    });

    // The owner value 0x51 must reach the handler unchanged as an HWND, and the handler's IDNO
    // becomes the return value.
    EXPECT_EQ(MessageBox(0x51, "Replace?\r\rC:\\A", "Kolvena", MB_YESNO | MB_ICONQUESTION), IDNO);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, HWND{0x51});
    EXPECT_EQ(shown[0].text, "Replace?\r\rC:\\A");
    EXPECT_EQ(shown[0].caption, "Kolvena");
    EXPECT_EQ(shown[0].Buttons(), unsigned{MB_YESNO});
    EXPECT_EQ(shown[0].Icon(), unsigned{MB_ICONQUESTION});
}

// "\r\n" and a lone "\r" each become "\n" in the output. The answer is the button chosen by
// MB_DEFBUTTONn, or the first button when that many do not exist; for example, MB_YESNOCANCEL with
// MB_DEFBUTTON3 gives IDCANCEL.
TEST_F(MessageBoxTest, WithoutAHandlerTheDefaultButtonAnswersOnStandardError) {
    const struct {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(0, "Line one\r\nLine two\r\rEnd", "Kolvena - Error", c.type),
                  c.answer);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, "Kolvena - Error: Line one\nLine two\n\nEnd [answered " +
                               std::to_string(c.answer) + "]\n");
    }
}

// The main and application windows are stored separately. Both are reset to 0 so that later tests
// start clear.
TEST_F(MessageBoxTest, OwnerWindowsAreRememberedApart) {
    SetMainWindow(0x10);
    SetApplicationWindow(0x20);
    EXPECT_EQ(MainWindow(), HWND{0x10});
    EXPECT_EQ(ApplicationWindow(), HWND{0x20});
    SetMainWindow(0);
    SetApplicationWindow(0);
}

} // namespace
