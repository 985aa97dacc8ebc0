/*
 * Works out what one object of an animation shows in the current build and hands it to the
 * object's sprite. A build starts with initBuild, which copies the base frames into the current
 * ones; addBuild then lays a clip's cells over them, and finishBuild passes the result to the
 * sprite. An object with two or more channels also needs startCompose and addCompose before
 * finishBuild, which draw child objects into a bitmap of its own. Outside a build, move shifts the
 * base frame and corrects the clips to match.
 */
#include <mediacore/AnimObject.h>

#include <mediacore/AnimImage.h>
#include <mediacore/AnimList.h>
#include <mediacore/Animation.h>

#include <cstdint>
#include <new>

namespace {

RBitmap* bitmapOf(const AnimFrameImage* frame)
{
    AnimImage* image = frame ? frame->getImage() : nullptr;
    return image ? image->getBitmap() : nullptr;
}

bool drawable(const RBitmap* bitmap)
{
    if (!bitmap || !bitmap->isCreated())
        return false;
    const MSPoint size = bitmap->getBitmapSize();
    return size.x != 0 && size.y != 0;
}

} // namespace

AnimObject::AnimObject(Animation* owner) : owner(owner), sprite(new RImageSprite)
{
    if (owner)
        owner->addLayer(sprite);
}

AnimObject::~AnimObject()
{
    setChannels(0);
    if (owner && sprite->getParent() == owner)
        owner->removeLayer(sprite);
}

void AnimObject::setIDs(int32_t newObjectId, int32_t newParentId, int32_t newSubId)
{
    objectId = newObjectId;
    parentId = newParentId;
    subId = newSubId;
    // Object 5 gets priority -5; negating as unsigned keeps the lowest 32-bit id from overflowing.
    sprite->setPriority(static_cast<int32_t>(0u - static_cast<uint32_t>(objectId)));
}

bool AnimObject::setChannels(int32_t channels)
{
    const size_t n = channels < 1 ? 0 : static_cast<size_t>(channels);
    try {
        baseFrames.resize(n);
        currentFrames.resize(n);
        names.resize(n, MString("default"));
        valuesA.resize(n, 0);
        valuesB.resize(n, 0);
    } catch (const std::bad_alloc&) {
        // channelCount still holds the old number, so all five arrays go back to one common
        // length.
        const size_t old = static_cast<size_t>(channelCount);
        baseFrames.resize(old);
        currentFrames.resize(old);
        names.resize(old);
        valuesA.resize(old);
        valuesB.resize(old);
        return false;
    }
    for (size_t c = static_cast<size_t>(channelCount); c < n; ++c) {
        baseFrames[c] = new AnimFrameImage(owner);
        currentFrames[c] = new AnimFrameImage(owner);
    }
    channelCount = static_cast<int32_t>(n);
    // Only objects with two or more channels are composed, so the bitmap is kept just for them.
    if (channelCount < 2) {
        PRBasic<RBitmap>::release(composed);
    } else if (!composed) {
        composed = new RBitmap;
        GfxFormat format;
        format.setStdGfxFormat(7);
        composed->setFormat(format);
        composed->setBaseSize(MSPoint(1, 1));
    }
    return true;
}

// The frames are handed out without a reference: a choice between a holder
// and null would make a holder of both and count the reference twice.
AnimFrameImage* AnimObject::getBaseFrame(int32_t channel) const
{
    if (channel < 0 || channel >= channelCount)
        return nullptr;
    return baseFrames[static_cast<size_t>(channel)];
}

AnimFrameImage* AnimObject::getCurrentFrame(int32_t channel) const
{
    if (channel < 0 || channel >= channelCount)
        return nullptr;
    return currentFrames[static_cast<size_t>(channel)];
}

void AnimObject::setBaseFrame(int32_t channel, AnimFrameImage* frame)
{
    // Null is refused because initBuild reads the frame of each channel without a check.
    if (channel >= 0 && channel < channelCount && frame)
        baseFrames[static_cast<size_t>(channel)] = frame;
}

void AnimObject::setValues(int32_t channel, int32_t a, int32_t b)
{
    valuesA[static_cast<size_t>(channel)] = a;
    valuesB[static_cast<size_t>(channel)] = b;
}

AnimFrameImage* AnimObject::shownFrame(int32_t channel) const
{
    // Base frames are shown until a clip has been applied in this build.
    return baseFlag ? getBaseFrame(channel) : getCurrentFrame(channel);
}

