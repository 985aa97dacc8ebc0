// Message boxes of the SDL back-end on a real X server: shown by SDL, still
// recorded, answered by the key pressed in them.
#include <platform/MessageBox.h>

#include "XvfbSupport.h"

#include <future>
#include <string>

namespace {

using SdlMessageBox = XvfbTest;

// Each box runs on a worker thread, because MessageBox does not return before it is answered.
// Meanwhile the test thread finds the window by its title, sends it a key and compares the
// future's value with the expected button. The record is cleared before each box, so exactly one
// entry must be left.
TEST_F(SdlMessageBox, ShownRecordedAndAnsweredByTheKeyPressed)
{
    struct Case {
        UINT type;
        const char* caption;  // Windows-1252
        const char* utf8Caption;
        const char* key;
        int answer;
    };
    // The literals are split before "erst" because a hex escape takes every hex digit that
    // follows, and 'e' is one.
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, "Fehler \xE4u\xDF" "erst", "Fehler \xC3\xA4u\xC3\x9F" "erst", "Return", IDOK},
        {MB_YESNO | MB_ICONQUESTION, "Frage 1", "Frage 1", "Escape", IDNO},
        {MB_YESNO, "Frage 2", "Frage 2", "Return", IDYES},
        {MB_OKCANCEL, "Frage 3", "Frage 3", "Escape", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        platform::clearRecordedMessageBoxes();
        auto answer = std::async(std::launch::async, [&] { return MessageBox(nullptr, "Text \xFC", c.caption, c.type); });
        const std::string xWindow = waitForTitledWindow(c.utf8Caption);
        ASSERT_FALSE(xWindow.empty());
        ASSERT_EQ(runProgram({"xdotool", "key", "--window", xWindow, c.key}), 0);
        EXPECT_EQ(answer.get(), c.answer);
        const auto recorded = platform::recordedMessageBoxes();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].caption, c.caption);
        EXPECT_EQ(recorded[0].text, "Text \xFC");
        EXPECT_EQ(recorded[0].type, c.type);
    }
}

} // namespace
