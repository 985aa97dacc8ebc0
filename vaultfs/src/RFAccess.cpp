#include <vaultfs/RFAccess.h>

#include <vaultfs/RDiskFile.h>

#include <corelib/MCharset.h>

#include <platform/Drives.h>
#include <platform/Event.h>
#include <platform/Handle.h>
#include <platform/Thread.h>

#include <cstring>
#include <mutex>
#include <vector>

PRBasic<RFAccess> globalFileAccess;

namespace {

// Blanks around keys and values, and the carriage return of CRLF lines.
constexpr MCharset kTrimmed(" \t\r");

// A copy of the view with the trimmed characters cut off both ends.
MCString trimmed(MCString text)
{
    text.removeHead(kTrimmed);
    text.removeTail(kTrimmed);
    return text;
}

} // namespace

bool Mydrives::set(MCString const& newRoot, uint32_t newType, MCString const& newName, MCString const& newValue)
{
    root = newRoot;
    type = newType;
    name = newName;
    value = newValue;
    return true;
}

Mydrives* AllDrives::findMedium(MCString const& key)
{
    for (int32_t i = 0; i < drives.getSize(); ++i)
        if (Mydrives* drive = drives.getElemAt(i);
            drive && (strcmpci(drive->name, MCNString(key)) == 0 || strcmpci(drive->value, MCNString(key)) == 0))
            return drive;
    return nullptr;
}

RFAccess::RFAccess(int32_t, bool, bool scan)
    : drives(new AllDrives), keyDrives(new AllDrives), scanDrives(scan)
{
    stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    rescanEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    finishedEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (!scanDrives)
        return;
    miniUpdateDrives();
    // The thread's reference is taken here, before it runs, and dropped by
    // the thread as its last act.
    addRef();
    if (AfxBeginThread(&RFAccess::monitorThread, this))
        threadStarted = true;
    else
        setRefCount(refCount() - 1);
}

RFAccess::~RFAccess()
{
    CloseHandle(stopEvent);
    CloseHandle(rescanEvent);
    CloseHandle(finishedEvent);
}

int RFAccess::lock()
{
    section.Lock();
    return 1;
}

int RFAccess::unlock()
{
    section.Unlock();
    return 1;
}

void RFAccess::setMediumFolder(MCString const& folder)
{
    std::lock_guard guard(section);
    mediumFolder = folder;
}

MTempString RFAccess::readKeyFile(MCString const& root)
{
    MString path(root);
    path += "cd.key";
    RDiskFile file;
    MString text;
    if (!file.open(path, RDiskFile::kModeRead))
        return MTempString();
    int32_t length = file.getLength();
    if (length <= 0 || length > kMaxKeyFileBytes || !text.readFromFile(&file))
        return MTempString();
    return MTempString(text);
}

void RFAccess::addKeyLines(MCString const& text, MCString const& root, uint32_t type, AllDrives& into)
{
    MCNString lines(text);
    while (!lines.isEol()) {
        MCNString line(lines.readLine());
        MCString key = trimmed(line.readUntil(':'));
        if (line.isEol() || key.strLen() == 0)
            continue;
        line.cursorForward();
        MCString value = trimmed(MCString(line.getStartAdr() + line.getCursor(), line.strLen() - line.getCursor()));
        PRBasic<Mydrives> entry(new Mydrives);
        entry->set(root, type, key, value);
        into.drives.addElem(entry);
    }
}

void RFAccess::readKeys(MCString const& root, uint32_t type, AllDrives& into)
{
    MString text(readKeyFile(root));
    addKeyLines(MCString(text.getStr(), text.strLen()), root, type, into);
}

bool RFAccess::updateDrives()
{
    PRBasic<AllDrives> newDrives(new AllDrives);
    PRBasic<AllDrives> newKeyDrives(new AllDrives);

    std::vector<char> roots(GetLogicalDriveStrings(0, nullptr) + 1);
    DWORD written = GetLogicalDriveStrings(static_cast<DWORD>(roots.size()), roots.data());
    if (written >= roots.size())
        written = 0; // a drive was added between the two calls: no drives this time
    for (char const* root = roots.data(); root < roots.data() + written && *root; root += std::strlen(root) + 1) {
        UINT type = GetDriveType(root);
        // Removable drives are floppies: reading them would spin them up.
        if (type == DRIVE_REMOVABLE)
            continue;
        PRBasic<Mydrives> drive(new Mydrives);
        drive->set(root, type, MCString(), MCString());
        newDrives->drives.addElem(drive);
        readKeys(root, type, *newKeyDrives);
    }

    MString folder;
    {
        std::lock_guard guard(section);
        folder = mediumFolder;
    }
    if (folder.strLen() > 0) {
        MString driveRoot;
        driveRoot.setN(folder, 3);
        readKeys(folder, GetDriveType(driveRoot), *newKeyDrives);
    }

    std::lock_guard guard(section);
    drives = newDrives;
    keyDrives = newKeyDrives;
    return true;
}

bool RFAccess::miniUpdateDrives() { return updateDrives(); }

void RFAccess::rescan() { SetEvent(rescanEvent); }

bool RFAccess::isCdAvailable(MCString const& key)
{
    std::lock_guard guard(section);
    return keyDrives->findMedium(key) != nullptr;
}

bool RFAccess::shutdown()
{
    SetEvent(stopEvent);
    if (!threadStarted)
        return true;
    return WaitForSingleObject(finishedEvent, kShutdownWaitMs) == WAIT_OBJECT_0;
}

UINT RFAccess::monitorThread(LPVOID monitor)
{
    static_cast<RFAccess*>(monitor)->runMonitor();
    return 0;
}

void RFAccess::runMonitor()
{
    HANDLE const wakers[] = {stopEvent, rescanEvent};
    do
        updateDrives();
    while (WaitForMultipleObjects(2, wakers, FALSE, kRescanIntervalMs) != WAIT_OBJECT_0);
    SetEvent(finishedEvent);
    release();
}
