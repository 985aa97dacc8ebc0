// The animation that holds every image in memory: it reads and writes the
// animation file (form "ANI2"; the older "MANI" is read up to its pictures),
// measures everything it can show, and clones cheaply: a clone shares the
// clip tree, the image pool and the objects' resting frames with its source
// and has objects and sprites of its own. MemAnimImage is its pool image,
// holding one bitmap. Belongs to the thread that owns the display.
//
// The reader treats the file as hostile: counts are checked against the
// bytes left in their chunk before anything is allocated, texts must end in
// their chunk, folders nest at most kMaxListDepth deep, image ranges lie in
// "AIMG". A failed load answers false, sends nothing and builds nothing; the
// animation keeps what was read before the failure, with its state data
// resolved against that. Saves go through a temporary file, so a failed save
// leaves the old file.
#pragma once

#include <mediacore/AnimImage.h>
#include <mediacore/Animation.h>
#include <mediacore/RBitmap.h>

#include <corelib/MCString.h>
#include <corelib/MSRect.h>

#include <cstdint>

class IFile;
class RiffFile;

class MemAnimImage : public AnimImage {
public:
    static constexpr int32_t kCID = 4128;

    int32_t getCID() const override { return kCID; }
    RBitmap* getBitmap() override { return bitmap; }
    void setBitmap(RBitmap* value) { bitmap = value; }

private:
    PRBasic<RBitmap> bitmap;
};

class MemAnimation : public Animation {
public:
    static constexpr int32_t kMaxListDepth = 64;
    // Tables of clips that store no cells hold at most this many cells in
    // all of one file.
    static constexpr uint64_t kMaxBareCells = uint64_t{1} << 20;
    // The nesting of the image tree of global version 1.
    static constexpr int32_t kMaxImageTreeDepth = 1024;

    MemAnimation() = default;
    ~MemAnimation() override = default;

    MSRect getBoundingRect() override;
    bool loadAnimation(IFile* file) override;
    using Animation::loadAnimation;
    // A new, empty tree, no objects and an empty pool; the state data are
    // resolved against the empty tree, without an event.
    void clearAll() override;

    void shallowClone(MemAnimation* source);
    void unpackGfx();

    bool loadRiff(RiffFile* riff);
    bool saveAnimation(const MCString& path);
    bool writeRiff(RiffFile* riff);

private:
    bool loadMani(RiffFile* riff);
};
