/*
 * Checks the message box calls through whatever sink is installed: the default headless one, which
 * records each box and answers its first button, a sink of the test's own, and a discarding one.
 * The record list and the current sink belong to the process, so the fixture empties the list
 * before each test and restores the default sink after it. Text stays in Windows-1252 in the
 * records and turns into UTF-8 on stderr. The fatal exit ends its process and is therefore run as
 * a death test.
 */
#include <platform/MessageBox.h>

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <cstdlib>

namespace {

class MessageBoxes : public testing::Test {
protected:
    void SetUp() override { platform::clearRecordedMessageBoxes(); }
    // A null sink brings back the headless one. Without this, the process could keep a pointer to
    // a sink that lived on a test's stack.
    void TearDown() override { platform::setMessageSink(nullptr); }
};

TEST_F(MessageBoxes, HeadlessSinkRecordsEveryBoxInOrderAndAnswersTheFirstButton)
{
    EXPECT_EQ(AfxMessageBox("Not implemented yet:\nsub"), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Division durch 0 \xB7", "RuvuDodu", MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Weiter?", "Frage", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Null text and caption are accepted, and the text is recorded as an empty string.
    EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OKCANCEL), IDOK);

    const std::vector<platform::MessageBoxRecord> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Not implemented yet:\nsub");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].text, "Division durch 0 \xB7");
    EXPECT_EQ(boxes[1].caption, "RuvuDodu");
    EXPECT_EQ(boxes[1].type, MB_ICONERROR);
    EXPECT_EQ(boxes[2].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[3].text, "");

    platform::clearRecordedMessageBoxes();
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(MessageBoxes, HeadlessSinkKeepsWindows1252AndWritesUtf8ToStderr)
{
    testing::internal::CaptureStderr();
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the f of "fung" would join \xFC.
    MessageBox(nullptr, "Systemvoraussetzungen nicht erf\xFCllt", "Pr\xFC" "fung", MB_OK);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Pr\xC3\xBC" "fung"), std::string::npos) << written;
    EXPECT_NE(written.find("nicht erf\xC3\xBCllt"), std::string::npos) << written;
    const std::vector<platform::MessageBoxRecord> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Systemvoraussetzungen nicht erf\xFCllt");
}

class AnsweringSink final : public platform::MessageSink {
public:
    int show(const platform::MessageBoxRecord& box) override
    {
        lastText = box.text;
        return IDNO;
    }
    std::string lastText;
};

TEST_F(MessageBoxes, InstalledSinkReplacesTheHeadlessOneUntilReset)
{
    AnsweringSink sink;
    platform::setMessageSink(&sink);
    EXPECT_EQ(&platform::messageSink(), &sink);
    EXPECT_EQ(MessageBox(nullptr, "Speichern?", "", MB_YESNO), IDNO);
    EXPECT_EQ(sink.lastText, "Speichern?");

    platform::discardMessageBoxes();
    // IDYES instead of the sink's IDNO shows that AnsweringSink is no longer asked. The box is not
    // recorded either, as only "kept" is found below.
    EXPECT_EQ(AfxMessageBox("dropped", MB_YESNO), IDYES);

    platform::setMessageSink(nullptr);
    AfxMessageBox("kept");
    const std::vector<platform::MessageBoxRecord> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "kept");
}

TEST_F(MessageBoxes, FatalExitShowsTheTextAndEndsWithANonZeroStatus)
{
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::fatalExit("Not implemented yet:\ncontainRect"), exitedWithFailure,
                "Not implemented yet:\ncontainRect");
}

} // namespace
