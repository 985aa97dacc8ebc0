/*
 * Checks that file drops handed to postFileDrop reach a window's registered drop target through
 * the message queue. The fixture creates a popup window and registers a recording target on it; a
 * test posts a drop, lets the queue dispatch, then compares the calls, files, point and thread the
 * target noted. The window records the messages that get as far as its OnWndMsg, so the tests can
 * also show that the relay's own message does not.
 */
#include <platform/CWnd.h>
#include <platform/DropTarget.h>
#include <platform/MessageQueue.h>

#include "src/FileDropRelay.h"

#include <gtest/gtest.h>
#include <testsupport/MessagePump.h>

#include <string>
#include <thread>
#include <vector>

using platform::detail::kFileDropMessage;
using platform::detail::postFileDrop;

namespace {

class RecordingWindow : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT*) override
    {
        messages.push_back(message);
        // FALSE reports the message as not handled, so recording it does not replace its default
        // processing.
        return FALSE;
    }

    std::vector<UINT> messages;
};

class RecordingTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) override
    {
        calls.push_back("enter");
        return DROPEFFECT_COPY;
    }

    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, POINT point) override
    {
        calls.push_back("drop");
        files = data->files();
        dropPoint = point;
        thread = std::this_thread::get_id();
        return TRUE;
    }

    std::vector<std::string> calls;
    std::vector<std::string> files;
    POINT dropPoint{};
    std::thread::id thread;
};

class FileDropRelay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Ziel", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        // Needs the window's handle, so it comes after CreateEx. A failed ASSERT in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(target.Register(&window));
    }

    // Dispatches what the queue holds now, as a message loop does.
    void pump()
    {
        dispatchQueuedMessages();
    }

    // Declared before target and therefore destroyed after it, so the window object outlives the
    // target registered on it.
    RecordingWindow window;
    RecordingTarget target;
};

TEST_F(FileDropRelay, DropFromAnotherThreadReachesTheTargetOnTheWindowsThread)
{
    bool posted = false;
    std::thread([&] {
        posted = postFileDrop(window.GetSafeHwnd(), {"C:\\Spiele\\a.sav", "D:\\b.sav"}, POINT{12, -3}, MK_SHIFT);
    }).join();
    // The thread has been joined, so posted can be read without a lock.
    ASSERT_TRUE(posted);
    EXPECT_TRUE(target.calls.empty()) << "nothing runs before the owner takes the message";

    pump();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "drop"}));
    EXPECT_EQ(target.files, (std::vector<std::string>{"C:\\Spiele\\a.sav", "D:\\b.sav"}));
    EXPECT_EQ(target.dropPoint.x, 12);
    EXPECT_EQ(target.dropPoint.y, -3);
    EXPECT_EQ(target.thread, std::this_thread::get_id());
    for (const UINT message : window.messages)
        EXPECT_NE(message, kFileDropMessage) << "the window procedure never sees the relay's message";
}

TEST_F(FileDropRelay, ForgedOrRepeatedDropMessagesDeliverNothing)
{
    ASSERT_TRUE(postFileDrop(window.GetSafeHwnd(), {"C:\\a.sav"}, POINT{1, 1}, 0));
    MSG relayed{};
    // PM_REMOVE takes the message off the queue, so the same MSG can be dispatched twice by hand.
    ASSERT_TRUE(PeekMessage(&relayed, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(relayed.message, kFileDropMessage);
    DispatchMessage(&relayed);
    DispatchMessage(&relayed);  // taken already
    // Posted directly and not through postFileDrop, so no file list was handed over for it.
    PostMessage(window.GetSafeHwnd(), kFileDropMessage, 0x7777, 0);
    pump();
    // Three dispatches, but only the first one delivers.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "drop"}));
    for (const UINT message : window.messages)
        EXPECT_NE(message, kFileDropMessage);
}

TEST_F(FileDropRelay, DropsOfDestroyedWindowsAreForgotten)
{
    RecordingWindow other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Weg", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND gone = other.GetSafeHwnd();
    ASSERT_TRUE(postFileDrop(gone, {"C:\\a.sav"}, POINT{}, 0));
    other.DestroyWindow();
    // A destroyed window's handle is refused at posting time.
    EXPECT_FALSE(postFileDrop(gone, {"C:\\b.sav"}, POINT{}, 0));

    ASSERT_TRUE(postFileDrop(window.GetSafeHwnd(), {"C:\\c.sav"}, POINT{}, 0));
    pump();
    EXPECT_EQ(target.files, std::vector<std::string>{"C:\\c.sav"});
}

} // namespace
