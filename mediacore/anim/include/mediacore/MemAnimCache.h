// The process-wide cache of loaded memory animations, one per file name, so
// that a file is read once however many layers show it: getElem hands out the
// cached animation itself, getCopy a new shallow clone of it. A file whose
// load fails is cached empty until clear(). Names are keys of a text-keyed
// set, which compares them with regard to case: two spellings of one file
// name make two entries. Used on the thread that owns the display.
#pragma once

#include <mediacore/MemAnimation.h>

#include <corelib/MCString.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>
#include <corelib/ZnIndexSet.h>

class MemAnimCache : public RBasic {
public:
    MemAnimCache() = default;
    ~MemAnimCache() override = default;

    // Shared by every caller; the cache keeps its reference.
    MemAnimation* getElem(const MCString& name);
    // A new clone that nothing else holds; the caller takes the first
    // reference.
    MemAnimation* getCopy(const MCString& name);
    void clear() { entries.clearAll(); }

private:
    ImplZnIndexSetArray entries;
};

class Singleton_MemAnimCache : public Singleton<MemAnimCache, Singleton_MemAnimCache> {};
extern Singleton_MemAnimCache globalMemAnimationCache;
