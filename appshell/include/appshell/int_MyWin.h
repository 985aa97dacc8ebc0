// The main window's event translator: the host's window class hands every
// message to OnWndMsg, which turns it into an engine event on `producer`
// (records and ids in MyWinNotify.h); the display and the application object
// attach their callbacks there. Input events are posted to the next idle
// step unless immediate mode is on; the others are sent at once. Drag and
// drop onto the window becomes events too once enabled.
//
// Owned through PRBasic by MyApp; used on the thread that owns the window.
#pragma once

#include <appshell/MyWinNotify.h>

#include <corelib/CBProducer.h>
#include <corelib/MString.h>

#include <platform/DropTarget.h>
#include <platform/Messages.h>

#include <memory>

class CWnd;
class int_MyWin;

class int_MyWinDropTarget : public COleDropTarget {
public:
    explicit int_MyWinDropTarget(int_MyWin* owner) : myWin(owner) {}

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, POINT point) override;
    void OnDragLeave(CWnd* window) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, POINT point) override;

private:
    int_MyWin* myWin;
};

class int_MyWin : public RBasic {
public:
    explicit int_MyWin(CWnd* window);
    ~int_MyWin() override;

    void enableImmediate(bool on) { immediate = on; }
    void enableDoubleClick(bool on) { doubleClicks = on; }
    // Registers the drop target with the window or revokes it.
    void enableDrop(bool on);

    // Sends kMsgPreCreate at once and answers the producer's answer.
    bool PreCreateWindow(CREATESTRUCT& cs);
    // Translates one message; true when the host must treat it as handled.
    // `result` may be null.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    CWnd* getWindow() const { return window; }
    UINT getZnMessage() const { return znMessage; }

    CBProducer producer;

private:
    friend class int_MyWinDropTarget;

    // Each delivery first clears the result cell; `deliver` posts unless
    // `sendNow` or immediate mode, and answers false after posting.
    bool send(int32_t& result, uint32_t event, RBasic* record);
    bool deliver(int32_t& result, uint32_t event, RBasic* record, bool sendNow = false);

    bool onMouse(int32_t& result, uint32_t event, WPARAM wParam, LPARAM lParam);
    bool onDoubleClick(int32_t& result, uint32_t doubleEvent, uint32_t singleEvent, WPARAM wParam, LPARAM lParam);
    bool onWheel(int32_t& result, WPARAM wParam);
    bool onKeyDown(int32_t& result, UINT virtualKey, LPARAM keyData);
    bool onKeyUp(int32_t& result, UINT virtualKey, LPARAM keyData);
    bool onCopyData(int32_t& result, LPARAM lParam);
    // The character typed as Alt + keypad digits, as a press and a release.
    bool deliverAltCharacter(int32_t& result);
    bool deliverKey(int32_t& result, uint32_t event, uint16_t code, UINT virtualKey, LPARAM keyData);

    CWnd* window;
    bool immediate = false;
    bool dropEnabled = false;
    bool doubleClicks = true;
    std::unique_ptr<int_MyWinDropTarget> dropTarget;
    int32_t wheelAccumulator = 0;
    MString altDigits;
    UINT znMessage;  // the registered "Velmora Message"
};
