// The request pass of the streamed animation and the fetches of its images.
#include <mediacore/StreamAnimation.h>

#include "ListInsert.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <platform/Clock.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using anim_detail::nextOf;

constexpr int32_t kLongMax = std::numeric_limits<int32_t>::max();

// Writes the lowest byte first whatever the host's byte order, as RIFF sizes need: 0x0102 becomes
// 02 01 00 00.
void putLe32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Raw pixel data with its line table, read by the bitmap's own checked
// reader: the bytes are framed as the one chunk of a small chunk file.
bool loadRawPixels(RBitmap& bitmap, FileObject& fetch, int32_t length)
{
    // Five fields of four bytes: "RIFF", its size, the form type "PIXL", the chunk id "DATA" and
    // the chunk's size.
    constexpr size_t kHeader = 20;
    // RIFF chunks are padded to an even size: 5 bytes take 6, while the chunk's own size field
    // still says 5.
    const size_t padded = static_cast<size_t>(length) + (length & 1);
    std::vector<unsigned char> framed(kHeader + padded, 0);
    std::memcpy(framed.data(), "RIFF", 4);
    // Counts what follows the size field: 4 bytes of form type, 8 of chunk header and the padded
    // data. A length of 5 gives 18, in a buffer of 26 bytes.
    putLe32(framed.data() + 4, static_cast<uint32_t>(12 + padded));
    std::memcpy(framed.data() + 8, "PIXLDATA", 8);
    putLe32(framed.data() + 16, static_cast<uint32_t>(length));
    uint32_t got = 0;
    if (fetch.read(reinterpret_cast<char*>(framed.data() + kHeader), 0, length, &got) != 0)
        return false;
    // Both readers work on the bytes of framed, which is declared before them and so outlives
    // them.
    PRBasic<RMemFile> memory = new RMemFile;
    RiffFile riff;
    if (memory->setExternalMemory(framed.data(), static_cast<int32_t>(framed.size())) && riff.readRiff(memory) &&
        riff.goDown())
        bitmap.loadData(&riff, static_cast<uint32_t>(length));
    return true;
}

} // namespace

StreamAnimImage::~StreamAnimImage()
{
    dropFetch();
}

// True as soon as the bytes are in memory, even if takeImages has not yet moved them into the
// bitmap.
bool StreamAnimImage::isAvailable()
{
    return loaded || (fileObject && fileObject->getFileInRAMFlag());
}

void StreamAnimImage::dropFetch()
{
    if (!fileObject)
        return;
    fileObject->close();
    fileObject = nullptr;
}

// Brings the fetch in line with the wish recorded by requestImage. An image no longer wanted loses
// its fetch and its pixels; a wanted one gets a fetch opened, or the times of a running fetch
// changed, but only if they differ from those last passed on.
void StreamAnimImage::updateFetch()
{
    if (!wanted) {
        dropFetch();
        bitmap->releaseMem();
        loaded = false;
        return;
    }
    const auto wantedFrom = static_cast<int32_t>(from);
    const auto wantedUntil = static_cast<int32_t>(until);
    if (!fileObject) {
        if (loaded)
            return;
        // There is nothing to fetch, so the image counts as loaded at once and does not hold up
        // checkBaseState.
        if (length == 0) {
            loaded = true;
            return;
        }
        PRBasic<FileObject> fetch = new FileObject;
        // After a failed open there is still no fetch, so the next endRequest tries again while
        // the image is wanted.
        if (!fetch->open(file, offset, length, wantedFrom, wantedUntil, 0, 50))
            return;
        fileObject = fetch;
    } else if (openedFrom != wantedFrom || openedUntil != wantedUntil) {
        fileObject->changeTime(wantedFrom, wantedUntil);
    } else {
        return;
    }
    openedFrom = wantedFrom;
    openedUntil = wantedUntil;
}

