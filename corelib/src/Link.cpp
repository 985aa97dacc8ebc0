#include <corelib/Link.h>

Linkable::~Linkable()
{
    removeAllLinks();
}

void Linkable::removeAllLinks()
{
    // The array is taken out first, so links that are cut re-entrantly while
    // this runs find no entry here and leave the accounting to this loop.
    while (m_links.count() > 0) {
        decltype(m_links) links(std::move(m_links));
        for (int32_t i = 0; i < links.count(); ++i) {
            Link* link = links[i];
            if (link->m_endA == this)
                link->m_endA = nullptr;
            else if (link->m_endB == this)
                link->m_endB = nullptr;
            link->removeLink();
            link->release();
        }
    }
}

void Linkable::addLink(Link* link)
{
    link->addRef();
    m_links.append(link);
}

void Linkable::dropLink(Link* link)
{
    const int32_t index = m_links.find(link);
    if (index < 0)
        return;
    m_links.removeAtUnordered(index);
    link->release();
}

Link::~Link()
{
    removeLink();
}

void Link::setLink(Linkable* a, Linkable* b)
{
    PRBasic<Link> self(this);
    removeLink();
    m_endA = a;
    m_endB = b;
    a->addLink(this);
    b->addLink(this);
}

void Link::removeLink()
{
    // Both ends are read before the first drop, which may already delete
    // this link when the other end holds no reference of its own.
    Linkable* a = m_endA;
    Linkable* b = m_endB;
    m_endA = nullptr;
    m_endB = nullptr;
    if (a)
        a->dropLink(this);
    if (b)
        b->dropLink(this);
}
