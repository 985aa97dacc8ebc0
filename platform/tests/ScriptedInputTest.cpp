/*
 * Feeds key, mouse and window events in through the platform::input functions and checks the
 * messages that come out of the queue and the state they leave. Most tests make a window with
 * makeWindow, send events, empty the queue with drain and compare the list, often shortened by
 * numbers or typed. Some state changes when an event is sent and some when its message is taken or
 * dispatched, so the place of each drain is part of the test. Queue, keyboard state, capture and
 * clock are shared beyond one window, which is why tests take out what they put in.
 */
#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/Keyboard.h>
#include <platform/MessageQueue.h>
#include <platform/ScriptedInput.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MouseButton;

// Style and cursor belong to the class, and a name that is already registered keeps its first
// definition. Each test therefore needs class names of its own; the result of RegisterClass is not
// checked.
HWND makeWindow(const char* className, UINT style, int x, int y, HCURSOR cursor = nullptr)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = cursor;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    return CreateWindowEx(0, className, "", WS_OVERLAPPED, x, y, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

// Takes every waiting message (without WM_PAINT); with `translate`, as a
// message loop that calls TranslateMessage does.
std::vector<MSG> drain(bool translate = false)
{
    std::vector<MSG> result;
    MSG msg{};
    // A window that is not repainted keeps offering WM_PAINT, which would make this loop endless,
    // so two ranges leave it out. The lower range is asked first on every turn: messages numbered
    // below WM_PAINT come out ahead of higher ones, even if they were sent later.
    while (PeekMessage(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
           PeekMessage(&msg, nullptr, WM_PAINT + 1, 0xFFFF, PM_REMOVE)) {
        result.push_back(msg);
        // The character message this posts is picked up by a later turn of the loop, so it lands
        // in the result as well.
        if (translate)
            TranslateMessage(&msg);
    }
    return result;
}

std::vector<UINT> numbers(const std::vector<MSG>& messages)
{
    std::vector<UINT> result;
    for (const MSG& m : messages)
        result.push_back(m.message);
    return result;
}

// Dead keys are left out, since they send WM_DEADCHAR. A typed NUL counts as a character of the
// string.
std::string typed(const std::vector<MSG>& messages)
{
    std::string text;
    for (const MSG& m : messages) {
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
            text += static_cast<char>(m.wParam);
    }
    return text;
}

void tap(HWND hWnd, UINT scanCode)
{
    platform::inputKey(hWnd, scanCode, true);
    platform::inputKey(hWnd, scanCode, false);
}

// Starts each test from a thread that has taken no key yet.
class ScriptedInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A key that an earlier test left pressed would change the messages and characters of the
        // next one.
        const BYTE released[256] = {};
        SetKeyboardState(released);
        platform::setKeyboardLayout(platform::KeyboardLayout::German);
    }
};

} // namespace

// The low 16 bits of lParam hold the repeat count and the next 8 the scan code. Bit 24 marks an
// extended key, bit 30 a key that was already down and bit 31 a release. So 0x401E0028 is scan
// code 0x1E, already down, repeated 0x28 = 40 times, and 0x14D sets bit 24 by its own ninth bit.
TEST_F(ScriptedInput, KeyMessagesCarryRepeatScanCodeAndFlags)
{
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    const HWND hWnd = makeWindow("Keys", 0, 0, 0);
    platform::inputKey(hWnd, 0x1E, true);
    platform::inputKey(hWnd, 0x1E, true, 40);
    platform::inputKey(hWnd, 0x1E, false);
    platform::inputKey(hWnd, 0x14D, true);
    platform::inputKey(hWnd, 0x14D, false);
    const std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(static_cast<uint32_t>(got[0].lParam), 0x001E0001u);
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam), 0x401E0028u);  // auto-repeat, count 40
    EXPECT_EQ(got[2].message, WM_KEYUP);
    EXPECT_EQ(static_cast<uint32_t>(got[2].lParam), 0xC01E0001u);
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>(VK_RIGHT));
    EXPECT_EQ(static_cast<uint32_t>(got[3].lParam), 0x014D0001u);
}

