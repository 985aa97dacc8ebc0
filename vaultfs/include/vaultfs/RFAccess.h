// The drive monitor: which drives the machine has and which of them carry a
// medium key file "cd.key", so that paths naming a medium key find the disc
// (or the game's data folder standing in for one) that holds it. The host
// creates one on the heap, holds it in globalFileAccess and calls shutdown
// before it lets the holder go.
//
// With scanning on, a background thread rescans every 10 seconds of the
// platform clock, or at once when the rescan event is set. Each scan builds
// two new lists and swaps them in under the monitor's lock; readers hold
// lock() while they look at getDrives()/getKeyDrives(). The thread holds a
// reference to the monitor while it runs, so a monitor whose thread did not
// end in time is never destroyed under it.
//
// "cd.key" is outside data: a file of more than kMaxKeyFileBytes is no key
// file. Each line is a medium key, ':' and a value; blanks and tabs around
// both and a carriage return at the line's end are dropped, and lines without
// ':' or with an empty key are skipped.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/RDList.h>
#include <corelib/ZnArray.h>

#include <platform/CriticalSection.h>
#include <platform/WinTypes.h>

#include <cstdint>

// One drive, or one key of a drive's key file.
class Mydrives : public RDListElem {
public:
    bool set(MCString const& root, uint32_t type, MCString const& name, MCString const& value);

    MString root;       // the drive root, ending in a backslash
    uint32_t type = 0;  // the Windows drive type
    MString name;       // the medium key
    MString value;
};

class AllDrives : public RBasic {
public:
    int32_t getCount() { return drives.getSize(); }
    Mydrives* getDrive(int32_t index) { return drives.getElemAt(index); }
    // The first key entry for the medium key `key`: its name or its value
    // equals the key without regard to case. Key files name a medium either
    // way ("name:value" is read both as the key paths use and as the value
    // compared with keys), so both are accepted.
    Mydrives* findMedium(MCString const& key);

    ZnArray<Mydrives> drives;
};

class RFAccess : public RBasic {
public:
    static constexpr int32_t kMaxKeyFileBytes = 64 * 1024;
    static constexpr DWORD kRescanIntervalMs = 10000;
    // How long shutdown waits for the thread to end.
    static constexpr DWORD kShutdownWaitMs = 5000;

    // The first two arguments configure nothing. With `scanDrives` the
    // drives are scanned once at once and the monitor thread is started.
    explicit RFAccess(int32_t unused = 0, bool unusedFlag = true, bool scanDrives = true);
    ~RFAccess() override;
    RFAccess(RFAccess const&) = delete;
    RFAccess& operator=(RFAccess const&) = delete;

    int lock();
    int unlock();
    // The current lists (never null; not copies): read them under lock().
    AllDrives* getKeyDrives() { return keyDrives; }
    AllDrives* getDrives() { return drives; }

    // The folder whose key file every scan reads beside the drives', as if it
    // were one more drive (the file manager's medium folder: the installed
    // game data). Empty for none.
    void setMediumFolder(MCString const& folder);

    // One full scan, then the new lists replace the old ones. True.
    bool updateDrives();
    // The constructor's first scan: the same scan as updateDrives.
    bool miniUpdateDrives();
    // Asks the thread to scan now instead of at the end of its interval.
    void rescan();
    // Whether a present drive's key file names the medium key `key`
    // (AllDrives::findMedium).
    bool isCdAvailable(MCString const& key);

    // Asks the thread to stop and waits up to kShutdownWaitMs of the platform
    // clock for it to end. False when it did not end in that time: it then
    // goes on until it sees the stop, keeping the monitor alive. True also
    // when no thread runs. Never call it from the monitor thread.
    bool shutdown();

    // The text of "cd.key" at `root`, read as a disk file in mode 1; empty
    // when it is missing, unreadable or larger than kMaxKeyFileBytes.
    static MTempString readKeyFile(MCString const& root);
    // Adds one entry (root, type, key, value) to `into` for each key line of
    // a key file's text.
    static void addKeyLines(MCString const& text, MCString const& root, uint32_t type, AllDrives& into);

private:
    static void readKeys(MCString const& root, uint32_t type, AllDrives& into);
    static UINT monitorThread(LPVOID monitor);
    void runMonitor();

    CCriticalSection section;
    PRBasic<AllDrives> drives;
    PRBasic<AllDrives> keyDrives;
    MString mediumFolder;
    HANDLE stopEvent = nullptr;
    HANDLE rescanEvent = nullptr;
    HANDLE finishedEvent = nullptr;
    bool threadStarted = false;
    bool scanDrives;
};

// The process's drive monitor, empty until the host stores one.
extern PRBasic<RFAccess> globalFileAccess;