// Needs a fetch whose bytes are in memory, which takeImages checks. On an early return the fetch
// is kept and loaded stays false, so the next takeImages tries again.
void StreamAnimImage::take()
{
    if (kind == kKindRaw) {
        if (!loadRawPixels(*bitmap, *fileObject, length)) {
            bitmap->releaseMem();
            return;
        }
    } else {
        // Holds the fetched bytes while the bitmap reads from them through memory.
        PRBasic<FileMemory> holder;
        uint32_t size = 0;
        if (fileObject->getMemPtr(holder, &size) != 0)
            return;
        PRBasic<RMemFile> memory = new RMemFile;
        if (memory->setExternalMemory(holder->data(), static_cast<int32_t>(size)))
            bitmap->loadImage(memory, MCString(""));
    }
    loaded = true;
    dropFetch();
}

void StreamAnimation::requestCells(AnimFrameImage* cell, int32_t from, int32_t until)
{
    if (cell)
        requestImage(static_cast<int32_t>(cell->getImageno()), from, until);
}

// Opens a request pass: it records wishes, and endRequest later turns them into fetches. With
// restart the old wishes are cleared first, so images not asked for again are released at the end;
// without it the new times widen the old ones. Further requestImage calls belong between the two.
void StreamAnimation::startRequest(bool restart)
{
    const auto now = static_cast<int32_t>(GetTickCount());
    if (restart)
        for (StreamAnimImage* image : requests)
            image->wanted = false;
    // Ten milliseconds back, so these images are already due. The unsigned step wraps cleanly for
    // a tick below 10.
    const int32_t from = static_cast<int32_t>(static_cast<uint32_t>(now) - 10);
    for (AnimObject* o = objects->getFirst(); o; o = nextOf(o))
        for (int32_t c = 0; c < o->getChannels(); ++c) {
            requestCells(o->getBaseFrame(c), from, kLongMax);
            requestCells(o->getCurrentFrame(c), from, kLongMax);
        }
    if (AnimListAnim* base = getBaseClip())
        for (AnimObjectFrames* t = base->getObjectFrames()->getFirst(); t; t = nextOf(t))
            for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                requestCells(t->getFrame(0, c), from, kLongMax);
    for (const AddBuffer& buffer : getAddBuffers()) {
        AnimListAnim* clip = buffer.clip;
        const int32_t frames = clip ? clip->getAnzFrames() : 0;
        // frames is the divisor below, so a clip without frames has to be passed over.
        if (frames <= 0)
            continue;
        // A table without channels may still count 2^31 frames.
        for (AnimObjectFrames* t = clip->getObjectFrames()->getFirst(); t; t = nextOf(t))
            for (int32_t k = 0; t->getAnzChannels() > 0 && k < t->getAnzFrames(); ++k) {
                // Starts at valueA and wraps round the clip. With 10 frames, valueA 7 and k = 5
                // give frame 2; valueA -3 and k = 0 give -3, which is moved up to 7.
                const int64_t shifted = (int64_t{k} + buffer.valueA) % frames;
                const auto frame = static_cast<int32_t>(shifted < 0 ? shifted + frames : shifted);
                // With valueB 0, k = 1 is wanted 10 ms after `from` and k = 3 after 30, but every
                // fourth frame waits 2000 ms more: k = 0 for 2000 and k = 4 for 2040.
                const uint32_t lead = 10u * static_cast<uint32_t>(k) + static_cast<uint32_t>(buffer.valueB) +
                                      (k % 4 == 0 ? 2000u : 0u);
                const auto at = static_cast<int32_t>(static_cast<uint32_t>(from) + lead);
                for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                    requestCells(t->getFrame(frame, c), at, kLongMax);
            }
    }
}

