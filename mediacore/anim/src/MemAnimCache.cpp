/*
 * Keeps one loaded animation per name and hands out either that shared entry or a shallow clone
 * with its own object list, so repeated requests need no second load.
 */
#include <mediacore/MemAnimCache.h>

Singleton_MemAnimCache globalMemAnimationCache;

MemAnimation* MemAnimCache::getElem(const MCString& name)
{
    if (auto* cached = static_cast<MemAnimation*>(entries.int_getElem(name)))
        return cached;
    PRBasic<MemAnimation> animation = new MemAnimation;
    animation->loadAnimation(name);
    entries.addElem(name, animation);
    return animation;
}

MemAnimation* MemAnimCache::getCopy(const MCString& name)
{
    MemAnimation* source = getElem(name);
    PRBasic<MemAnimation> copy = new MemAnimation;
    copy->shallowClone(source);
    return copy.handOut();
}
