#include <appshell/KeyConvert.h>
#include <appshell/MyApp.h>
#include <appshell/int_MyWin.h>

#include <platform/Clock.h>
#include <platform/Keyboard.h>
#include <platform/MessageQueue.h>
#include <platform/TextCodec.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Bounds of the key handling: auto-repeat rounds per message, codes per
// round, and the Alt digits kept.
constexpr int kMaxRepeats = 32;
constexpr int kMaxCodesPerKey = 8;
constexpr int32_t kMaxAltDigits = 8;
// A hand-over record is a program code and a file name; anything larger is
// not one.
constexpr DWORD kMaxHandOverBytes = 64 * 1024;

bool isPassedThrough(UINT message)
{
    switch (message) {
    case WM_CREATE: case WM_DESTROY: case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_PAINT:
    case WM_CLOSE: case WM_SHOWWINDOW: case WM_CTLCOLOR: case WM_ACTIVATEAPP: case WM_SETCURSOR:
    case WM_GETMINMAXINFO: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_STYLECHANGING:
    case WM_STYLECHANGED: case WM_SYSCOMMAND: case WM_TIMER: case WM_HSCROLL: case WM_VSCROLL:
    case WM_CTLCOLOREDIT: case WM_CTLCOLORSTATIC: case WM_SIZING: case WM_MOVING: case WM_MDIACTIVATE:
    case WM_ENTERSIZEMOVE: case WM_EXITSIZEMOVE: case 20000: case 20001:
        return true;
    default:
        return false;
    }
}

// A key code typed as Alt + a digit: exactly the Alt flag (the repeat bit
// aside) and a digit character.
bool isAltDigit(uint16_t code)
{
    uint16_t character = code & 0x0FFF;
    return (code & (kKeyAlt | kKeyCtrl | kKeyShift)) == kKeyAlt && character >= '0' && character <= '9';
}

// Records are handed over as null when memory runs out.
template <class Record, class... Args>
Record* makeRecord(Args&&... args)
{
    return new (std::nothrow) Record(std::forward<Args>(args)...);
}

} // namespace

int_MyWin::int_MyWin(CWnd* mainWindow)
    : window(mainWindow), dropTarget(std::make_unique<int_MyWinDropTarget>(this)),
      znMessage(RegisterWindowMessage("Velmora Message"))
{
}

int_MyWin::~int_MyWin()
{
    enableDrop(false);
}

void int_MyWin::enableDrop(bool on)
{
    if (on == dropEnabled)
        return;
    if (on)
        dropTarget->Register(window);
    else
        dropTarget->Revoke();
    dropEnabled = on;
}

bool int_MyWin::send(int32_t& result, uint32_t event, RBasic* record)
{
    return deliver(result, event, record, true);
}

bool int_MyWin::deliver(int32_t& result, uint32_t event, RBasic* record, bool sendNow)
{
    // The holder keeps a record nobody else took alive until the delivery is over.
    PRBasic<RBasic> held(record);
    result = 0;
    if (sendNow || immediate)
        return producer.sendCallback(result, event, record);
    producer.postCallback(event, record);
    return false;
}

bool int_MyWin::PreCreateWindow(CREATESTRUCT& cs)
{
    int32_t result = 0;
    return send(result, kMsgPreCreate, makeRecord<WCreateNotify>(this, &cs));
}

