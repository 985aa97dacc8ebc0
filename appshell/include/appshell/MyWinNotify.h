// The records int_MyWin hands to its producer's callbacks with each event,
// and the ids of those events. Each record is made for one event (count 0:
// the delivery holds it, a callback that keeps it takes a reference) and
// starts with its sender: the int_MyWin for the records made here; layers
// that send a MouseNotify name themselves. All belong to the thread that runs the
// delivery.
#pragma once

#include <corelib/MString.h>
#include <corelib/MemBuffer.h>
#include <corelib/RBasic.h>

#include <platform/Messages.h>

#include <cstdint>

class int_MyWin;
class COleDataObject;

// Mouse buttons (MouseNotify); the double clicks only while they are enabled.
constexpr uint32_t kMsgLButtonDown = 0x00000000;
constexpr uint32_t kMsgLButtonUp = 0x00000001;
constexpr uint32_t kMsgRButtonDown = 0x00000002;
constexpr uint32_t kMsgRButtonUp = 0x00000003;
constexpr uint32_t kMsgLButtonDblClk = 0x00000006;
constexpr uint32_t kMsgRButtonDblClk = 0x00000007;
constexpr uint32_t kMsgMouseMove = 0x01000000;
constexpr uint32_t kMsgMouseWheel = 0x01000003;  // WheelNotify
// Keys (KeyNotify) and Shift/Ctrl (KeyStateNotify, always sent at once).
constexpr uint32_t kMsgKeyUp = 0x03000001;
constexpr uint32_t kMsgKeyDown = 0x03000002;
constexpr uint32_t kMsgKeyStateDown = 0x03000003;
constexpr uint32_t kMsgKeyStateUp = 0x03000004;
// Window messages passed on as they are (WinNotify).
constexpr uint32_t kMsgWindow = 0x06000000;
// WM_COMMAND (WCommandNotify) or the registered "Velmora Message" (ZnMessageNotify).
constexpr uint32_t kMsgCommand = 0x06000001;
constexpr uint32_t kMsgPreCreate = 0x06000002;  // WCreateNotify
constexpr uint32_t kMsgNotify = 0x06000003;     // WNotifyNotify
// Drag and drop onto the window (WDragNotify).
constexpr uint32_t kMsgDragEnter = 0x06000004;
constexpr uint32_t kMsgDragLeave = 0x06000005;
constexpr uint32_t kMsgDragOver = 0x06000006;
constexpr uint32_t kMsgDrop = 0x06000007;
constexpr uint32_t kMsgCopyData = 0x06000009;  // CopyDataNotify: a second instance's hand-over

class MyWinRecord : public RBasic {
public:
    RBasic* sender = nullptr;

protected:
    MyWinRecord() = default;
    explicit MyWinRecord(RBasic* from) : sender(from) {}
};

// The message's parameters are kept at full width: some are pointers.
class WinNotify : public MyWinRecord {
public:
    WinNotify() = default;
    WinNotify(RBasic* from, UINT msg, WPARAM w, LPARAM l) : MyWinRecord(from), message(msg), wParam(w), lParam(l) {}
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class ZnMessageNotify : public MyWinRecord {
public:
    ZnMessageNotify() = default;
    ZnMessageNotify(RBasic* from, WPARAM w, LPARAM l) : MyWinRecord(from), wParam(w), lParam(l) {}
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A callback may change the creation parameters.
class WCreateNotify : public MyWinRecord {
public:
    WCreateNotify() = default;
    WCreateNotify(RBasic* from, CREATESTRUCT* cs) : MyWinRecord(from), create(cs) {}
    CREATESTRUCT* create = nullptr;
};

class WCommandNotify : public MyWinRecord {
public:
    WCommandNotify() = default;
    WCommandNotify(RBasic* from, uint16_t code, uint16_t id, HWND window)
        : MyWinRecord(from), notifyCode(code), commandId(id), control(window)
    {
    }
    uint16_t notifyCode = 0;
    uint16_t commandId = 0;
    HWND control = nullptr;
};

class WNotifyNotify : public MyWinRecord {
public:
    WNotifyNotify() = default;
    WNotifyNotify(RBasic* from, int32_t notifyCode, NMHDR* nm) : MyWinRecord(from), code(notifyCode), header(nm) {}
    int32_t code = 0;
    NMHDR* header = nullptr;
};

class WDragNotify : public MyWinRecord {
public:
    WDragNotify() = default;
    WDragNotify(RBasic* from, COleDataObject* data, uint32_t keys, int32_t effect, int32_t px, int32_t py)
        : MyWinRecord(from), dataObject(data), keyState(keys), dropEffect(effect), x(px), y(py)
    {
    }
    COleDataObject* dataObject = nullptr;
    uint32_t keyState = 0;
    int32_t dropEffect = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Defined for the idle counter; no window message produces it.
class WIdleNotify : public MyWinRecord {
public:
    WIdleNotify() = default;
    int32_t count = 0;
};

class MouseNotify : public MyWinRecord {
public:
    MouseNotify() = default;
    MouseNotify(RBasic* from, int32_t eventWord, int32_t keyFlags, int32_t px, int32_t py)
        : MyWinRecord(from), event(eventWord), keys(static_cast<uint32_t>(keyFlags)), x(px), y(py)
    {
    }
    // The event id as the root display layer delivers it; the window's
    // translator writes 0.
    int32_t event = 0;
    uint32_t keys = 0;     // the message's MK_* flags
    int32_t x = 0;         // client coordinates, or the receiving layer's
    int32_t y = 0;
    PRBasic<RBasic> object;  // empty when made here; for the receivers' use
};

class WheelNotify : public MyWinRecord {
public:
    WheelNotify() = default;
    WheelNotify(RBasic* from, int32_t n) : MyWinRecord(from), notches(n) {}
    int32_t notches = 0;  // whole notches of 120, signed
};

class KeyStateNotify : public MyWinRecord {
public:
    KeyStateNotify() = default;
    KeyStateNotify(RBasic* from, int32_t key) : MyWinRecord(from), virtualKey(key) {}
    int32_t virtualKey = 0;  // VK_SHIFT or VK_CONTROL
};

class KeyNotify : public MyWinRecord {
public:
    KeyNotify() = default;
    KeyNotify(RBasic* from, uint16_t keyCode, uint32_t tick, int32_t key, int32_t data)
        : MyWinRecord(from), code(keyCode), time(tick), virtualKey(key), keyData(data)
    {
    }
    uint16_t code = 0;     // the engine key code; 0 when the key gave none
    uint32_t time = 0;     // GetTickCount() when the message was translated
    int32_t virtualKey = 0;
    int32_t keyData = 0;
};

// `buffer` holds the hand-over's payload after the program code, its NUL
// included; `tag` is the record's dwData. `text` is left empty.
class CopyDataNotify : public MyWinRecord {
public:
    CopyDataNotify() = default;
    explicit CopyDataNotify(RBasic* from) : MyWinRecord(from) {}
    uint32_t tag = 0;
    MemBuffer buffer;
    MString text;
};