// An id of -1 stands for a cell without an image and is passed over silently, while other ids that
// name no streamed image are logged.
void StreamAnimation::requestImage(int32_t id, int32_t from, int32_t until)
{
    if (id == -1)
        return;
    StreamAnimImage* image = getStreamImage(id);
    if (!image) {
        EMSG("requested image %d not found", id);
        return;
    }
    // A negative index means the image is not listed. Otherwise it is the image's own place in
    // requests, which endRequest keeps right when it moves entries.
    if (image->requestIndex < 0) {
        image->requestIndex = static_cast<int32_t>(requests.size());
        requests.push_back(image);
    }
    const auto wantedFrom = static_cast<uint32_t>(from);
    const auto wantedUntil = static_cast<uint32_t>(until);
    if (image->wanted) {
        // Several wishes join into one span: 500 to 900 and 300 to 700 give 300 to 900. The
        // comparison is unsigned.
        image->from = std::min(image->from, wantedFrom);
        image->until = std::max(image->until, wantedUntil);
    } else {
        image->wanted = true;
        image->from = wantedFrom;
        image->until = wantedUntil;
    }
}

// Applies every recorded wish and takes unwanted images off the list, so the list holds only
// wanted ones afterwards.
void StreamAnimation::endRequest()
{
    size_t i = 0;
    while (i < requests.size()) {
        StreamAnimImage* image = requests[i];
        image->updateFetch();
        if (image->wanted) {
            ++i;
            continue;
        }
        image->requestIndex = -1;
        // The last entry fills the gap. i stays where it is, because that entry has not been
        // visited yet.
        requests[i] = requests.back();
        requests.pop_back();
        // Skipped when the removed image was itself the last entry; its index has to stay -1.
        if (i < requests.size())
            requests[i]->requestIndex = static_cast<int32_t>(i);
    }
}

// Tells whether the objects' base frames and frame 0 of the base clip can be shown. Cells without
// a streamed image do not count as missing, and the first missing image ends the check.
bool StreamAnimation::checkBaseState()
{
    auto missing = [this](AnimFrameImage* cell, const char* where) {
        StreamAnimImage* image = cell ? getStreamImage(static_cast<int32_t>(cell->getImageno())) : nullptr;
        if (!image || image->isAvailable())
            return false;
        if (image->fileObject) {
            DMSG("%s", where);
            DMSG("streamed object not found: %s\n", image->bitmap->getName().getStr());
        }
        return true;
    };
    for (AnimObject* o = objects->getFirst(); o; o = nextOf(o))
        for (int32_t c = 0; c < o->getChannels(); ++c)
            if (missing(o->getBaseFrame(c), "CheckBaseState...false1\n"))
                return false;
    if (AnimListAnim* base = getBaseClip())
        for (AnimObjectFrames* t = base->getObjectFrames()->getFirst(); t; t = nextOf(t))
            for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                if (missing(t->getFrame(0, c), "CheckBaseState...false2\n"))
                    return false;
    return true;
}

void StreamAnimation::takeImages()
{
    // Images stay listed after they are taken, so a later pass that no longer wants them can still
    // release their pixels.
    for (StreamAnimImage* image : requests)
        if (image->fileObject && image->fileObject->getFileInRAMFlag())
            image->take();
}

void StreamAnimation::precopy(LayerCopyData* data)
{
    // Comes first, so that images which have arrived since the last copy are already in their
    // bitmaps for this one.
    takeImages();
    // Only the product of both zooms counts: 2.0 and 0.5 cancel out, and the formats are left
    // alone.
    if (data && data->zoom * getZoom() != 1.0f) {
        GfxFormat seven;
        seven.setStdGfxFormat(7);
        for (AnimObject* o = objects->getFirst(); o; o = nextOf(o)) {
            RBitmap* bitmap = o->getSprite()->getBitmap();
            if (!bitmap)
                continue;
            const GfxFormat& format = bitmap->getFormat();
            // 16-bit colour with 8-bit alpha cannot be zoomed as it is.
            if (format.getColorDepth() == 16 && format.getAlphaDepth() == 8 && format.stdGfxFormat != 7)
                bitmap->convertFormat(seven);
        }
    }
    Animation::precopy(data);
}
