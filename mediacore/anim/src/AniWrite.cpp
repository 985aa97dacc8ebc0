// The writer of the animation file (MemAnimation's saving half).
#include <mediacore/MemAnimation.h>

#include "AniChunks.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RSaveFile.h>
#include <vaultfs/RiffFile.h>

#include <vector>

using namespace anim_detail;

namespace {

// Writes the layout of global version 2 that AniReader reads back. imageFiles() must run before
// imageTable(), because it leaves each image's offset and length in the image's user data and the
// table merely copies them out. The reader finds chunks by id, so the table may follow the data it
// describes.
class AniWriter {
public:
    AniWriter(MemAnimation& animation, RiffFile& riff) : animation(animation), riff(riff) {}

    bool header();
    bool objects();
    bool folder(AnimListList* list);
    bool imageFiles();
    bool imageTable();

private:
    bool clip(AnimListAnim* clip);
    bool cell(int32_t mode, const AnimFrameImage* cell);
    // Appends the image of that number unless it is written or absent.
    bool append(uint32_t imageno);
    bool appendClipImages(AnimListList* list);

    MemAnimation& animation;
    RiffFile& riff;
    // Bytes put into "AIMG" so far, which is also the offset of the next image.
    int32_t written = 0;
};

bool AniWriter::header()
{
    // The second 2 is the global version and sends the reader to the table layout. 800 and 600
    // fill the width and height fields, which the reader skips.
    const MSPoint at = animation.getOffset();
    return riff.createChunk(MCString("AHDR")) && riff.writeWord68k(uint16_t{2}) && riff.writeWord68k(uint16_t{2}) &&
           riff.writeLong68k(at.x) && riff.writeLong68k(at.y) && riff.writeLong68k(int32_t{800}) &&
           riff.writeLong68k(int32_t{600}) && writeText(riff, animation.getText());
}

bool AniWriter::objects()
{
    // The count precedes the records in the file, so the list is walked twice; goFirst() restarts
    // the same cursor.
    int32_t count = 0;
    RDListIterator<AnimObject> cursor(animation.getObjects());
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext())
        ++count;
    if (!riff.createChunk(MCString("AOBJ")) || !riff.writeWord68k(uint16_t{1}) || !riff.writeLong68k(count))
        return false;
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext()) {
        if (!riff.writeLong68k(o->getObjectId()) || !riff.writeLong68k(o->getParentObjectId()) ||
            !riff.writeLong68k(o->getParentObjectSubId()) || !riff.writeLong68k(o->getFlags()) ||
            !riff.writeLong68k(o->getChannels()))
            return false;
        for (int32_t c = 0; c < o->getChannels(); ++c) {
            const AnimFrameImage* base = o->getBaseFrame(c);
            if (!riff.writeLong68k(base->getImageno()) || !riff.writeLong68k(base->getX()) ||
                !riff.writeLong68k(base->getY()) || !riff.writeLong68k(base->getWidth()) ||
                !riff.writeLong68k(base->getHeight()) || !writeText(riff, o->getChannelName(c)) ||
                !riff.writeLong68k(o->getValueA(c)) || !riff.writeLong68k(o->getValueB(c)))
                return false;
        }
    }
    return true;
}

bool AniWriter::folder(AnimListList* list)
{
    if (!riff.createList(MCString("ALST")) || !riff.createChunk(MCString("NAME")) ||
        !riff.writeWord68k(uint16_t{1}) || !writeText(riff, list->getName()))
        return false;
    RDListIterator<AnimListElem> cursor(list->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        // Whatever is not a list is cast to a clip, so a new kind of list element needs a case of
        // its own here and in appendClipImages().
        if (e->getCID() == AnimListList::kCID ? !folder(static_cast<AnimListList*>(e))
                                              : !clip(static_cast<AnimListAnim*>(e)))
            return false;
    }
    // Leaves this list, so that the next element is written beside it and not into it.
    return riff.goUp();
}

bool AniWriter::cell(int32_t mode, const AnimFrameImage* f)
{
    // A missing cell is written as a blank one. Cells have no marker of their own in the file, so
    // leaving one out would shift the following values for the reader.
    AnimFrameImage blank(nullptr);
    if (!f)
        f = &blank;
    if (mode == AnimObjectFrames::kModeMove)
        return riff.writeLong68k(f->getX()) && riff.writeLong68k(f->getY());
    return riff.writeLong68k(f->getImageno()) && riff.writeLong68k(f->getX()) && riff.writeLong68k(f->getY()) &&
           riff.writeLong68k(f->getWidth()) && riff.writeLong68k(f->getHeight());
}

