// The main window's message-to-event table, driven through the headless
// back-end's scripted input and the thread's message queue.
#include "MyAppTestSupport.h"

#include <platform/Clock.h>
#include <platform/Keyboard.h>
#include <platform/ScriptedInput.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

using namespace mywintest;

namespace {

using Lines = std::vector<std::string>;

class MyWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::enableManualClock(100000);
        platform::setKeyboardLayout(platform::KeyboardLayout::German);
        LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS);
        ASSERT_TRUE(window.CreateEx(0, windowClass, "Haupt", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
        myWin = new int_MyWin(&window);
        window.translator = myWin;
        log.attach(myWin->producer);
        pumpMessages();
        log.take();
    }
    void TearDown() override
    {
        window.translator = nullptr;
        window.DestroyWindow();
        pumpMessages();
        platform::disableManualClock();
    }

    HWND hwnd() const { return window.GetSafeHwnd(); }

    void key(UINT scanCode, bool down, WORD repeat = 1) { platform::inputKey(hwnd(), scanCode, down, repeat); }
    void tap(UINT scanCode)
    {
        key(scanCode, true);
        key(scanCode, false);
    }
    // The events without the cursor queries the platform sends with mouse input.
    Lines mouseEvents()
    {
        Lines events;
        for (const std::string& line : log.take())
            if (line != "6000000 window msg 20")
                events.push_back(line);
        return events;
    }
    // Only the events that carry key codes.
    Lines keyEvents()
    {
        Lines keys;
        for (const std::string& line : log.take())
            if (line.find(" key ") != std::string::npos)
                keys.push_back(line);
        return keys;
    }

    HostWindow window;
    PRBasic<int_MyWin> myWin;
    EventLog log;
};

TEST_F(MyWinTest, MouseInputIsPostedToTheNextIdleStep)
{
    platform::inputMouseButton(hwnd(), platform::MouseButton::Left, true, 10, 20);
    platform::inputMouseMove(hwnd(), 15, 25);
    platform::inputMouseButton(hwnd(), platform::MouseButton::Left, false, 15, 25);
    platform::advanceClock(1000);
    platform::inputMouseButton(hwnd(), platform::MouseButton::Right, true, 30, 40);
    platform::inputMouseButton(hwnd(), platform::MouseButton::Right, false, 30, 40);
    pumpMessages(false);
    EXPECT_TRUE(mouseEvents().empty());

    globalPostEvents.processAll();
    EXPECT_EQ(mouseEvents(), (Lines{"0 mouse 10,20 keys 1", "1000000 mouse 15,25 keys 1", "1 mouse 15,25 keys 0",
                                 "2 mouse 30,40 keys 2", "3 mouse 30,40 keys 0"}));
}

TEST_F(MyWinTest, MouseRecordsNameTheWindowAndLeaveTheEventWordZero)
{
    myWin->enableImmediate(true);
    RBasic* sender = nullptr;
    int32_t eventWord = -1;
    log.answer = [&](int32_t&, uint32_t id, RBasic* param) {
        if (id == kMsgLButtonDown) {
            sender = static_cast<MouseNotify*>(param)->sender;
            eventWord = static_cast<MouseNotify*>(param)->event;
        }
        return false;
    };
    LRESULT result = -1;
    myWin->OnWndMsg(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), &result);
    EXPECT_EQ(sender, static_cast<RBasic*>(myWin));
    EXPECT_EQ(eventWord, 0);

    // Layers send the same record in their own name, with the event word set.
    PRBasic<MouseNotify> fromLayer(new MouseNotify(myWin, 0x01000000, MK_RBUTTON, -5, 7));
    EXPECT_EQ(fromLayer->sender, static_cast<RBasic*>(myWin));
    EXPECT_EQ(fromLayer->event, 0x01000000);
    EXPECT_EQ(fromLayer->keys, static_cast<uint32_t>(MK_RBUTTON));
    EXPECT_EQ(fromLayer->x, -5);
    EXPECT_EQ(fromLayer->y, 7);
    EXPECT_EQ(static_cast<RBasic*>(fromLayer->object), nullptr);
}

