// Two-ended links between objects. A Linkable is the part of an object that
// keeps the links attached to it; a Link joins two Linkables and is cut at
// both ends when either end is destroyed. Callbacks are links between a
// producer's callback list and the callback's owner, so they vanish with
// either side. Links belong to the thread that owns both ends.
#pragma once

#include <corelib/PointerArray.h>
#include <corelib/RBasic.h>

class Link;

class Linkable {
public:
    Linkable() = default;
    Linkable(const Linkable&) = delete;
    Linkable& operator=(const Linkable&) = delete;
    virtual ~Linkable();

    // Cuts every attached link at both ends and frees the array.
    void removeAllLinks();

    int32_t getLinkCount() const { return m_links.count(); }
    int32_t getLinkCapacity() const { return m_links.capacity(); }

private:
    friend class Link;

    // Each entry holds one reference on its link.
    void addLink(Link* link);
    // Releases the first entry equal to `link`; the last entry takes its place.
    void dropLink(Link* link);

    PointerArray<Link, RoundedSteps<16, 128>> m_links;
};

class Link : public RBasic {
public:
    Link() = default;
    ~Link() override;

    // Joins `a` and `b` (both non-null), cutting any former connection first.
    // Each end takes a reference, so a link nobody else holds has count 2.
    void setLink(Linkable* a, Linkable* b);
    // Detaches both ends; each drop releases one reference, so a link nobody
    // else holds is deleted by the second.
    void removeLink();

    Linkable* getEndA() const { return m_endA; }
    Linkable* getEndB() const { return m_endB; }

private:
    friend class Linkable;

    Linkable* m_endA = nullptr;
    Linkable* m_endB = nullptr;
};