bool int_MyWin::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* resultOut)
{
    int32_t result = 0;
    bool handled = false;
    if (message == znMessage && znMessage != 0) {
        handled = send(result, kMsgCommand, makeRecord<ZnMessageNotify>(this, wParam, lParam));
    } else if (isPassedThrough(message)) {
        handled = send(result, kMsgWindow, makeRecord<WinNotify>(this, message, wParam, lParam));
    } else {
        switch (message) {
        case WM_LBUTTONDOWN: handled = onMouse(result, kMsgLButtonDown, wParam, lParam); break;
        case WM_LBUTTONUP: handled = onMouse(result, kMsgLButtonUp, wParam, lParam); break;
        case WM_RBUTTONDOWN: handled = onMouse(result, kMsgRButtonDown, wParam, lParam); break;
        case WM_RBUTTONUP: handled = onMouse(result, kMsgRButtonUp, wParam, lParam); break;
        case WM_MOUSEMOVE: handled = onMouse(result, kMsgMouseMove, wParam, lParam); break;
        case WM_LBUTTONDBLCLK:
            handled = onDoubleClick(result, kMsgLButtonDblClk, kMsgLButtonDown, wParam, lParam);
            break;
        case WM_RBUTTONDBLCLK:
            handled = onDoubleClick(result, kMsgRButtonDblClk, kMsgRButtonDown, wParam, lParam);
            break;
        case WM_MOUSEWHEEL: handled = onWheel(result, wParam); break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: handled = onKeyDown(result, static_cast<UINT>(wParam), lParam); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: handled = onKeyUp(result, static_cast<UINT>(wParam), lParam); break;
        case WM_COMMAND:
            send(result, kMsgCommand,
                 makeRecord<WCommandNotify>(this, HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)));
            handled = true;
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            int32_t code = header ? static_cast<int32_t>(header->code) : 0;
            handled = send(result, kMsgNotify, makeRecord<WNotifyNotify>(this, code, header));
            break;
        }
        case WM_COPYDATA: handled = onCopyData(result, lParam); break;
        case WM_SETFOCUS:
            altDigits.clear();
            handled = send(result, kMsgWindow, makeRecord<WinNotify>(this, message, wParam, lParam));
            break;
        default:
            return false;  // WM_CHAR, WM_SYSCHAR and everything not in the table
        }
    }
    if (resultOut)
        *resultOut = result;
    return handled;
}