TEST_F(MyWinTest, DoubleClicksFollowTheSetting)
{
    auto doubleClick = [&] {
        platform::advanceClock(1000);
        for (int i = 0; i < 2; ++i) {
            platform::inputMouseButton(hwnd(), platform::MouseButton::Left, true, 5, 5);
            platform::inputMouseButton(hwnd(), platform::MouseButton::Left, false, 5, 5);
        }
        pumpMessages();
    };
    doubleClick();
    EXPECT_EQ(mouseEvents(), (Lines{"0 mouse 5,5 keys 1", "1 mouse 5,5 keys 0", "6 mouse 5,5 keys 1", "1 mouse 5,5 keys 0"}));

    myWin->enableDoubleClick(false);
    doubleClick();
    EXPECT_EQ(mouseEvents(), (Lines{"0 mouse 5,5 keys 1", "1 mouse 5,5 keys 0", "0 mouse 5,5 keys 1", "1 mouse 5,5 keys 0"}));

    // Sent at once, an unhandled double click is followed by a plain press.
    myWin->enableDoubleClick(true);
    myWin->enableImmediate(true);
    LRESULT result = -1;
    EXPECT_FALSE(myWin->OnWndMsg(WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(7, 8), &result));
    EXPECT_EQ(log.take(), (Lines{"7 mouse 7,8 keys 2", "2 mouse 7,8 keys 2"}));
    log.answer = [](int32_t&, uint32_t id, RBasic*) { return id == kMsgRButtonDblClk; };
    EXPECT_TRUE(myWin->OnWndMsg(WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(7, 8), &result));
    EXPECT_EQ(log.take(), Lines{"7 mouse 7,8 keys 2"});
    EXPECT_EQ(result, 0);
}

TEST_F(MyWinTest, WheelDeltasAccumulateToWholeNotches)
{
    for (int i = 0; i < 2; ++i)
        platform::inputMouseWheel(hwnd(), 40);
    pumpMessages();
    EXPECT_TRUE(log.take().empty());
    platform::inputMouseWheel(hwnd(), 40);
    pumpMessages();
    EXPECT_EQ(log.take(), Lines{"1000003 wheel 1"});

    platform::inputMouseWheel(hwnd(), -250);
    pumpMessages();
    EXPECT_EQ(log.take(), Lines{"1000003 wheel -2"});
    // The remainder of -10 stays: 130 more make one notch.
    platform::inputMouseWheel(hwnd(), 129);
    pumpMessages();
    EXPECT_TRUE(log.take().empty());
    platform::inputMouseWheel(hwnd(), 1);
    pumpMessages();
    EXPECT_EQ(log.take(), Lines{"1000003 wheel 1"});

    LRESULT result = -1;
    EXPECT_TRUE(myWin->OnWndMsg(WM_MOUSEWHEEL, MAKEWPARAM(0, 10), 0, &result));
}

TEST_F(MyWinTest, KeysBecomeKeyCodesAndShiftIsSentAtOnce)
{
    key(0x2A, true);  // Shift
    pumpMessages(false);
    EXPECT_EQ(log.take(), Lines{"3000003 state vk 10"});
    globalPostEvents.processAll();
    EXPECT_EQ(log.take(), Lines{"3000002 key 0000 vk 10"});

    // Shift's release is sent while the key events wait for the idle step. A
    // key-up message has bit 30 set (the key was down): its codes carry the
    // repeat flag.
    tap(0x1E);  // A
    key(0x2A, false);
    pumpMessages();
    EXPECT_EQ(log.take(), (Lines{"3000004 state vk 10", "3000002 key 8041 vk 41", "3000001 key 9041 vk 41",
                                 "3000001 key 0000 vk 10"}));

    // Characters come from the key messages only: WM_CHAR is left alone.
    LRESULT result = -1;
    EXPECT_FALSE(myWin->OnWndMsg(WM_CHAR, 'a', 1, &result));
    EXPECT_FALSE(myWin->OnWndMsg(WM_SYSCHAR, 'a', 1, &result));
    pumpMessages();
    EXPECT_TRUE(log.take().empty());
}

