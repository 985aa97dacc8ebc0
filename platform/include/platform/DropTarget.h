// OLE-shaped drag and drop onto a window: a COleDropTarget registered with a
// window receives enter, over, leave and drop calls with a data object that
// carries the dropped files (Windows-form paths). The back-end that sees a
// drop calls deliverFileDrop on the thread that owns the window; tests call
// it as scripted input.
#pragma once

#include <platform/CObject.h>
#include <platform/OleData.h>
#include <platform/WinTypes.h>

#include <string>
#include <vector>

class CWnd;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

class COleDropTarget : public CObject {
public:
    COleDropTarget() = default;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;
    ~COleDropTarget() override;

    // One target per window; false when the window has no handle or already
    // has another target.
    BOOL Register(CWnd* window);
    void Revoke();

    // Points are client coordinates of the window.
    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, POINT point);
    virtual void OnDragLeave(CWnd* window);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, POINT point);

private:
    CWnd* m_window = nullptr;
};

// Starts OLE for the calling thread; the platform needs no start, so it
// always succeeds.
BOOL AfxOleInit();

namespace platform {

// Runs a whole drag onto the window's target at `point`, as a back-end that
// learns of a drag only when it is dropped does: enter, then drop with the
// effect enter answered, or leave when it answered DROPEFFECT_NONE. False when the window has no target or the drop was
// refused.
bool deliverFileDrop(HWND window, std::vector<std::string> files, POINT point, DWORD keyState);

} // namespace platform
