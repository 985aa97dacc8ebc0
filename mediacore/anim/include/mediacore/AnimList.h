// The clip tree of an animation: AnimListList folders hold folders and
// AnimListAnim clips in order; a clip holds one AnimObjectFrames table per
// object it touches, ordered by object id. Folders hold their children by
// reference; the animation holds the root. Names and states compare without
// regard to case. Belongs to the thread that owns the animation.
#pragma once

#include <mediacore/AnimFrames.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>
#include <corelib/RMString.h>
#include <corelib/ZnArray.h>

#include <cstdint>
#include <span>

class Animation;

class AnimListElem : public RDListElem {
public:
    explicit AnimListElem(Animation* owner) : owner(owner) {}

    Animation* getOwner() const { return owner; }
    AnimListElem* getParent() const { return parent; }
    void setParent(AnimListElem* value) { parent = value; }
    const MString& getName() const { return name; }
    void setName(const MCString& value) { name = value; }
    // The folder names between the root and this node, each followed by "/".
    MString getPath() const;

private:
    Animation* owner;
    AnimListElem* parent = nullptr;
    MString name = "default";
};

class AnimListAnim;

// One look-up of AnimListList::findAnim; `found` holds its answer once asked.
struct ClipQuery {
    MCString start;
    MCString name;
    MCString end;
    AnimListAnim* found = nullptr;
};

class AnimListList : public AnimListElem {
public:
    static constexpr int32_t kCID = 4108;

    explicit AnimListList(Animation* owner) : AnimListElem(owner) {}
    ~AnimListList() override;

    int32_t getCID() const override { return kCID; }

    RDList<AnimListElem>* getAnimList() { return &children; }
    void addAnim(AnimListElem* node);
    void addAnimHead(AnimListElem* node);
    // Behind `after` (before `before`) when it is a child, else at the tail
    // (head).
    void addAnimAfter(AnimListElem* node, AnimListElem* after);
    void addAnimBefore(AnimListElem* node, AnimListElem* before);
    AnimListList* findPath(const MCString& name);
    AnimListAnim* findAnim(const MCString& start, const MCString& name, const MCString& end);
    // Answers every query as findAnim would, in one walk over the children.
    void findAnims(std::span<ClipQuery> queries);
    // A new array of the names of the clip children; the caller owns it.
    ZnArray<RMString>* getAnimNameList();

private:
    StRBasic<RDList<AnimListElem>> children;
};

class AnimListAnim : public AnimListElem {
public:
    static constexpr int32_t kCID = 4109;

    explicit AnimListAnim(Animation* owner) : AnimListElem(owner) {}
    ~AnimListAnim() override;

    int32_t getCID() const override { return kCID; }

    const MString& getStartState() const { return startState; }
    void setStartState(const MCString& value) { startState = value; }
    const MString& getEndState() const { return endState; }
    void setEndState(const MCString& value) { endState = value; }
    int32_t getAnzFrames() const { return frameCount; }
    // Resizes every table to that many frames, keeping its channels.
    void setAnzFrames(int32_t frames);
    int32_t getFPS() const { return fps; }
    void setFPS(int32_t value) { fps = value; }
    // Replaces the table of the same object id in place, else inserts it
    // before the first greater object id.
    void setObjectFrames(AnimObjectFrames* frames);
    RDList<AnimObjectFrames>* getObjectFrames() { return &objectFrames; }

private:
    MString startState = "default";
    MString endState = "default";
    int32_t frameCount = 0;
    int32_t fps = 15;
    StRBasic<RDList<AnimObjectFrames>> objectFrames;
};