TEST_F(MyWinTest, AutoRepeatIsCappedAt32Rounds)
{
    key(0x1E, true, 40);
    pumpMessages();
    Lines keys = keyEvents();
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "3000002 key 0061 vk 41");
    key(0x1E, false);
    pumpMessages();
}

TEST_F(MyWinTest, AltWithKeypadDigitsTypesOneCharacter)
{
    struct Case {
        std::vector<UINT> digits;  // keypad scan codes
        const char* character;     // the key code of the press and release
    };
    const Case kCases[] = {
        {{0x52, 0x50, 0x50, 0x48}, "00e4"},  // 0228: the character itself
        {{0x4F, 0x51, 0x50}, "00e4"},        // 132: OEM "ä", converted
        // Only the last 8 digits count: 00000132 is led by "0", so 132 is taken as is.
        {{0x49, 0x52, 0x52, 0x52, 0x52, 0x52, 0x4F, 0x51, 0x50}, "0084"},
    };
    // The typed character's records carry tick count and key data 0 as well
    // (the manual clock stands far from 0).
    std::vector<std::pair<uint32_t, int32_t>> typedTimesAndData;
    log.answer = [&](int32_t&, uint32_t id, RBasic* param) {
        const auto* k = static_cast<KeyNotify*>(param);
        if ((id == kMsgKeyDown || id == kMsgKeyUp) && k->virtualKey == 0)
            typedTimesAndData.emplace_back(k->time, k->keyData);
        return false;
    };
    for (const Case& c : kCases) {
        typedTimesAndData.clear();
        key(0x38, true);
        for (UINT digit : c.digits)
            tap(digit);
        platform::advanceClock(50);
        key(0x38, false);
        pumpMessages();
        Lines typed;
        for (const std::string& line : keyEvents())
            if (line.find("vk 0") == line.size() - 4)
                typed.push_back(line);
        EXPECT_EQ(typed, (Lines{std::string("3000002 key ") + c.character + " vk 0",
                                std::string("3000001 key ") + c.character + " vk 0"}))
            << c.digits.size() << " digits";
        using TimeAndData = std::pair<uint32_t, int32_t>;
        EXPECT_EQ(typedTimesAndData, (std::vector<TimeAndData>{{0, 0}, {0, 0}})) << c.digits.size() << " digits";
    }
    log.answer = nullptr;

    // The digits make no key-down event of their own; a focus change drops them.
    key(0x38, true);
    tap(0x4C);
    tap(0x4B);
    pumpMessages();
    for (const std::string& line : keyEvents())
        EXPECT_EQ(line.find("3000002 key 203"), std::string::npos) << line;
    SendMessage(hwnd(), WM_SETFOCUS, 0, 0);
    key(0x38, false);
    pumpMessages();
    for (const std::string& line : keyEvents())
        EXPECT_NE(line.substr(line.size() - 4), "vk 0") << line;
}

