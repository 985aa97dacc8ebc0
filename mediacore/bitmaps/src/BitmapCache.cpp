/*
 * Loads bitmaps by name on first request and shares them afterwards; the cache keeps its own
 * reference to each, while a copy is handed out separately.
 */
#include <mediacore/BitmapCache.h>

Singleton_BitmapCache globalBitmapCache;

RBitmap* BitmapCache::getElem(const MCString& name)
{
    // Only bitmaps are filed here.
    if (RBasic* cached = bitmaps.int_getElem(name))
        return static_cast<RBitmap*>(cached);
    PRBasic<RBitmap> loaded(new RBitmap);
    loaded->loadImage(name);
    bitmaps.addElem(name, loaded);
    return loaded;
}

RBitmap* BitmapCache::getCopy(const MCString& name)
{
    auto* copy = new RBitmap(*getElem(name));
    // This reference belongs to the caller, who has to release it.
    copy->addRef();
    return copy;
}

void BitmapCache::clear() { bitmaps.clearAll(); }