TEST_F(ScriptedInput, AltMakesSystemKeysAndAltGrPressesCtrlWithIt)
{
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    const HWND hWnd = makeWindow("Alt", 0, 0, 0);
    platform::inputKey(hWnd, 0x38, true);
    tap(hWnd, 0x2D);
    platform::inputKey(hWnd, 0x38, false);
    std::vector<MSG> got = drain();
    EXPECT_EQ(numbers(got), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
    // Bit 29 says that Alt is held: 0x20000000 with scan code 0x2D and count 1.
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam), 0x202D0001u);

    // AltGr arrives as Ctrl followed by an extended Alt. With Ctrl down these are plain WM_KEYDOWN
    // messages, and Q gives the third character of its key. Letting go must lift both keys.
    platform::inputKey(hWnd, 0x138, true);
    tap(hWnd, 0x10);
    platform::inputKey(hWnd, 0x138, false);
    got = drain(true);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(got[1].message, WM_KEYDOWN);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam) & 0x01000000u, 0x01000000u);
    EXPECT_EQ(typed(got), "@");
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(ScriptedInput, KeyStateFollowsTheMessagesTakenWhileTheAsyncStateIsAtOnce)
{
    const HWND hWnd = makeWindow("State", 0, 0, 0);
    platform::inputKey(hWnd, 0x36, true);  // right Shift
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_NE(GetAsyncKeyState(VK_RSHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    MSG msg{};
    // Looking at a message without removing it does not count as taking it, so the key state stays
    // as it was until the next call.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    BYTE state[256] = {};
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
    EXPECT_EQ(state[VK_RSHIFT] & 0x80, 0x80);
    EXPECT_EQ(state[VK_LSHIFT] & 0x80, 0);
    platform::inputKey(hWnd, 0x36, false);
    drain();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// A leading zero makes the digits a Windows-1252 code; without it they are an OEM code that is
// converted, so 0228 and 132 both give 0xE4. Nothing is typed for the single digits.
TEST_F(ScriptedInput, AltWithKeypadDigitsTypesOneCharacterOnRelease)
{
    const HWND hWnd = makeWindow("Numpad", 0, 0, 0);
    struct Case {
        std::vector<UINT> digits;  // keypad scan codes
        const char* text;
    };
    const Case kCases[] = {
        {{0x52, 0x50, 0x50, 0x48}, "\xE4"},  // 0228: the code itself
        {{0x4F, 0x51, 0x50}, "\xE4"},        // 132: OEM code page, an a with umlaut
        {{0x50, 0x4C, 0x4C}, "\xA0"},        // 255 in OEM is a no-break space
        {{0x52, 0x4F, 0x52, 0x50, 0x4B}, "\x00"},  // 01024 modulo 256
    };
    for (const Case& c : kCases) {
        platform::inputKey(hWnd, 0x38, true);
        for (UINT digit : c.digits)
            tap(hWnd, digit);
        platform::inputKey(hWnd, 0x38, false);
        const std::vector<MSG> got = drain(true);
        // The length of "\x00" would be measured as 0, so that row is set to one character;
        // otherwise the typed NUL would be compared with an empty string.
        EXPECT_EQ(typed(got), std::string(c.text, c.text[0] == '\0' ? 1 : std::char_traits<char>::length(c.text)));
    }
}

// The circumflex and e combine into 0xEA. The acute has no combination with x, so it comes out by
// itself as 0xB4, followed by the x.
TEST_F(ScriptedInput, DeadKeysBecomeDeadCharsAndComposedCharacters)
{
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    const HWND hWnd = makeWindow("Dead", 0, 0, 0);
    tap(hWnd, 0x29);  // ^
    tap(hWnd, 0x12);  // e
    tap(hWnd, 0x0D);  // ´
    tap(hWnd, 0x2D);  // x
    const std::vector<MSG> got = drain(true);
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const MSG& m) { return m.message == WM_DEADCHAR; }), 2);
    EXPECT_EQ(typed(got), "\xEA\xB4x");
}

