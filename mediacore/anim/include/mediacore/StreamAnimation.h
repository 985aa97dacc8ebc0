// The animation whose images stay in the file until they are wanted: it
// reads the objects, the clip tree and the image table of an "ANI2" file,
// keeps the file open and fetches each image's bytes through a FileObject
// while a request pass names it. The control drives it: startRequest, the
// tracks' requestImage calls, endRequest (opens, retimes or drops fetches),
// checkBaseState (the images of the base state have arrived) and takeImages
// (arrived bytes become bitmaps). StreamAnimImage is its pool image.
//
// The file is hostile: image table counts are bounded by their chunk or the
// file, ids of the table must ascend strictly, and every fetch is a range of
// a view of the "AIMG" chunk, so none can leave it. Raw pixel images (global
// version 1) keep their line tables as offsets into the fetched block,
// checked when the bytes are taken. A failed load answers false, sends
// nothing, opens no fetch and leaves the animation empty. Belongs to the
// thread that runs the idle step; fetches may run on the job worker.
#pragma once

#include <mediacore/AnimImage.h>
#include <mediacore/Animation.h>
#include <mediacore/FileObject.h>
#include <mediacore/RBitmap.h>

#include <corelib/IFile.h>
#include <corelib/RMovement.h>

#include <cstdint>
#include <memory>
#include <vector>

class RiffFile;

class StreamAnimImage : public AnimImage {
public:
    static constexpr int32_t kCID = 4129;
    // Raw pixel data, or a whole image file.
    static constexpr int32_t kKindRaw = 0;
    static constexpr int32_t kKindImageFile = 1;

    StreamAnimImage() : bitmap(new RBitmap) {}
    ~StreamAnimImage() override;

    int32_t getCID() const override { return kCID; }
    RBitmap* getBitmap() override { return bitmap; }

    int32_t getOffset() const { return offset; }
    int32_t getLength() const { return length; }
    int32_t getKind() const { return kind; }
    bool isLoaded() const { return loaded; }
    FileObject* getFileObject() const { return fileObject; }
    int32_t getOpenedFrom() const { return openedFrom; }
    int32_t getOpenedUntil() const { return openedUntil; }
    int32_t getRequestIndex() const { return requestIndex; }
    bool isWanted() const { return wanted; }
    uint32_t getFrom() const { return from; }
    uint32_t getUntil() const { return until; }
    // Loaded, or its fetched bytes are in memory.
    bool isAvailable();

private:
    friend class StreamAnimation;

    void updateFetch();
    void dropFetch();
    void take();

    // A view of the "AIMG" chunk, shared by all images.
    PRBasic<IFile> file;
    int32_t offset = 0;
    int32_t length = 0;
    // A raw image keeps its format, base size and offset in the bitmap
    // while it has no memory.
    PRBasic<RBitmap> bitmap;
    int32_t kind = kKindImageFile;
    bool loaded = false;
    PRBasic<FileObject> fileObject;
    int32_t openedFrom = -1;
    int32_t openedUntil = -1;
    int32_t requestIndex = -1;
    bool wanted = false;
    uint32_t from = 0xFFFFFFFF;
    uint32_t until = 0xFFFFFFFF;
};

class StreamAnimation : public Animation {
public:
    StreamAnimation();
    ~StreamAnimation() override;

    bool loadAnimation(IFile* file) override;
    using Animation::loadAnimation;
    void clearAll() override;
    void startRequest(bool restart) override;
    void requestImage(int32_t id, int32_t from, int32_t until) override;
    void endRequest() override;
    bool checkBaseState() override;
    void takeImages() override;
    void precopy(LayerCopyData* data) override;

    using Animation::setAlpha;
    // Fades the alpha over `time` ms; 0 sets it at once.
    void setAlpha(int32_t alpha, uint32_t time);

    const std::vector<StreamAnimImage*>& getRequests() const { return requests; }
    StreamAnimImage* getStreamImage(int32_t id) const;

private:
    bool loadRiff(RiffFile& riff, int64_t sourceBytes);
    bool readImageTable(RiffFile& riff);
    // Global version 1; `none` when the file counts no images.
    bool readImageTree(RiffFile& riff, int64_t sourceBytes, bool& none);
    bool readTreeNode(RiffFile& riff, int32_t depth);
    bool allocateBlock(int64_t count);
    void requestCells(AnimFrameImage* cell, int32_t from, int32_t until);
    std::vector<StreamAnimImage*> poolInOrder() const;

    PRBasic<IFile> file;
    std::vector<StreamAnimImage*> requests;
    // Images allocated in one piece; each is pinned, so the pool's
    // references never delete one.
    std::unique_ptr<StRBasic<StreamAnimImage>[]> block;
    int64_t blockCount = 0;
    int64_t blockUsed = 0;
    PRBasic<RMovement1DFollowerL> alphaFollower;
};
