// The cells of an animation: AnimFrameImage is one picture cell (an image
// number of the pool with a position and size), AnimObjectFrames the table of
// cells of one object in one clip, frame count x channel count cells stored
// channel by channel (cell of frame f and channel c at f + c x frame count).
// Owned by reference from their clip or object. Belongs to the thread that
// owns the animation.
#pragma once

#include <corelib/RDList.h>

#include <cstdint>
#include <vector>

class Animation;
class AnimImage;
class AnimListAnim;

class AnimFrameImage : public RBasic {
public:
    static constexpr uint32_t kNoImage = 0xFFFFFFFF;

    explicit AnimFrameImage(Animation* owner) : owner(owner) {}

    AnimImage* getImage() const;
    void clear();
    void copyFrame(const AnimFrameImage* other);

    uint32_t getImageno() const { return imageno; }
    void setImageno(uint32_t value) { imageno = value; }
    int32_t getX() const { return x; }
    void setX(int32_t value) { x = value; }
    int32_t getY() const { return y; }
    void setY(int32_t value) { y = value; }
    int32_t getWidth() const { return width; }
    void setWidth(int32_t value) { width = value; }
    int32_t getHeight() const { return height; }
    void setHeight(int32_t value) { height = value; }
    int32_t getDX() const { return dx; }
    int32_t getDY() const { return dy; }
    void setMove(int32_t valueX, int32_t valueY)
    {
        dx = valueX;
        dy = valueY;
    }
    void addMove(int32_t valueX, int32_t valueY);

private:
    Animation* owner;
    uint32_t imageno = kNoImage;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};

class AnimObjectFrames : public RDListElem {
public:
    // Modes: what the cells do to their object.
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeMove = 1;
    static constexpr int32_t kModeCells = 2;

    explicit AnimObjectFrames(AnimListAnim* owner);
    ~AnimObjectFrames() override;

    // Kept channels keep their cells for kept frames; new frames copy the
    // channel's old last frame; new channels get blank cells. Negative counts
    // count as 0. False (table unchanged) when the table would not fit memory.
    bool setAnzFC(int32_t frames, int32_t channels);
    // Null outside the table.
    AnimFrameImage* getFrame(int32_t frame, int32_t channel) const;

    void setVisible(bool visible) { flags = visible ? (flags | 1u) : (flags & ~1u); }
    void setFlags(uint32_t value) { flags = value; }
    void setMode(int32_t value) { mode = value; }
    void setId(int32_t value) { objectId = value; }
    int32_t getAnzFrames() const { return frameCount; }
    int32_t getAnzChannels() const { return channelCount; }
    int32_t getObjectId() const { return objectId; }
    int32_t getMode() const { return mode; }
    uint32_t getFlags() const { return flags; }
    bool isVisible() const { return (flags & 1u) != 0; }
    AnimListAnim* getOwner() const { return owner; }

private:
    Animation* ownerAnimation() const;

    AnimListAnim* owner;
    int32_t objectId = -1;
    uint32_t flags = 1;
    int32_t mode = kModeNone;
    int32_t frameCount = 0;
    int32_t channelCount = 0;
    std::vector<PRBasic<AnimFrameImage>> table;
};