TEST_F(MyWinTest, WindowMessagesAreSentAsTheyAre)
{
    constexpr UINT kPassed[] = {
        WM_CREATE, WM_DESTROY, WM_MOVE, WM_SIZE, WM_ACTIVATE, WM_PAINT, WM_CLOSE, WM_SHOWWINDOW, WM_CTLCOLOR,
        WM_ACTIVATEAPP, WM_SETCURSOR, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_STYLECHANGING,
        WM_STYLECHANGED, WM_SYSCOMMAND, WM_TIMER, WM_HSCROLL, WM_VSCROLL, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC,
        WM_SIZING, WM_MOVING, WM_MDIACTIVATE, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, 20000, 20001};
    static_assert(std::size(kPassed) == 29);
    for (UINT message : kPassed) {
        LRESULT result = -1;
        log.answer = [](int32_t& r, uint32_t, RBasic*) {
            r = 7;
            return true;
        };
        EXPECT_TRUE(myWin->OnWndMsg(message, 1, 2, &result)) << message;
        EXPECT_EQ(result, 7) << message;
        char expected[64];
        std::snprintf(expected, sizeof(expected), "6000000 window msg %x", message);
        EXPECT_EQ(log.take(), Lines{expected});
    }
    log.answer = nullptr;
    const UINT kIgnored[] = {WM_KILLFOCUS, WM_MBUTTONDOWN, WM_NCCREATE, 0x7FFF};
    for (UINT message : kIgnored) {
        EXPECT_FALSE(myWin->OnWndMsg(message, 1, 2, nullptr)) << message;
        EXPECT_TRUE(log.take().empty()) << message;
    }

    // WM_COMMAND is always handled; the registered message and WM_NOTIFY answer the callbacks' answer.
    EXPECT_TRUE(myWin->OnWndMsg(WM_COMMAND, MAKEWPARAM(12, 3), 0, nullptr));
    EXPECT_FALSE(myWin->OnWndMsg(myWin->getZnMessage(), 5, 6, nullptr));
    NMHDR header{nullptr, 1, 99};
    EXPECT_FALSE(myWin->OnWndMsg(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), nullptr));
    EXPECT_FALSE(myWin->OnWndMsg(WM_NOTIFY, 0, 0, nullptr));
    EXPECT_EQ(log.take(), (Lines{"6000001", "6000001", "6000003", "6000003"}));
    EXPECT_EQ(myWin->getZnMessage(), RegisterWindowMessage("Velmora Message"));
}

TEST_F(MyWinTest, CommandAndNotifyRecordsCarryTheirParts)
{
    WCommandNotify command;
    NMHDR header{nullptr, 1, 99};
    WNotifyNotify notify;
    log.answer = [&](int32_t&, uint32_t id, RBasic* param) {
        if (id == kMsgCommand)
            command = *static_cast<WCommandNotify*>(param);
        if (id == kMsgNotify)
            notify = *static_cast<WNotifyNotify*>(param);
        return false;
    };
    myWin->OnWndMsg(WM_COMMAND, MAKEWPARAM(12, 3), reinterpret_cast<LPARAM>(hwnd()), nullptr);
    myWin->OnWndMsg(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), nullptr);
    EXPECT_EQ(command.sender, myWin);
    EXPECT_EQ(command.commandId, 12);
    EXPECT_EQ(command.notifyCode, 3);
    EXPECT_EQ(command.control, hwnd());
    EXPECT_EQ(notify.code, 99);
    EXPECT_EQ(notify.header, &header);
}

TEST_F(MyWinTest, PreCreateLetsCallbacksChangeTheWindow)
{
    log.answer = [](int32_t&, uint32_t id, RBasic* param) {
        if (id != kMsgPreCreate)
            return false;
        static_cast<WCreateNotify*>(param)->create->cx = 800;
        return true;
    };
    CREATESTRUCT cs{};
    cs.cx = 640;
    EXPECT_TRUE(myWin->PreCreateWindow(cs));
    EXPECT_EQ(cs.cx, 800);
}

TEST_F(MyWinTest, CloseRequestReachesTheCallbacks)
{
    platform::inputWindowCloseRequested(hwnd());
    pumpMessages(false);
    // Nobody handles it here, so the default procedure destroys the window.
    EXPECT_EQ(log.take(), (Lines{"6000000 window msg 10", "6000000 window msg 2"}));
}

