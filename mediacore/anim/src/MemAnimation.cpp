/*
 * Whole-animation operations: clearing, shallow cloning, unpacking the pictures and measuring the
 * bounding rectangle. Clones share the clip tree and the image pool with their source but have
 * their own list of objects. The measurement uses the images' user data as a mark, so it writes to
 * the shared pool although it only computes a rectangle.
 */
#include <mediacore/MemAnimation.h>

#include "RectUnion.h"

#include <corelib/IFile.h>

#include <vaultfs/RiffFile.h>

#include <vector>

namespace {

using anim_detail::unite;

// What one cell adds to the bounding rectangle, measured against the
// object's resting frame of its channel; an image counts once.
struct Measure {
    MSRect bounds;
    // False until the first rectangle is added, which tells a bounds that is still empty from a
    // real one.
    bool any = false;

    void frame(const AnimFrameImage* f, const AnimFrameImage* base)
    {
        if (AnimImage* image = f->getImage()) {
            RBitmap* bitmap = image->getBitmap();
            // -1 marks an image not measured yet. After its first use it is set to 0, so later
            // cells with the same image add nothing, even at another place.
            if (image->getUserData() != -1 || !bitmap)
                return;
            const MSPoint size = bitmap->getBitmapSize();
            // A resting frame holds its position itself, while a clip's cell holds an offset from
            // it: resting x 100 and cell x 5 give 105.
            const int32_t x = f == base ? f->getX() : base->getX() + f->getX();
            const int32_t y = f == base ? f->getY() : base->getY() + f->getY();
            unite(bounds, any, MSRect(x, y, x + size.x, y + size.y));
            image->setUserData(0);
            return;
        }
        // A cell without an image moves the resting frame's image. The mark is not consulted here,
        // so each such cell can widen the bounds.
        AnimImage* baseImage = base->getImage();
        RBitmap* bitmap = baseImage ? baseImage->getBitmap() : nullptr;
        if (!bitmap)
            return;
        const MSPoint size = bitmap->getBitmapSize();
        const int32_t x = base->getX() + f->getX();
        const int32_t y = base->getY() + f->getY();
        unite(bounds, any, MSRect(x, y, x + size.x, y + size.y));
    }

    void folder(AnimListList* list, RDList<AnimObject>* objects)
    {
        // Folders may hold folders, so the walk recurses; elements of other kinds are passed over.
        RDListIterator<AnimListElem> cursor(list->getAnimList());
        for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
            if (e->getCID() == AnimListList::kCID)
                folder(static_cast<AnimListList*>(e), objects);
            else if (e->getCID() == AnimListAnim::kCID)
                clip(static_cast<AnimListAnim*>(e), objects);
        }
    }

    void clip(AnimListAnim* clip, RDList<AnimObject>* objects)
    {
        RDListIterator<AnimObjectFrames> tables(clip->getObjectFrames());
        RDListIterator<AnimObject> cursor(objects);
        AnimObjectFrames* t = tables.goFirst();
        // Tables and objects are matched by position: the nth table belongs to the nth object. The
        // walk ends with the shorter list.
        for (AnimObject* o = cursor.goFirst(); o && t; o = cursor.goNext(), t = tables.goNext()) {
            if (t->getAnzChannels() == 0)
                continue;
            for (int32_t f = 0; f < clip->getAnzFrames(); ++f)
                for (int32_t c = 0; c < t->getAnzChannels(); ++c) {
                    // Channels are paired by number; a cell counts only if the object also has a
                    // resting frame for that channel.
                    const AnimFrameImage* cell = t->getFrame(f, c);
                    const AnimFrameImage* base = o->getBaseFrame(c);
                    if (cell && base)
                        frame(cell, base);
                }
        }
    }
};

} // namespace

void MemAnimation::clearAll()
{
    rootList = newAnimListList();
    objects->removeAll();
    // A pool shared with clones (or their source) is left to them, as the
    // old tree is: emptying it would take the pictures of every other
    // animation showing it, and of the cache entry they came from.
    if (images->refCount() > 1)
        images = new AnimImageList;
    else
        images->clearAll();
    resolveStateData();
}

// Meant for a new animation, as getCopy passes: the objects are appended to those already here,
// while tree and pool are replaced. Changes to a shared picture or clip show in every animation
// holding them.
void MemAnimation::shallowClone(MemAnimation* source)
{
    rootList = source->rootList;
    images = source->images;
    setOffset(source->getOffset());
    RDListIterator<AnimObject> cursor(source->objects);
    RDListIterator<AnimObject> mine(objects);
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext()) {
        PRBasic<AnimObject> copy = newAnimObject();
        copy->setFlags(o->getFlags());
        copy->setIDs(o->getObjectId(), o->getParentObjectId(), o->getParentObjectSubId());
        if (!copy->setChannels(o->getChannels()))
            continue;
        for (int32_t c = 0; c < o->getChannels(); ++c) {
            copy->setBaseFrame(c, o->getBaseFrame(c));
            copy->setChannelName(c, o->getChannelName(c));
            copy->setValues(c, o->getValueA(c), o->getValueB(c));
        }
        mine.addTail(copy);
    }
}

void MemAnimation::unpackGfx()
{
    std::vector<AnimImage*> nodes;
    if (AnimImage* root = images->getRoot())
        root->collectInOrder(nodes);
    for (AnimImage* image : nodes) {
        RBitmap* bitmap = image->getBitmap();
        if (!bitmap)
            continue;
        GfxFormat format = bitmap->getFormat();
        // Only the packing is cleared; the rest of the picture's format is kept. As the pool may
        // be shared, clones see the unpacked pictures too.
        format.setPack(0, 0, 0, 0);
        bitmap->convertFormat(format);
    }
}

MSRect MemAnimation::getBoundingRect()
{
    Measure measure;
    // Clears the marks of an earlier measurement; without this a second call would skip the images
    // already counted.
    if (AnimImage* root = images->getRoot())
        root->setUserDataRecursive(-1);
    RDListIterator<AnimObject> cursor(objects);
    // Resting frames come before the clips, so an image used in both counts at its resting place.
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext())
        for (int32_t c = 0; c < o->getChannels(); ++c)
            measure.frame(o->getBaseFrame(c), o->getBaseFrame(c));
    measure.folder(rootList, objects);
    MSRect r = measure.bounds;
    // Everything above is measured without the animation's offset, which is added once to the
    // finished rectangle.
    r.move(getOffset().x, getOffset().y);
    return r;
}
