/*
 * Manages the tree of folders and clips: folders hold elements in a chosen order, clips hold the
 * frames of the objects they animate. Insertions set the parent of an element as well as its
 * place, and getPath later follows those parents upwards. Searches look only at a folder's direct
 * children, so a nested path takes one call per folder.
 */
#include <mediacore/AnimList.h>

#include "ListInsert.h"

#include <vector>

MString AnimListElem::getPath() const
{
    std::vector<const AnimListElem*> folders;
    // The topmost folder has no parent and is left out: a clip in folder b of folder a under the
    // root gives "a/b/", one directly under the root gives an empty path.
    for (const AnimListElem* p = parent; p && p->parent; p = p->parent)
        folders.push_back(p);
    MString path;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        path += (*it)->name;
        path += '/';
    }
    return path;
}

AnimListList::~AnimListList()
{
    children.removeAll();
}

void AnimListList::addAnim(AnimListElem* node)
{
    node->setParent(this);
    anim_detail::insertAt(children, node, static_cast<size_t>(-1));
}

void AnimListList::addAnimHead(AnimListElem* node)
{
    node->setParent(this);
    anim_detail::insertAt(children, node, 0);
}

void AnimListList::addAnimAfter(AnimListElem* node, AnimListElem* after)
{
    // An anchor that is missing, or is the node itself, gives -1, and the node then goes to the
    // end as in addAnim. An anchor at 2 gives place 3.
    const int64_t at = after == node ? -1 : anim_detail::indexOf(children, after);
    node->setParent(this);
    anim_detail::insertAt(children, node, at < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(at) + 1);
}

void AnimListList::addAnimBefore(AnimListElem* node, AnimListElem* before)
{
    // Falls back to the head, where addAnimAfter falls back to the end.
    const int64_t at = before == node ? -1 : anim_detail::indexOf(children, before);
    node->setParent(this);
    anim_detail::insertAt(children, node, at < 0 ? 0 : static_cast<size_t>(at));
}

// The look-ups change nothing, so they walk without taking references.
AnimListList* AnimListList::findPath(const MCString& name)
{
    for (AnimListElem* e = children.getFirst(); e; e = anim_detail::nextOf(e))
        if (e->getCID() == AnimListList::kCID && equalsci(e->getName(), name))
            return static_cast<AnimListList*>(e);
    return nullptr;
}

AnimListAnim* AnimListList::findAnim(const MCString& start, const MCString& name, const MCString& end)
{
    ClipQuery query{start, name, end};
    findAnims(std::span<ClipQuery>(&query, 1));
    return query.found;
}

void AnimListList::findAnims(std::span<ClipQuery> queries)
{
    size_t open = queries.size();
    for (ClipQuery& q : queries)
        q.found = nullptr;
    // One pass serves all queries and ends once each has its clip; the first match in list order
    // wins.
    for (AnimListElem* e = children.getFirst(); e && open > 0; e = anim_detail::nextOf(e)) {
        if (e->getCID() != AnimListAnim::kCID)
            continue;
        auto* clip = static_cast<AnimListAnim*>(e);
        const MCString name(clip->getName());
        for (ClipQuery& q : queries)
            if (!q.found && equalsci(name, q.name) && equalsci(MCString(clip->getStartState()), q.start) &&
                equalsci(MCString(clip->getEndState()), q.end)) {
                q.found = clip;
                --open;
            }
    }
}

ZnArray<RMString>* AnimListList::getAnimNameList()
{
    auto* names = new ZnArray<RMString>;
    RDListIterator<AnimListElem> cursor(&children);
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        if (e->getCID() != AnimListAnim::kCID)
            continue;
        auto* name = new RMString;
        name->str = e->getName();
        names->addElem(name);
    }
    return names;
}

AnimListAnim::~AnimListAnim()
{
    // Empties the tables first, while the list still reaches them.
    setAnzFrames(0);
    objectFrames.removeAll();
}

void AnimListAnim::setAnzFrames(int32_t frames)
{
    frameCount = frames;
    RDListIterator<AnimObjectFrames> cursor(&objectFrames);
    for (AnimObjectFrames* f = cursor.goFirst(); f; f = cursor.goNext())
        f->setAnzFC(frames, f->getAnzChannels());
}

// Puts the entry in order of object id and replaces one with the same id; Animation::addBuild
// relies on these positions. With ids 1, 3, 5, an entry for 4 goes to index 2, while one for 3
// takes the place of the old one.
void AnimListAnim::setObjectFrames(AnimObjectFrames* frames)
{
    PRBasic<AnimObjectFrames> keep(frames);
    RDListIterator<AnimObjectFrames> cursor(&objectFrames);
    size_t at = 0;
    for (AnimObjectFrames* f = cursor.goFirst(); f; f = cursor.goNext(), ++at) {
        if (f == frames)
            return;
        if (f->getObjectId() == frames->getObjectId()) {
            anim_detail::insertAt(objectFrames, frames, at);
            f->unlink();
            return;
        }
        if (f->getObjectId() > frames->getObjectId())
            break;
    }
    anim_detail::insertAt(objectFrames, frames, at);
}