TEST_F(MyWinTest, DropsBecomeDragEvents)
{
    EXPECT_FALSE(platform::deliverFileDrop(hwnd(), {"C:\\a.txt"}, POINT{1, 2}, 0));
    myWin->enableDrop(true);

    // Nobody takes it: enter, over, leave.
    EXPECT_FALSE(platform::deliverFileDrop(hwnd(), {"C:\\a.txt", "C:\\b.txt"}, POINT{5, 6}, MK_LBUTTON));
    EXPECT_EQ(log.take(), (Lines{"6000004 drag files 2 keys 1 effect 0 at 5,6", "6000006 drag files 2 keys 1 effect 0 at 5,6",
                                 "6000005 drag files 0 keys 0 effect 0 at 0,0"}));

    log.answer = [](int32_t& result, uint32_t id, RBasic*) {
        result = id == kMsgDragOver ? static_cast<int32_t>(DROPEFFECT_COPY) : 1;
        return true;
    };
    EXPECT_TRUE(platform::deliverFileDrop(hwnd(), {"C:\\a.txt"}, POINT{5, 6}, MK_LBUTTON));
    EXPECT_EQ(log.take(), (Lines{"6000004 drag files 1 keys 1 effect 0 at 5,6", "6000006 drag files 1 keys 1 effect 0 at 5,6",
                                 "6000007 drag files 1 keys 0 effect 1 at 5,6"}));

    myWin->enableDrop(false);
    EXPECT_FALSE(platform::deliverFileDrop(hwnd(), {"C:\\a.txt"}, POINT{5, 6}, 0));
    EXPECT_TRUE(log.take().empty());
}

// The hand-over record of a second instance, checked before it becomes an event.
class CopyDataTest : public MyWinTest {
protected:
    LRESULT deliver(uintptr_t tag, const void* data, DWORD size)
    {
        COPYDATASTRUCT record{tag, size, const_cast<void*>(data)};
        return SendMessage(hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    }
    LRESULT deliver(const std::string& bytes) { return deliver(0xC123, bytes.data(), static_cast<DWORD>(bytes.size())); }

    TestApp app;
};

TEST_F(CopyDataTest, OnlyTheProgramCodeWithOneEndingNulIsAccepted)
{
    const std::string code = kProgramCode;
    struct Case {
        std::string bytes;
        const char* event;  // nullptr: dropped
    };
    const Case kCases[] = {
        {code + "C:\\level.dat" + '\0', "6000009 copydata tag c123 \"C:\\level.dat|\""},
        {code + '\0', "6000009 copydata tag c123 \"|\""},
        {"Andere_Firma" + std::string("C:\\x") + '\0', nullptr},
        {code.substr(0, code.size() - 1) + '\0', nullptr},       // shorter than the code
        {code + "C:\\level.dat", nullptr},                       // no NUL
        {code + "C:\\lev" + '\0' + "el.dat" + '\0', nullptr},    // a NUL inside the name
        {code + "C:\\level.dat" + '\0' + "x", nullptr},          // bytes after the NUL
        {std::string("testfirma_spiel_1.00.000_default") + '\0', nullptr},  // the code compares by bytes
    };
    for (const Case& c : kCases) {
        deliver(c.bytes);
        Lines expected;
        if (c.event)
            expected.push_back(c.event);
        EXPECT_EQ(log.take(), expected) << c.bytes;
    }
}

TEST_F(CopyDataTest, RecordsWithoutDataOrOversizedAreDropped)
{
    std::string code = std::string(kProgramCode) + '\0';
    deliver(0xC123, nullptr, static_cast<DWORD>(code.size()));
    deliver(0xC123, code.data(), 0);
    std::string huge = std::string(kProgramCode) + std::string(70000, 'x') + '\0';
    deliver(huge);
    SendMessage(hwnd(), WM_COPYDATA, 0, 0);
    EXPECT_TRUE(log.take().empty());
}

} // namespace
