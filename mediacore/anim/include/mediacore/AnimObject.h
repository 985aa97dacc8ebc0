// One object of an animation: per channel a resting frame, a name, two
// values and the frame being built; shown through its own image sprite, a
// child layer of the animation. An object with two channels or more composes
// its picture from its channel-0 image and the textures of its child objects.
// Owned by reference from the animation's object list. Belongs to the thread
// that owns the animation.
#pragma once

#include <mediacore/AnimFrames.h>
#include <mediacore/RBitmap.h>
#include <mediacore/RImageSprite.h>

#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>
#include <vector>

class Animation;
class AnimListList;

class AnimObject : public RDListElem {
public:
    explicit AnimObject(Animation* owner);
    ~AnimObject() override;

    // Also sets the sprite's priority to minus the object id.
    void setIDs(int32_t objectId, int32_t parentId, int32_t subId);
    // Kept channels keep their frames, names and values; false (nothing
    // changed) when the arrays would not fit memory.
    bool setChannels(int32_t channels);

    void initBuild();
    void addBuild(AnimObjectFrames* frames, int32_t frame);
    void startCompose();
    void addCompose(AnimObject* child);
    void finishBuild();
    // Moves the resting frame of the channel; for channel 0 the clips below
    // `list` move the object's cells back, so their pictures stay in place.
    void move(AnimListList* list, int32_t channel, const MSPoint& delta);
    void move2(AnimListList* list, int32_t channel, const MSPoint& delta);

    int32_t getObjectId() const { return objectId; }
    int32_t getParentObjectId() const { return parentId; }
    int32_t getParentObjectSubId() const { return subId; }
    uint32_t getFlags() const { return flags; }
    void setFlags(uint32_t value) { flags = value; }
    int32_t getChannels() const { return channelCount; }
    // Null outside the channels.
    AnimFrameImage* getBaseFrame(int32_t channel) const;
    AnimFrameImage* getCurrentFrame(int32_t channel) const;
    void setBaseFrame(int32_t channel, AnimFrameImage* frame);
    const MString& getChannelName(int32_t channel) const { return names[static_cast<size_t>(channel)]; }
    void setChannelName(int32_t channel, const MCString& name) { names[static_cast<size_t>(channel)] = name; }
    int32_t getValueA(int32_t channel) const { return valuesA[static_cast<size_t>(channel)]; }
    int32_t getValueB(int32_t channel) const { return valuesB[static_cast<size_t>(channel)]; }
    void setValues(int32_t channel, int32_t a, int32_t b);
    bool isBaseBuild() const { return baseFlag; }
    // The two flags initBuild and addBuild set, for putting a saved look back.
    bool isVisibleInBuild() const { return visibleInBuild; }
    void setBuildFlags(bool base, bool visible)
    {
        baseFlag = base;
        visibleInBuild = visible;
    }
    RImageSprite* getSprite() const { return sprite; }
    RBitmap* getComposed() const { return composed; }

private:
    // Channel c's frame of this build: the resting one while only the base
    // state is built.
    AnimFrameImage* shownFrame(int32_t channel) const;
    static void moveClips(AnimListList* list, int32_t objectId, const MSPoint& delta);

    Animation* owner;
    uint32_t flags = 1;
    int32_t objectId = -1;
    int32_t parentId = -1;
    int32_t subId = -1;
    int32_t channelCount = 0;
    // What a build reads and writes comes first, close together: a state
    // change builds the picture of one object after another.
    std::vector<PRBasic<AnimFrameImage>> baseFrames;
    std::vector<PRBasic<AnimFrameImage>> currentFrames;
    int32_t baseX = 0;
    int32_t baseY = 0;
    bool baseFlag = true;
    bool visibleInBuild = false;
    PRBasic<RBitmap> composed;
    PRBasic<RImageSprite> sprite;
    std::vector<MString> names;
    std::vector<int32_t> valuesA;
    std::vector<int32_t> valuesB;
};
