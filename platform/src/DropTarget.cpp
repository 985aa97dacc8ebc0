/*
 * Delivers dropped files to the target registered for a window, by way of one process-wide table
 * from window to target. Register and Revoke keep that table and m_window in step; deliverFileDrop
 * looks the target up and runs OnDragEnter, then either OnDrop or OnDragLeave. The base handlers
 * refuse, so a class that wants files has to override both OnDragEnter and OnDrop.
 */
#include <platform/CWnd.h>
#include <platform/DropTarget.h>

#include <mutex>
#include <unordered_map>

namespace {

// The registered targets by window. A target is called only on the thread
// that owns its window, so the lock guards the table alone.
struct TargetTable {
    std::mutex mutex;
    std::unordered_map<HWND, COleDropTarget*> targets;
};

TargetTable& targetTable()
{
    static TargetTable table;
    return table;
}

COleDropTarget* targetOf(HWND window)
{
    TargetTable& table = targetTable();
    std::lock_guard lock(table.mutex);
    auto found = table.targets.find(window);
    return found == table.targets.end() ? nullptr : found->second;
}

} // namespace

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* window)
{
    // A target serves one window at a time: a further Register fails until Revoke has cleared
    // m_window.
    if (!window || !window->GetSafeHwnd() || m_window)
        return FALSE;
    TargetTable& table = targetTable();
    std::lock_guard lock(table.mutex);
    // emplace leaves an existing entry alone, so a window keeps its first target and the
    // newcomer's m_window stays null.
    if (!table.targets.emplace(window->GetSafeHwnd(), this).second)
        return FALSE;
    m_window = window;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_window)
        return;
    TargetTable& table = targetTable();
    std::lock_guard lock(table.mutex);
    // The search goes by target, so removal does not depend on m_window still having its handle.
    for (auto it = table.targets.begin(); it != table.targets.end(); ++it) {
        if (it->second == this) {
            table.targets.erase(it);
            break;
        }
    }
    m_window = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, POINT)
{
    return FALSE;
}

BOOL AfxOleInit()
{
    return TRUE;
}

namespace platform {

bool deliverFileDrop(HWND window, std::vector<std::string> files, POINT point, DWORD keyState)
{
    // targetOf has released the table's lock on return, so a handler may call Register or Revoke
    // without deadlocking.
    COleDropTarget* target = targetOf(window);
    if (!target)
        return false;
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    COleDataObject data(std::move(files));
    DROPEFFECT effect = target->OnDragEnter(wnd, &data, keyState, point);
    if (effect == DROPEFFECT_NONE) {
        target->OnDragLeave(wnd);
        return false;
    }
    return target->OnDrop(wnd, &data, effect, point) != FALSE;
}

} // namespace platform