TEST_F(ScriptedInput, MouseButtonsGiveDoubleClicksOnlyToClassesThatAskAndInTime)
{
    platform::enableManualClock(0);
    const HWND doubles = makeWindow("Doubles", CS_DBLCLKS, 0, 0);
    const HWND singles = makeWindow("Singles", 0, 300, 0);
    const auto click = [](HWND hWnd, MouseButton button, int x) {
        platform::inputMouseButton(hWnd, button, true, x, 10);
        platform::inputMouseButton(hWnd, button, false, x, 10);
    };
    const auto presses = [] {
        std::vector<UINT> got = numbers(drain());
        std::erase_if(got, [](UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP; });
        return got;
    };
    // A double click uses up its two presses, so the third press starts afresh as a plain one.
    for (HWND hWnd : {doubles, singles}) {
        for (int i = 0; i < 3; ++i)
            click(hWnd, MouseButton::Left, 10);
    }
    EXPECT_EQ(presses(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                                            WM_LBUTTONDOWN, WM_LBUTTONDOWN}));

    // Too late, too far, another button between: no double click.
    click(doubles, MouseButton::Right, 10);
    // After 501 ms the press is too late, while the 500 ms further down are still in time. In
    // between, x = 13 is three pixels off and so too far, and the left click breaks the pair of
    // right clicks around it.
    platform::advanceClock(501);
    click(doubles, MouseButton::Right, 10);
    click(doubles, MouseButton::Right, 13);
    click(doubles, MouseButton::Left, 13);
    click(doubles, MouseButton::Right, 13);
    platform::advanceClock(500);
    click(doubles, MouseButton::Right, 13);
    EXPECT_EQ(presses(), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDOWN,
                                            WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}));
    platform::disableManualClock();
}

// The moves name the right window but arrive at the left one, which holds the capture: (10, 20)
// there is (410, 120) on the screen and (310, 20) in the left window. The target is settled when
// the event is sent, as the queue is emptied after ReleaseCapture.
TEST_F(ScriptedInput, MouseMessagesCarryKeyFlagsAndGoToTheCaptureInItsCoordinates)
{
    const HWND left = makeWindow("Left", 0, 100, 100);
    const HWND right = makeWindow("Right", 0, 400, 100);
    platform::inputKey(left, 0x2A, true);
    platform::inputMouseButton(left, MouseButton::Left, true, 5, 5);
    SetCapture(left);
    platform::inputMouseMove(right, 10, 20);
    platform::inputMouseMove(right, -350, -150);
    ReleaseCapture();
    platform::inputMouseButton(right, MouseButton::Left, false, 1, 2);
    platform::inputKey(left, 0x2A, false);
    const std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[1].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(got[2].hwnd, left);
    EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 310);
    EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), 20);
    EXPECT_EQ(GET_X_LPARAM(got[3].lParam), -50);
    EXPECT_EQ(GET_Y_LPARAM(got[3].lParam), -150);
    EXPECT_EQ(got[4].hwnd, right);
    EXPECT_EQ(got[4].message, WM_LBUTTONUP);
    EXPECT_EQ(got[4].wParam, MK_SHIFT);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 401);
    EXPECT_EQ(cursor.y, 102);
}

// The wheel call takes no position and uses that of the last move. Unlike the other mouse messages
// it reports screen coordinates: 50 + 7 = 57 and 60 + 8 = 68.
TEST_F(ScriptedInput, WheelCarriesTheSignedDeltaAndTheScreenPosition)
{
    const HWND hWnd = makeWindow("Wheel", 0, 50, 60);
    platform::inputMouseMove(hWnd, 7, 8);
    platform::inputMouseWheel(hWnd, 40);
    platform::inputMouseWheel(hWnd, -250);
    const std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].message, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[1].wParam), 40);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[2].wParam), -250);
    EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 57);
    EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), 68);
}

TEST_F(ScriptedInput, TakingAMouseMessageLetsTheWindowSetTheClassCursor)
{
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(platform::systemCursorId(wait), 32514u);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    const HWND hWnd = makeWindow("Cursor", 0, 0, 0, wait);
    // Another cursor is set first, so that the change to the class cursor can be seen, and seen to
    // wait until the message is taken.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    platform::inputMouseMove(hWnd, 1, 1);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    drain();
    EXPECT_EQ(GetCursor(), wait);
}

