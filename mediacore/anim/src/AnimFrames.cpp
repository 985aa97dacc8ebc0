/*
 * Stores what a clip holds for one object: a table of cells, one per frame and channel, each with
 * an image number, place, size and movement. AnimObjectFrames owns the table and resizes it, while
 * a cell keeps only the number of its image and asks the owning animation for it on demand.
 * Readers go through getFrame, which answers null outside the table.
 */
#include <mediacore/AnimFrames.h>

#include <mediacore/AnimList.h>
#include <mediacore/Animation.h>

#include <new>

AnimImage* AnimFrameImage::getImage() const
{
    return owner ? owner->getImage(static_cast<int32_t>(imageno)) : nullptr;
}

void AnimFrameImage::clear()
{
    imageno = kNoImage;
    x = y = width = height = dx = dy = 0;
}

void AnimFrameImage::copyFrame(const AnimFrameImage* other)
{
    imageno = other->imageno;
    x = other->x;
    y = other->y;
    width = other->width;
    height = other->height;
    dx = other->dx;
    dy = other->dy;
}

void AnimFrameImage::addMove(int32_t valueX, int32_t valueY)
{
    // Adding as unsigned lets a sum beyond the 32-bit range wrap instead of being undefined.
    dx = static_cast<int32_t>(static_cast<uint32_t>(dx) + static_cast<uint32_t>(valueX));
    dy = static_cast<int32_t>(static_cast<uint32_t>(dy) + static_cast<uint32_t>(valueY));
}

AnimObjectFrames::AnimObjectFrames(AnimListAnim* owner) : owner(owner) {}

AnimObjectFrames::~AnimObjectFrames()
{
    setAnzFC(0, 0);
}

Animation* AnimObjectFrames::ownerAnimation() const
{
    return owner ? owner->getOwner() : nullptr;
}

bool AnimObjectFrames::setAnzFC(int32_t frames, int32_t channels)
{
    if (frames < 0)
        frames = 0;
    if (channels < 0)
        channels = 0;
    const uint64_t cells = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels);
    std::vector<PRBasic<AnimFrameImage>> next;
    try {
        next.resize(cells);
    } catch (const std::bad_alloc&) {
        // Nothing has been changed yet, so the old table and its counts still match.
        return false;
    }
    Animation* animation = ownerAnimation();
    // Without frames there are no cells, however many channels are asked for.
    for (int32_t c = 0; frames > 0 && c < channels; ++c) {
        const bool kept = c < channelCount;
        for (int32_t f = 0; f < frames; ++f) {
            // The frames of one channel lie together: with 3 frames, frame 1 of channel 1 is at 1
            // + 1 * 3 = 4.
            PRBasic<AnimFrameImage>& cell = next[static_cast<size_t>(f) + static_cast<size_t>(c) * frames];
            if (kept && f < frameCount) {
                cell = table[static_cast<size_t>(f) + static_cast<size_t>(c) * frameCount];
                continue;
            }
            cell = new AnimFrameImage(animation);
            // A kept channel that grows repeats its last old frame: from 2 to 4 frames, frames 2
            // and 3 copy frame 1. Cells of a new channel stay as constructed.
            if (kept && frameCount > 0)
                cell->copyFrame(table[static_cast<size_t>(frameCount - 1) + static_cast<size_t>(c) * frameCount]);
        }
    }
    frameCount = frames;
    channelCount = channels;
    table.swap(next);
    return true;
}

AnimFrameImage* AnimObjectFrames::getFrame(int32_t frame, int32_t channel) const
{
    if (frame < 0 || frame >= frameCount || channel < 0 || channel >= channelCount)
        return nullptr;
    return table[static_cast<size_t>(frame) + static_cast<size_t>(channel) * frameCount];
}
