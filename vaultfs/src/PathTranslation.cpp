#include <vaultfs/PathTranslation.h>

#include <vaultfs/RDiskFile.h>
#include <vaultfs/RFAccess.h>

#include "PathText.h"

#include <platform/Clock.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

constexpr MCharset kTrimmed(" \t\r");
constexpr DWORD kMediumPollMs = 50;

MCString trimmed(MCString text)
{
    text.removeHead(kTrimmed);
    text.removeTail(kTrimmed);
    return text;
}

// folder followed by rest, with one backslash where both bring one.
MString joined(MCString const& folder, MCString const& rest)
{
    MString result(folder);
    if (folder.getChr(folder.strLen() - 1) == '\\' && rest.getChr(0) == '\\')
        result += pathtext::tail(rest, 1);
    else
        result += rest;
    return result;
}

// Holds the drive monitor's lock while it exists; the lists it guards are
// read through monitor().
class MonitorLock {
public:
    MonitorLock() : held(globalFileAccess)
    {
        if (held)
            held->lock();
    }
    ~MonitorLock()
    {
        if (held)
            held->unlock();
    }
    MonitorLock(MonitorLock const&) = delete;
    MonitorLock& operator=(MonitorLock const&) = delete;

    // The key-drive list's entry for the medium key, or null.
    Mydrives* findMedium(MCString const& key) const { return held ? held->getKeyDrives()->findMedium(key) : nullptr; }

private:
    PRBasic<RFAccess> held;
};

} // namespace

void UpdateTable::parse(MCString const& text)
{
    entries.clear();
    MCNString lines(text);
    while (!lines.isEol()) {
        MCNString line(lines.readLine());
        if (line.getChr(0) == '/' && line.getChr(1) == '/')
            continue;
        MCString key = trimmed(line.readUntil('='));
        if (line.isEol() || key.strLen() == 0)
            continue;
        entries.push_back(Entry{MString(key), MString(trimmed(pathtext::tail(line, line.getCursor() + 1)))});
    }
    // A stable sort keeps repeated keys in file order, so the last of each
    // run is the line that counts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](Entry const& a, Entry const& b) { return pathtext::compare(a.key, b.key) < 0; });
    auto kept = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it + 1 != entries.end() && pathtext::equal(it->key, (it + 1)->key))
            continue;
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    entries.erase(kept, entries.end());
}

UpdateTable::Entry const* UpdateTable::longestPrefix(MCString const& path) const
{
    // The greatest key not after the path's first `limit` characters either
    // begins the path or shares a shorter start with it; every key that
    // begins the path within that start sorts before it, so the search is
    // repeated on the shared start, which shrinks each time.
    int32_t limit = path.strLen();
    for (;;) {
        MCString head(path.getStartAdr(), limit);
        auto after = std::upper_bound(entries.begin(), entries.end(), head, [](MCString const& h, Entry const& entry) {
            return pathtext::compare(h, entry.key) < 0;
        });
        if (after == entries.begin())
            return nullptr;
        Entry const& candidate = *(after - 1);
        if (pathtext::startsWith(head, candidate.key))
            return &candidate;
        limit = pathtext::commonLength(head, candidate.key);
    }
}

MString UpdateTable::translate(MCString const& path) const
{
    Entry const* entry = longestPrefix(path);
    if (!entry)
        return MString(path);
    MString result(entry->value);
    result += pathtext::tail(path, entry->key.strLen());
    return result;
}

PathTranslation::PathTranslation(char const* save, char const* medium, char const* program, CBProducer* requests)
    : mediumRequests(requests), saveFolder(save), programFolder(program), mediumFolder(medium)
{
}

void PathTranslation::setUpdatePath(MCString const& folder)
{
    updateTable.clear();
    updateFolder = folder;
    if (updateFolder.getChr(updateFolder.strLen() - 1) != '\\')
        updateFolder += '\\';
    updateFile = updateFolder;
    updateFile += "Changes.dat";

    RDiskFile file;
    MString text;
    if (!file.open(updateFile, RDiskFile::kModeRead))
        return;
    int32_t length = file.getLength();
    if (length > UpdateTable::kMaxFileBytes) {
        WMSG("(PathTranslation::setUpdatePath) %s holds %d bytes, more than %d: not read\n", updateFile.getStr(),
             int(length), int(UpdateTable::kMaxFileBytes));
        return;
    }
    if (length <= 0 || !text.readFromFile(&file))
        return;
    updateTable.parse(MCString(text.getStr(), text.strLen()));
}

