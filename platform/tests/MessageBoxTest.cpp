#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

class MessageBoxes : public testing::Test {
protected:
    void SetUp() override { platform::clearRecordedMessageBoxes(); }
    void TearDown() override { platform::setMessageSink(nullptr); }
};

TEST_F(MessageBoxes, HeadlessSinkRecordsEveryBoxInOrderAndAnswersTheFirstButton)
{
    EXPECT_EQ(AfxMessageBox("Not implemented yet:\nsub"), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Division durch 0 \xB7", "RuvuDodu", MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Weiter?", "Frage", MB_YESNO | MB_ICONQUESTION), IDYES);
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
    EXPECT_EQ(AfxMessageBox("dropped", MB_YESNO), IDYES);

    platform::setMessageSink(nullptr);
    AfxMessageBox("kept");
    const std::vector<platform::MessageBoxRecord> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "kept");
}

bool exitedWithFailure(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

TEST_F(MessageBoxes, FatalExitShowsTheTextAndEndsWithANonZeroStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::fatalExit("Not implemented yet:\ncontainRect"), exitedWithFailure,
                "Not implemented yet:\ncontainRect");
}

} // namespace
