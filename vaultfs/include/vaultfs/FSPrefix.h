// The process-wide file-name prefix. While it is set, disk files opened for
// reading or updating first try the name with the prefix before its
// file-name part ("Data\pic.myp" with "de_" tries "Data\de_pic.myp"), so a
// localised or patched copy can lie beside the original.
//
// Reached through globalFSPrefix, created on first use and released by the
// shutdown registry. setPrefix runs on the caller's thread: it flushes the
// file manager's caches (FileManagerHooks.h) and announces the change
// synchronously on `producer`. The prefix is stored under a lock and disk
// files read it with getPrefix, so a file opened on a worker thread (a
// clone for a background reader) never sees a half-changed text.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/MString.h>
#include <corelib/Singleton.h>

#include <cstdint>
#include <mutex>

// The event id of a prefix change; its parameter is an FSPrefixNotify.
constexpr uint32_t kMsgPrefixChanged = 0x40102405;

class FSPrefix : public RBasic {
public:
    // A prefix equal to the current one without regard to case changes
    // nothing; any other is stored, the file manager flushed and the change
    // sent to the callbacks.
    void setPrefix(MCString const& newPrefix);
    // A copy of the current prefix, taken under the lock.
    MString getPrefix() const;

    CBProducer producer;
    MString prefix;

private:
    mutable std::mutex lock;
};

class FSPrefixNotify : public RBasic {
public:
    FSPrefixNotify(FSPrefix* sender, MCString const& prefix) : sender(sender), prefix(prefix) {}

    FSPrefix* sender;
    MString prefix;
};

class Singleton_FSPrefix : public Singleton<FSPrefix, Singleton_FSPrefix> {};

extern Singleton_FSPrefix globalFSPrefix;