void AnimObject::initBuild()
{
    visibleInBuild = false;
    for (int32_t c = 0; c < channelCount; ++c) {
        baseFlag = true;
        AnimFrameImage* current = currentFrames[static_cast<size_t>(c)];
        current->copyFrame(baseFrames[static_cast<size_t>(c)]);
        // copyFrame also brings over the movement, which must start at zero for each build.
        current->setMove(0, 0);
    }
    if (channelCount > 0) {
        baseX = currentFrames[0]->getX();
        baseY = currentFrames[0]->getY();
    }
}

void AnimObject::addBuild(AnimObjectFrames* frames, int32_t frame)
{
    baseFlag = false;
    if (frames->isVisible())
        visibleInBuild = true;
    const int32_t mode = frames->getMode();
    for (int32_t c = 0; c < channelCount; ++c) {
        const AnimFrameImage* cell = frames->getFrame(frame, c);
        // The clip is shorter or has fewer channels; this channel then keeps what earlier steps
        // gave it.
        if (!cell)
            continue;
        AnimFrameImage* current = currentFrames[static_cast<size_t>(c)];
        if (mode == AnimObjectFrames::kModeCells) {
            if (c == 0) {
                // Cells are placed from the base position, not from the last result: with base x
                // 100, a clip with x 5 gives 105 and a second one with x 8 gives 108, not 113.
                current->setX(static_cast<int32_t>(static_cast<uint32_t>(baseX) + static_cast<uint32_t>(cell->getX())));
                current->setY(static_cast<int32_t>(static_cast<uint32_t>(baseY) + static_cast<uint32_t>(cell->getY())));
            } else {
                // The other channels give places within the composed bitmap, so the object's base
                // position is not added.
                current->setX(cell->getX());
                current->setY(cell->getY());
            }
            current->setWidth(cell->getWidth());
            current->setHeight(cell->getHeight());
            current->setImageno(cell->getImageno());
        } else if (mode == AnimObjectFrames::kModeMove) {
            if (c == 0) {
                // Movement adds up over the clips and is kept apart from the place, so a later
                // clip in kModeCells does not wipe it out: moves of 3 and 4 shift the object by 7
                // in finishBuild.
                current->addMove(cell->getX(), cell->getY());
            } else {
                current->setX(cell->getX());
                current->setY(cell->getY());
            }
        }
    }
}

void AnimObject::startCompose()
{
    if (channelCount < 2)
        return;
    const AnimFrameImage* source = shownFrame(0);
    AnimImage* image = source->getImage();
    if (!image)
        DMSG("(AnimObject::startCompose) missing image no %d\n", static_cast<int>(source->getImageno()));
    RBitmap* bitmap = image ? image->getBitmap() : nullptr;
    if (bitmap && bitmap->isCreated()) {
        *composed = *bitmap;
        return;
    }
    // Without a created bitmap the children still need a surface to be drawn on; a missing image
    // gives it size 0 by 0.
    composed->setBaseSize(bitmap ? bitmap->getBitmapSize() : MSPoint(0, 0));
    composed->createMem();
    if (bitmap)
        DMSG("(AnimObject::startCompose) Bitmap not created during compose %s\n", bitmap->getName().getStr());
}

void AnimObject::addCompose(AnimObject* child)
{
    if (channelCount < 2 || child->channelCount < 1)
        return;
    // Takes the image of the child's channel 0, so anything composed inside the child is not
    // carried over.
    RBitmap* texture = bitmapOf(child->shownFrame(0));
    const AnimFrameImage* mapFrame = shownFrame(child->getParentObjectSubId());
    RBitmap* mapping = bitmapOf(mapFrame);
    // Also covers a sub id outside the channels: shownFrame then gives null, and mapFrame must not
    // be used below.
    if (!drawable(texture) || !drawable(mapping))
        return;
    const MSPoint orig = texture->getOrigSize();
    const MSPoint size = texture->getBitmapSize();
    if ((orig.x != 0 || orig.y != 0) && (orig.x != size.x || orig.y != size.y))
        texture->enlarge();
    GfxFormat unpacked = texture->getFormat();
    unpacked.setPack(0, 0, 0, 0);
    unpacked.setStruct(2, 8, 0, 0);
    unpacked.setAlign(1);
    if (!(unpacked == texture->getFormat()))
        texture->convertFormat(unpacked);
    // Place and size come from the file: a frame whose far edge lies beyond
    // the 32-bit range has no place to be drawn at.
    const int64_t x2 = int64_t{mapFrame->getX()} + mapFrame->getWidth();
    const int64_t y2 = int64_t{mapFrame->getY()} + mapFrame->getHeight();
    // For example, x 2147483600 with width 100 ends at 2147483700, above the limit of 2147483647,
    // and nothing is drawn.
    if (x2 < INT32_MIN || x2 > INT32_MAX || y2 < INT32_MIN || y2 > INT32_MAX)
        return;
    composed->map(MSRect(mapFrame->getX(), mapFrame->getY(), int32_t(x2), int32_t(y2)), texture, mapping,
                  MSRect(0, 0, mapFrame->getWidth(), mapFrame->getHeight()));
}

