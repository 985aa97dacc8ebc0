// The animation layer: a layer group showing one picture at a time, built
// from its objects' resting frames, a base-state clip and further clips, with
// an image pool and a clip tree. Loading and clearing belong to the
// subclasses. The animation owns its objects, pool and tree; the base list,
// the base clip and the add-buffer clips are held by reference and resolved
// again whenever the tree is replaced. 0x40100B00 (null parameter) goes out
// on the animation's producer when its state data change. Belongs to the
// thread that owns the display.
#pragma once

#include <mediacore/AnimFrames.h>
#include <mediacore/AnimImage.h>
#include <mediacore/AnimList.h>
#include <mediacore/AnimObject.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>
#include <vector>

class IFile;

constexpr uint32_t kMsgAnimationChanged = 0x40100B00;

struct AddBuffer {
    MString name;
    int32_t valueA = 0;
    int32_t valueB = 0;
    PRBasic<AnimListAnim> clip;
};

class Animation : public RMultiLayer {
public:
    static constexpr int32_t kCID = 4107;

    Animation();
    ~Animation() override;

    int32_t getCID() const override { return kCID; }

    virtual bool loadAnimation(IFile* file) = 0;
    virtual void clearAll() = 0;
    virtual void finishBuild();
    virtual AnimListList* newAnimListList();
    virtual AnimListAnim* newAnimListAnim();
    virtual AnimObject* newAnimObject();
    virtual void startRequest(bool) {}
    virtual void requestImage(int32_t, int32_t, int32_t) {}
    virtual void endRequest() {}
    virtual bool checkBaseState() { return true; }
    virtual void takeImages() {}

    void precopy(LayerCopyData* data) override;

    // clearAll, then the named file through the file manager.
    bool loadAnimation(const MCString& name);

    AnimImage* getImage(int32_t id) const { return images->getImage(id); }
    AnimImageList* getImageList() const { return images; }
    RDList<AnimObject>* getObjects() const { return objects; }
    AnimListList* getRootList() const { return rootList; }
    const MString& getText() const { return text; }
    void setText(const MCString& value) { text = value; }
    // A wait for streamed data, due in the next precopy.
    void setWaitFlag(bool value);
    bool getWaitFlag() const { return waitFlag; }

    void setBaseState(const MCString& name);
    const MString& getBaseState() const { return baseStateName; }
    void setBaseList(const MCString& path);
    AnimListList* getBaseList() const { return baseList; }
    AnimListAnim* getBaseClip() const { return baseClip; }
    void recalcStateData();
    void setAddBuffer(const MCString& name, int32_t valueA, int32_t valueB);
    void setMultiAddBuffer(const AddBuffer* buffers, int32_t count);
    const std::vector<AddBuffer>& getAddBuffers() const { return addBuffers; }

    AnimListAnim* findAnim(const MCString& name);
    AnimListAnim* findAnim(const MCString& path, const MCString& start, const MCString& name, const MCString& end);

    void initBuild();
    void addBuild(AnimListAnim* clip, int32_t frame);

    // Polls checkBaseState every `step` ms (sleeping) until `timeout`.
    bool waitBaseState(int32_t timeout, int32_t step);
    void setClickThreshold(int32_t value);
    // A new standard-format-19 bitmap of every object picture; the caller
    // owns it. `offset` receives the mask's position in layer coordinates.
    RBitmap* getMask(MSPoint* offset);

protected:
    // The folder findAnim searches for `path`: the base list (else the root)
    // for an empty path, else the folders named from the root; null when one
    // is missing.
    AnimListList* clipFolder(const MCString& path) const;
    // Resolves the base list, base clip and add-buffer clips against the
    // current tree without telling anyone.
    void resolveStateData();
    void sendChanged();

    PRBasic<RDList<AnimObject>> objects;
    PRBasic<AnimListList> rootList;
    PRBasic<AnimImageList> images;

private:
    MString text;
    bool waitFlag = false;
    MString baseStateName;
    MString baseListPath;
    std::vector<AddBuffer> addBuffers;
    PRBasic<AnimListList> baseList;
    PRBasic<AnimListAnim> baseClip;
};
