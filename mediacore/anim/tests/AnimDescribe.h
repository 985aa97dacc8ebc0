// A text of everything an animation file carries (header, objects, clip
// tree, cells, image ids and sizes), so that two animations compare in one
// expectation. Shared by the file tests and the fuzz target's check.
#pragma once

#include <mediacore/MemAnimation.h>

#include <string>
#include <vector>

namespace animtest {

// Appends one cell as image number, position and size: image 2 at 5,6 with no size set reads " [2
// 5,6 0x0]". The cell is read without a null check, so callers pass indices that exist.
inline void describeFrame(std::string& out, const AnimFrameImage* f)
{
    out += " [" + std::to_string(f->getImageno()) + " " + std::to_string(f->getX()) + "," +
           std::to_string(f->getY()) + " " + std::to_string(f->getWidth()) + "x" + std::to_string(f->getHeight()) +
           "]";
}

// Writes the folder's own line, then its elements in list order, calling itself for subfolders.
// Each level indents by one more space, so the same clip in another folder gives a different text,
// and so does another order of siblings.
inline void describeFolder(std::string& out, AnimListList* folder, int depth)
{
    out += std::string(depth, ' ') + "folder " + folder->getName().getStr() + "\n";
    RDListIterator<AnimListElem> cursor(folder->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        // The class id decides the cast. Whatever is not a folder is taken for a clip, so a
        // further element type would need its own branch before the static_cast below.
        if (e->getCID() == AnimListList::kCID) {
            describeFolder(out, static_cast<AnimListList*>(e), depth + 1);
            continue;
        }
        auto* clip = static_cast<AnimListAnim*>(e);
        out += std::string(depth + 1, ' ') + "clip " + clip->getName().getStr() + " " +
               clip->getStartState().getStr() + ">" + clip->getEndState().getStr() + " frames " +
               std::to_string(clip->getAnzFrames()) + " fps " + std::to_string(clip->getFPS()) + "\n";
        RDListIterator<AnimObjectFrames> tables(clip->getObjectFrames());
        for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext()) {
            out += std::string(depth + 2, ' ') + "object " + std::to_string(t->getObjectId()) + " flags " +
                   std::to_string(t->getFlags()) + " mode " + std::to_string(t->getMode()) + " channels " +
                   std::to_string(t->getAnzChannels());
            // Tables of another mode, or without channels, give only their heading. Cells follow
            // frame by frame: two frames of two channels come as 0/0, 0/1, 1/0, 1/1.
            const bool cells = (t->getMode() == AnimObjectFrames::kModeMove ||
                                t->getMode() == AnimObjectFrames::kModeCells) &&
                               t->getAnzChannels() > 0;
            for (int32_t f = 0; cells && f < t->getAnzFrames(); ++f)
                for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                    describeFrame(out, t->getFrame(f, c));
            out += "\n";
        }
    }
}

// Puts the sections in a fixed order: header, objects, clip tree, images. Pixels are not written,
// so animations whose images differ only in content describe alike.
inline std::string describe(MemAnimation& animation)
{
    std::string out = "offset " + std::to_string(animation.getOffset().x) + "," +
                      std::to_string(animation.getOffset().y) + " text " + animation.getText().getStr() + "\n";
    RDListIterator<AnimObject> cursor(animation.getObjects());
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext()) {
        out += "object " + std::to_string(o->getObjectId()) + " parent " + std::to_string(o->getParentObjectId()) +
               "." + std::to_string(o->getParentObjectSubId()) + " flags " + std::to_string(o->getFlags());
        // Each channel adds its base cell, name and both values to the object's line, which ends
        // only after the last channel.
        for (int32_t c = 0; c < o->getChannels(); ++c) {
            describeFrame(out, o->getBaseFrame(c));
            out += std::string(" ") + o->getChannelName(c).getStr() + " " + std::to_string(o->getValueA(c)) + " " +
                   std::to_string(o->getValueB(c));
        }
        out += "\n";
    }
    describeFolder(out, animation.getRootList(), 0);
    std::vector<AnimImage*> images;
    // An empty pool has no root, and the text then ends with the clip tree.
    if (AnimImage* root = animation.getImageList()->getRoot())
        root->collectInOrder(images);
    for (AnimImage* image : images) {
        // An image may lack a bitmap; its line is then the id alone, "image 3" instead of "image 3
        // 2x2".
        RBitmap* b = image->getBitmap();
        out += "image " + std::to_string(image->getId()) +
               (b ? " " + std::to_string(b->getBitmapSize().x) + "x" + std::to_string(b->getBitmapSize().y) : "") +
               "\n";
    }
    return out;
}

} // namespace animtest
