// Live-object counters: named counts (typically one per class, counted up in
// constructors and down in destructors) that a "Debug count" list view can
// show, one row per name in order of first use.
//
// Every operation takes the object's lock, so counts may change on any
// thread. The window belongs to the thread that called createWin: there the
// window operations act at once; from another thread they are posted to it
// (destroyWin as WM_CLOSE), so no thread waits under the lock for the owner,
// which may itself be waiting for the lock. A window closed by the user is
// noticed through its handle, so later counts skip it and createWin makes a
// new one; its object is freed by the next createWin or the destructor.
#pragma once

#include <corelib/RBasic.h>
#include <corelib/Singleton.h>
#include <corelib/ZnArray.h>
#include <corelib/ZnLockedClass.h>

#include <platform/WinTypes.h>

#include <cstdint>
#include <string>

class CWnd;
class DebugCountWindow;

class DebugCountEntry : public RBasic {
public:
    explicit DebugCountEntry(const char* entryName) : name(entryName) {}

    std::string name;  // a copy: the entry never depends on the caller's text
    int32_t count = 0;
};

class DebugCount : public RBasic {
public:
    DebugCount() = default;
    ~DebugCount() override;

    // Counts `name` (case-sensitive) up or down by one, creating its entry at
    // 0 on first use; the count wraps around at the 32-bit limits. A null
    // name is ignored.
    void countUp(const char* name);
    void countDown(const char* name);

    // Creates the list view (columns "Item" and "Count", a row per entry)
    // unless one exists; `parent` may be null.
    void createWin(CWnd* parent);
    void destroyWin();
    // Switches the window's redrawing on or off.
    void setUpdate(bool update);
    // Makes the window repaint.
    void updateWin();

    // The list view's window while it exists, else nullptr.
    HWND getWinHandle();

private:
    void count(const char* name, int32_t step);
    // The window's handle while it exists, else nullptr. Under the lock.
    HWND liveWindow() const;
    bool ownsWindow() const;
    // Writes the row of entry `index`: the name, and the count as "%d".
    void writeRow(HWND window, int32_t index, DebugCountEntry* entry, bool insert);
    // Destroys the window (or asks its thread to) and drops the object.
    void dropWindow();

    ZnLockedClass lock;
    ZnArray<DebugCountEntry> counters;
    DebugCountWindow* window = nullptr;
    HWND windowHandle = nullptr;  // the handle `window` got; stale once it is closed
};

class Singleton_DebugCount : public Singleton<DebugCount, Singleton_DebugCount> {};

extern Singleton_DebugCount globalDebugCount;