bool AniWriter::clip(AnimListAnim* clip)
{
    int32_t count = 0;
    RDListIterator<AnimObjectFrames> tables(clip->getObjectFrames());
    for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext())
        ++count;
    if (!riff.createChunk(MCString("ANIM")) || !riff.writeWord68k(uint16_t{1}) ||
        !writeText(riff, clip->getName()) || !writeText(riff, clip->getStartState()) ||
        !writeText(riff, clip->getEndState()) || !riff.writeLong68k(clip->getAnzFrames()) ||
        !riff.writeLong68k(clip->getFPS()) || !riff.writeLong68k(count))
        return false;
    for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext()) {
        const int32_t mode = t->getMode();
        if (!riff.writeLong68k(t->getObjectId()) || !riff.writeLong68k(t->getFlags()) || !riff.writeLong68k(mode) ||
            !riff.writeLong68k(t->getAnzChannels()))
            return false;
        // Must agree with cellBytes() in the reader: tables of other modes end after these four
        // numbers, and one cell too many would be read as the next table. Without channels the
        // frame loop would have nothing to write.
        if ((mode != AnimObjectFrames::kModeMove && mode != AnimObjectFrames::kModeCells) || t->getAnzChannels() == 0)
            continue;
        // The frame count comes from the clip, as the file stores it once per clip and the reader
        // applies it to each table.
        for (int32_t f = 0; f < clip->getAnzFrames(); ++f)
            for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                if (!cell(mode, t->getFrame(f, c)))
                    return false;
    }
    return true;
}

bool AniWriter::append(uint32_t imageno)
{
    AnimImage* image = animation.getImage(static_cast<int32_t>(imageno));
    // User data of -1 marks an image as not yet written. A number without an image in the pool is
    // no error, so cells may refer to absent images.
    if (!image || image->getUserData() != -1)
        return true;
    RBitmap* bitmap = image->getBitmap();
    // Chunk files hold their source by reference, so the memory file is one.
    PRBasic<RMemFile> bytes = new RMemFile;
    // The image is encoded in memory first, which gives its length before the table needs it.
    // Unlike an absent image, one without a bitmap fails the save.
    if (!bitmap || !bitmap->saveImage(bytes) || !bytes->writeToFile(&riff))
        return false;
    // The offset is taken before written grows: images of 1200 and 300 bytes get offsets 0 and
    // 1200, and written ends at 1500. From here on the offset is no longer -1, so a repeated
    // number adds nothing.
    image->setUserData(written);
    image->setUserData2(bytes->getLength());
    written += bytes->getLength();
    return true;
}

// Goes frame by frame through the tables of a clip, so images first used in the same frame lie
// together in the file. Clips follow in list order, with nested lists entered where they stand.
bool AniWriter::appendClipImages(AnimListList* list)
{
    RDListIterator<AnimListElem> cursor(list->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        if (e->getCID() == AnimListList::kCID) {
            if (!appendClipImages(static_cast<AnimListList*>(e)))
                return false;
            continue;
        }
        auto* clip = static_cast<AnimListAnim*>(e);
        RDListIterator<AnimObjectFrames> tables(clip->getObjectFrames());
        // Tables without channels hold no cells, however many frames they count.
        int32_t frames = 0;
        for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext())
            if (t->getAnzChannels() > 0)
                frames = clip->getAnzFrames();
        for (int32_t f = 0; f < frames; ++f)
            for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext())
                for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                    if (const AnimFrameImage* cell = t->getFrame(f, c); cell && !append(cell->getImageno()))
                        return false;
    }
    return true;
}

// Sets the order of the image data: base images of the objects, then images of the clips, then the
// rest by id. append() skips what is already there, so the passes may overlap.
bool AniWriter::imageFiles()
{
    if (!riff.createChunk(MCString("AIMG")))
        return false;
    // The chunk is created even for an empty pool, since the reader insists on finding "AIMG".
    AnimImage* root = animation.getImageList()->getRoot();
    if (!root)
        return true;
    // Must come before the first append(): offsets left by a load or an earlier save would pass
    // for images already written.
    root->setUserDataRecursive(-1);
    RDListIterator<AnimObject> cursor(animation.getObjects());
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext())
        for (int32_t c = 0; c < o->getChannels(); ++c)
            if (!append(o->getBaseFrame(c)->getImageno()))
                return false;
    if (!appendClipImages(animation.getRootList()))
        return false;
    // Picks up images that no object or clip uses. imageTable() lists the whole pool, and an entry
    // still at -1 would make the reader refuse the file.
    std::vector<AnimImage*> nodes;
    root->collectInOrder(nodes);
    for (AnimImage* image : nodes)
        if (!append(static_cast<uint32_t>(image->getId())))
            return false;
    return true;
}

// An empty pool gives a table with count 0, which the reader accepts.
bool AniWriter::imageTable()
{
    std::vector<AnimImage*> nodes;
    if (AnimImage* root = animation.getImageList()->getRoot())
        root->collectInOrder(nodes);
    if (!riff.createChunk(MCString("ADAT")) || !riff.writeLong68k(static_cast<int32_t>(nodes.size())))
        return false;
    for (AnimImage* image : nodes)
        if (!riff.writeLong68k(image->getId()) || !riff.writeLong68k(image->getUserData()) ||
            !riff.writeLong68k(image->getUserData2()))
            return false;
    return true;
}

} // namespace

bool MemAnimation::writeRiff(RiffFile* riff)
{
    AniWriter writer(*this, *riff);
    return writer.header() && writer.objects() && writer.folder(rootList) && writer.imageFiles() &&
           writer.imageTable();
}

bool MemAnimation::saveAnimation(const MCString& path)
{
    PRBasic<RSaveFile> save = new RSaveFile;
    if (!save->open(path))
        return false;
    RiffFile riff;
    const bool written = riff.createRiff(save, MCString("ANI2")) && writeRiff(&riff);
    // close() stands first so that it runs even after a failed write; commit() is reached only
    // when both writing and closing succeeded.
    return riff.close() && written && save->commit();
}