bool int_MyWin::onMouse(int32_t& result, uint32_t event, WPARAM wParam, LPARAM lParam)
{
    return deliver(result, event,
                   makeRecord<MouseNotify>(this, 0, static_cast<int32_t>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

bool int_MyWin::onDoubleClick(int32_t& result, uint32_t doubleEvent, uint32_t singleEvent, WPARAM wParam, LPARAM lParam)
{
    if (!doubleClicks)
        return onMouse(result, singleEvent, wParam, lParam);
    bool handled = onMouse(result, doubleEvent, wParam, lParam);
    // A posted double click is all; sent at once, an unhandled one is
    // followed by a plain press.
    if (!immediate || handled)
        return handled;
    return onMouse(result, singleEvent, wParam, lParam);
}

bool int_MyWin::onWheel(int32_t& result, WPARAM wParam)
{
    wheelAccumulator += GET_WHEEL_DELTA_WPARAM(wParam);
    int32_t notches = wheelAccumulator / WHEEL_DELTA;
    if (notches != 0) {
        wheelAccumulator %= WHEEL_DELTA;  // the remainder keeps the sign
        deliver(result, kMsgMouseWheel, makeRecord<WheelNotify>(this, notches));
    }
    return true;
}

bool int_MyWin::deliverKey(int32_t& result, uint32_t event, uint16_t code, UINT virtualKey, LPARAM keyData)
{
    return deliver(result, event,
                   makeRecord<KeyNotify>(this, code, GetTickCount(), static_cast<int32_t>(virtualKey),
                                         static_cast<int32_t>(keyData)));
}

bool int_MyWin::onKeyDown(int32_t& result, UINT virtualKey, LPARAM keyData)
{
    bool handled = false;
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL)
        handled = send(result, kMsgKeyStateDown, makeRecord<KeyStateNotify>(this, static_cast<int32_t>(virtualKey)));

    int repeats = LOWORD(static_cast<uintptr_t>(keyData));
    if (repeats > kMaxRepeats)
        repeats = kMaxRepeats;
    bool anyCode = false;
    uint16_t codes[kMaxCodesPerKey];
    for (int round = 0; round < repeats; ++round) {
        int32_t count = mc_convertToMCEx(virtualKey, static_cast<uint32_t>(keyData), codes, kMaxCodesPerKey);
        for (int32_t i = 0; i < count; ++i) {
            anyCode = true;
            uint16_t code = codes[i];
            if (isAltDigit(code)) {
                if (!(code & kKeyRepeat)) {
                    altDigits += static_cast<char>(code & 0xFF);
                    if (altDigits.strLen() > kMaxAltDigits)
                        altDigits.removeHead(altDigits.strLen() - kMaxAltDigits);
                }
                continue;
            }
            altDigits.clear();
            handled = deliverKey(result, kMsgKeyDown, code, virtualKey, keyData);
        }
    }
    if (!anyCode)
        handled = deliverKey(result, kMsgKeyDown, 0, virtualKey, keyData);
    return handled;
}

bool int_MyWin::deliverAltCharacter(int32_t& result)
{
    // Digits led by "0" give the character code as it stands; others a code
    // of the OEM code page.
    char character[2] = {static_cast<char>(std::atol(altDigits.getStr()) % 256), '\0'};
    if (altDigits.getChr(0) != '0' && character[0] != '\0')
        OemToChar(character, character);
    altDigits.clear();
    // Typed, not pressed: tick count, virtual key and key data are all 0.
    uint16_t code = static_cast<uint8_t>(character[0]);
    deliver(result, kMsgKeyDown, makeRecord<KeyNotify>(this, code, 0, 0, 0));
    return deliver(result, kMsgKeyUp, makeRecord<KeyNotify>(this, code, 0, 0, 0));
}

bool int_MyWin::onKeyUp(int32_t& result, UINT virtualKey, LPARAM keyData)
{
    bool handled = false;
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL)
        handled = send(result, kMsgKeyStateUp, makeRecord<KeyStateNotify>(this, static_cast<int32_t>(virtualKey)));
    if (virtualKey == VK_MENU && altDigits.strLen() > 0)
        handled = deliverAltCharacter(result);

    uint16_t codes[kMaxCodesPerKey];
    int32_t count = mc_convertToMCEx(virtualKey, static_cast<uint32_t>(keyData), codes, kMaxCodesPerKey);
    for (int32_t i = 0; i < count; ++i)
        handled = deliverKey(result, kMsgKeyUp, codes[i], virtualKey, keyData);
    if (count == 0)
        handled = deliverKey(result, kMsgKeyUp, 0, virtualKey, keyData);
    return handled;
}

bool int_MyWin::onCopyData(int32_t& result, LPARAM lParam)
{
    result = 0;
    // The record may come from another process: it is accepted only as the
    // program code, a file name and one NUL that ends the record.
    auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    MyApp* app = MyApp::getApp();
    if (!record || !app || !record->lpData || record->cbData > kMaxHandOverBytes)
        return false;
    MString code = app->getProgramCode();
    auto codeLength = static_cast<DWORD>(code.strLen());
    const auto* data = static_cast<const char*>(record->lpData);
    if (record->cbData <= codeLength || std::memcmp(data, code.getStr(), codeLength) != 0)
        return false;
    if (std::memchr(data + codeLength, '\0', record->cbData - codeLength) != data + record->cbData - 1)
        return false;

    CopyDataNotify* notify = makeRecord<CopyDataNotify>(this);
    if (notify) {
        notify->tag = static_cast<uint32_t>(record->dwData);
        if (!notify->buffer.append(static_cast<int32_t>(record->cbData - codeLength), data + codeLength)) {
            delete notify;
            notify = nullptr;
        }
    }
    return send(result, kMsgCopyData, notify);
}

DROPEFFECT int_MyWinDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, POINT point)
{
    int32_t result = 0;
    myWin->send(result, kMsgDragEnter, makeRecord<WDragNotify>(myWin, data, keyState, 0, point.x, point.y));
    myWin->send(result, kMsgDragOver, makeRecord<WDragNotify>(myWin, data, keyState, 0, point.x, point.y));
    return static_cast<DROPEFFECT>(result);
}

DROPEFFECT int_MyWinDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, POINT point)
{
    int32_t result = 0;
    myWin->send(result, kMsgDragOver, makeRecord<WDragNotify>(myWin, data, keyState, 0, point.x, point.y));
    return static_cast<DROPEFFECT>(result);
}

void int_MyWinDropTarget::OnDragLeave(CWnd*)
{
    int32_t result = 0;
    myWin->send(result, kMsgDragLeave, makeRecord<WDragNotify>());
}

BOOL int_MyWinDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, POINT point)
{
    int32_t result = 0;
    myWin->send(result, kMsgDrop,
                makeRecord<WDragNotify>(myWin, data, 0, static_cast<int32_t>(effect), point.x, point.y));
    return result != 0 ? TRUE : FALSE;
}