bool PathTranslation::addAlias(MCString const& alias, MCString const& target)
{
    PRBasic<AliasRecord> record(new AliasRecord(alias, target));
    aliases.addTail(record);
    return true;
}

bool PathTranslation::removeAlias(MCString const& alias)
{
    for (int32_t i = aliases.getSize() - 1; i >= 0; --i)
        if (AliasRecord* record = aliases.getElemAt(i); record && pathtext::equal(record->alias, alias))
            aliases.removeElemAt(i);
    return true;
}

bool PathTranslation::removeAllAlias()
{
    aliases.clearAll();
    return true;
}

AliasRecord* PathTranslation::chooseAlias(MCString const& path, bool wholeName)
{
    MonitorLock monitor;
    AliasRecord* fallback = nullptr;
    for (int32_t i = 0; i < aliases.getSize(); ++i) {
        AliasRecord* record = aliases.getElemAt(i);
        if (!record || !pathtext::startsWith(path, record->alias))
            continue;
        int32_t end = record->alias.strLen();
        if (end < path.strLen() && (wholeName || path.getChr(end) != '\\'))
            continue;
        if (monitor.findMedium(getCDkey(record->target)))
            return record;
        if (!fallback)
            fallback = record;
    }
    return fallback;
}

MString PathTranslation::getAlias(MCString const& alias)
{
    AliasRecord* record = chooseAlias(alias, true);
    return record ? record->target : MString("\xA7noentry\xA7");
}

MString PathTranslation::getCDkey(MCString const& path)
{
    MCNString text(path);
    return MString(text.readUntil(':'));
}

MString PathTranslation::translatealias(MString path)
{
    MString updated = updateTable.translate(path);
    AliasRecord* record = chooseAlias(updated, false);
    if (!record)
        return updated;
    MString result(record->target);
    result += pathtext::tail(updated, record->alias.strLen());
    return result;
}

MString PathTranslation::mediumRoot(MCString const& key)
{
    MonitorLock monitor;
    Mydrives* drive = monitor.findMedium(key);
    return drive ? drive->root : MString();
}

MString PathTranslation::waitForMedium(MCString const& key)
{
    if (!mediumRequests)
        return MString();
    int32_t result = 0;
    if (!mediumRequests->sendCallback(result, kMsgMediumRequest, new MediumRequest(key)) || result == -1)
        return MString();
    for (;;) {
        Sleep(kMediumPollMs);
        result = 0;
        if (!mediumRequests->sendCallback(result, kMsgMediumWaiting, new MediumRequest(key)) || result == -1)
            return MString();
        MString root = mediumRoot(key);
        if (root.strLen() > 0) {
            result = 0;
            mediumRequests->sendCallback(result, kMsgMediumFound, new MediumRequest(key));
            return root;
        }
    }
}

MString PathTranslation::translatecdkey(MString path)
{
    int32_t colon = path.findFirstChr(':');
    if (colon < 2)
        return path;
    MCString key(path.getStr(), colon);
    MCString rest = pathtext::tail(path, colon + 1);

    if (pathtext::equal(key, "LOCAL")) {
        MString local(programFolder);
        local += "local\\";
        return joined(local, rest);
    }
    if (pathtext::equal(key, "SAVE"))
        return joined(saveFolder, rest);
    if (pathtext::equal(key, mediumFolder))
        return joined(mediumFolder, rest);
    if (pathtext::equal(key, "PROG"))
        return joined(programFolder, rest);

    MString root = mediumRoot(key);
    if (root.strLen() == 0)
        root = waitForMedium(key);
    if (root.strLen() == 0)
        return MString();
    if (pathtext::equal(rest, "\\"))
        return root;
    return joined(root, rest);
}