void AnimObject::finishBuild()
{
    if (channelCount < 1) {
        sprite->setBitmap(nullptr);
        return;
    }
    AnimFrameImage* current = currentFrames[0];
    // The movement gathered by addBuild is added here, so this must run once per build; a second
    // run would add it again.
    current->setX(static_cast<int32_t>(static_cast<uint32_t>(current->getX()) + static_cast<uint32_t>(current->getDX())));
    current->setY(static_cast<int32_t>(static_cast<uint32_t>(current->getY()) + static_cast<uint32_t>(current->getDY())));
    if (parentId != -1) {
        // A child is seen only inside its parent's composed bitmap, so its own sprite shows
        // nothing.
        sprite->setBitmap(nullptr);
        sprite->setAlpha(0);
        return;
    }
    const AnimFrameImage* frame = shownFrame(0);
    if (channelCount >= 2) {
        sprite->setBitmap(composed);
        sprite->setOffset(MSPoint(frame->getX(), frame->getY()));
        return;
    }
    AnimImage* image = frame->getImage();
    if (image) {
        sprite->setBitmap(image->getBitmap());
        sprite->setOffset(MSPoint(frame->getX(), frame->getY()));
    } else {
        sprite->setBitmap(nullptr);
        // kNoImage means that no image is set, so only a number that leads to no image is logged.
        if (frame->getImageno() != AnimFrameImage::kNoImage)
            DMSG(baseFlag ? "(AnimObject::finishBuild) Default image %d not found\n"
                          : "(AnimObject::finishBuild) Frame image %d not found\n",
                 static_cast<int>(frame->getImageno()));
    }
    // Bit 0 of flags decides while no clip has been applied; after that, one visible clip is
    // enough.
    const bool visible = baseFlag ? (flags & 1u) != 0 : visibleInBuild;
    sprite->setAlpha(visible ? 255 : 0);
}

// Base and cells move in opposite directions, so their sum in kModeCells stays put: for a delta of
// 10, base 100 and cell 5 become 110 and -5, still 105.
void AnimObject::move(AnimListList* list, int32_t channel, const MSPoint& delta)
{
    AnimFrameImage* base = getBaseFrame(channel);
    if (!base)
        return;
    base->setX(base->getX() + delta.x);
    base->setY(base->getY() + delta.y);
    move2(list, channel, delta);
}

void AnimObject::move2(AnimListList* list, int32_t channel, const MSPoint& delta)
{
    // Only cells of channel 0 are added to the base position, so the other channels need no
    // correction.
    if (channel == 0 && list)
        moveClips(list, objectId, delta);
}

void AnimObject::moveClips(AnimListList* list, int32_t id, const MSPoint& delta)
{
    RDListIterator<AnimListElem> cursor(list->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        if (e->getCID() == AnimListList::kCID) {
            moveClips(static_cast<AnimListList*>(e), id, delta);
            continue;
        }
        if (e->getCID() != AnimListAnim::kCID)
            continue;
        RDListIterator<AnimObjectFrames> frames(static_cast<AnimListAnim*>(e)->getObjectFrames());
        for (AnimObjectFrames* f = frames.goFirst(); f; f = frames.goNext()) {
            if (f->getObjectId() != id || f->getAnzChannels() == 0)
                continue;
            for (int32_t i = 0; i < f->getAnzFrames(); ++i) {
                AnimFrameImage* cell = f->getFrame(i, 0);
                if (cell) {
                    cell->setX(cell->getX() - delta.x);
                    cell->setY(cell->getY() - delta.y);
                }
            }
        }
    }
}
