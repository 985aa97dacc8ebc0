// One loaded bitmap per file name, so that a picture used in many places is
// read once. A name whose file is missing or unreadable is cached as an empty
// bitmap and not tried again until clear. Names compare case-sensitively.
// The cache lives from its first use (globalBitmapCache) until the base
// library's shutdown; it belongs to the engine's main thread.
#pragma once

#include <mediacore/RBitmap.h>

#include <corelib/MCString.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>
#include <corelib/ZnIndexSet.h>

class BitmapCache : public RBasic {
public:
    BitmapCache() = default;
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;
    ~BitmapCache() override = default;

    // The cached bitmap, loaded first when the name is new. It is shared: the
    // caller must not change it.
    RBitmap* getElem(const MCString& name);
    // A new copy of the cached bitmap holding one reference for the caller,
    // who releases it.
    RBitmap* getCopy(const MCString& name);
    // Drops every entry and the cache's references.
    void clear();

private:
    StRBasic<ImplZnIndexSetArray> bitmaps;
};

class Singleton_BitmapCache : public Singleton<BitmapCache, Singleton_BitmapCache> {};
extern Singleton_BitmapCache globalBitmapCache;