TEST_F(ScriptedInput, WindowEventsChangeTheWindowAndPostTheirMessages)
{
    const HWND hWnd = makeWindow("Events", 0, 0, 0);
    ShowWindow(hWnd, SW_SHOW);
    drain();
    MSG msg{};
    // As drain skips WM_PAINT, the first paint is fetched here; otherwise it could pass for the
    // one expected after the resize.
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);  // the first paint
    platform::inputWindowResized(hWnd, 320, 240);
    platform::inputWindowMoved(hWnd, 30, 40);
    platform::inputWindowActivated(hWnd, true);
    platform::inputWindowMinimized(hWnd, true);
    platform::inputWindowCloseRequested(hWnd);
    // The resize was sent first but comes out fifth, because its message number lies above
    // WM_PAINT.
    std::vector<MSG> got = drain();
    // The resize is a size-move that runs when its message is dispatched,
    // keeping the place the window has by then.
    EXPECT_EQ(numbers(got),
              (std::vector<UINT>{WM_MOVE, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_ENTERSIZEMOVE, WM_CLOSE}));
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(WA_ACTIVE));
    EXPECT_EQ(got[3].wParam, SIZE_MINIMIZED);
    // The size-move runs here and uses the later position: top 40 plus height 240 gives bottom
    // 280.
    DispatchMessage(&got[4]);
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.bottom, 280);
    EXPECT_TRUE(IsIconic(hWnd));
    EXPECT_EQ(GetForegroundWindow(), hWnd);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);  // the resize asked for it
    DispatchMessage(&got[5]);           // the default procedure destroys the window
    EXPECT_FALSE(IsWindow(hWnd));
}

namespace {

// Answers WM_SIZING by moving the edges the drag names onto a 50-pixel grid
// and logs the size-move messages.
std::vector<std::pair<UINT, WPARAM>> sizingLog;

LRESULT snappingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERSIZEMOVE || message == WM_SIZING || message == WM_SIZE || message == WM_EXITSIZEMOVE)
        sizingLog.emplace_back(message, wParam);
    if (message == WM_SIZING) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // Integer division rounds the size down, so a width of 333 becomes 300 and a height of 177
        // becomes 150. Left and top stay put whichever edge wParam names. The rectangle is changed
        // in place, and TRUE tells the sender to use it.
        rect->right = rect->left + (rect->right - rect->left) / 50 * 50;
        rect->bottom = rect->top + (rect->bottom - rect->top) / 50 * 50;
        return TRUE;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

} // namespace

TEST_F(ScriptedInput, ResizeRunsTheSizeMoveSequenceWithTheAnsweredRectangle)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = snappingProc;
    wc.lpszClassName = "Snapping";
    RegisterClass(&wc);
    const HWND hWnd = CreateWindowEx(0, "Snapping", "", WS_OVERLAPPED, 5, 6, 200, 100, nullptr, nullptr, nullptr,
                                     nullptr);
    struct Case {
        WPARAM edge;
        RECT proposed;
        RECT placed;
    };
    const Case kCases[] = {
        {WMSZ_BOTTOMRIGHT, {5, 6, 5 + 333, 6 + 177}, {5, 6, 5 + 300, 6 + 150}},
        {WMSZ_TOPLEFT, {0, 0, 120, 260}, {0, 0, 100, 250}},
    };
    for (const Case& c : kCases) {
        // The log is shared and may already hold messages from creating the window or from the row
        // before.
        sizingLog.clear();
        platform::inputWindowSizing(hWnd, c.edge, c.proposed);
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        const std::vector<std::pair<UINT, WPARAM>> expected{
            {WM_ENTERSIZEMOVE, 0}, {WM_SIZING, c.edge}, {WM_SIZE, SIZE_RESTORED}, {WM_EXITSIZEMOVE, 0}};
        EXPECT_EQ(sizingLog, expected) << c.edge;
        RECT rect{};
        GetWindowRect(hWnd, &rect);
        EXPECT_EQ(rect.left, c.placed.left) << c.edge;
        EXPECT_EQ(rect.right, c.placed.right) << c.edge;
        EXPECT_EQ(rect.bottom, c.placed.bottom) << c.edge;
    }
    DestroyWindow(hWnd);
}
