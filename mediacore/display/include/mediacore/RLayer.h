// The base of everything drawn: sprites, groups, buttons, rooms. A layer has
// a place in its group (offset, priority), an opacity, a zoom, a z offset and
// a click threshold, its own event producer, and movement bindings that drive
// its values on every time step. A frame walks the tree three times with a
// LayerCopyData: precopy collects what changed, copy draws, postcopy
// remembers what was drawn. Layers are made by the host and live by their
// references (a group holds one on each child). A layer belongs to the thread
// that owns the display.
#pragma once

#include <mediacore/RBitmap.h>

#include <appshell/MyWinNotify.h>
#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/MSRect.h>
#include <corelib/RDList.h>
#include <corelib/RMovement.h>
#include <corelib/RRegion.h>

#include <atomic>
#include <cstdint>
#include <vector>

class DirtyPieces;
class IDirectDrawSurface7;
class RMultiLayer;

constexpr uint32_t kMsgTime = 0x04000000;
constexpr uint32_t kMsgHitTest = 0x02000000;

// Value ids of getValue and setValue.
constexpr int32_t kValueOffsetX = 1;
constexpr int32_t kValueOffsetY = 2;
constexpr int32_t kValueWidth = 3;
constexpr int32_t kValueHeight = 4;
constexpr int32_t kValueHandleX = 5;
constexpr int32_t kValueHandleY = 6;
constexpr int32_t kValueAlpha = 7;

// Hints read by the sprites.
constexpr int32_t kHintCopyWithoutBlend = 1;
constexpr int32_t kHintNoPrecopy = 2;

// Collect modes of a walk.
constexpr int32_t kCollectAll = 0;      // a full redraw: nothing is collected
constexpr int32_t kCollectChanges = 1;  // what changed since the last frame
constexpr int32_t kCollectAlways = 2;   // every visible sprite adds its area

// Walk flag bit 0: front-to-back drawing (not provided by groups).
constexpr int32_t kWalkFrontToBack = 1;

// The number of one frame's walks, shared by the records of the frame: a
// layer keeps answers about itself under the number they were worked out
// for, and they hold while the frame has that number. Each stamp and each
// renewal gets a number no other had. The frame's owner makes one per frame;
// a walk renews it after code that may have changed any layer (a walk of a
// class the engine does not know).
//
// Layers also keep a settled answer from one frame to the next (see
// RLayer::sinceDrawnIn) while keptEpoch stands still: it moves when a bitmap
// a sprite shows changes, and on every renewal, as the code walked may have
// changed layers in ways the answers cannot follow.
class FrameStamp {
public:
    FrameStamp();
    FrameStamp(const FrameStamp&) = delete;
    FrameStamp& operator=(const FrameStamp&) = delete;

    uint64_t number() const { return value; }
    void renew();

    static uint64_t keptEpoch()
    {
        return RBitmap::shownChanges() + renewals.load(std::memory_order_relaxed);
    }

private:
    uint64_t value = 0;
    static inline std::atomic<uint64_t> renewals{0};
};

// How a layer and everything below stand to the last frame drawn.
enum class SinceDrawn : uint8_t {
    // A class whose walks the engine does not know: walking it may change
    // other layers.
    Unknown,
    // The engine's own walks; something changed since drawn.
    Changed,
    // As drawn in the last frame: a precopy over a record whose place,
    // opacity, zoom and clip equal the last frame's would collect nothing,
    // and a postcopy would record nothing new.
    Settled,
};

// The walk record at one point of the tree. Offsets and clips are in target
// coordinates; alpha and zoom are the products of the groups above.
struct LayerCopyData {
    // Held by the walk's owner for the walk.
    RBitmap* target = nullptr;
    // Added to target coordinates where a sprite writes into the target.
    MSPoint targetShift;
    // The surface behind the target on the DirectDraw display; null elsewhere.
    IDirectDrawSurface7* surface = nullptr;
    RRegion* dirty = nullptr;
    // An index of dirty's pieces made by the owner of a draw walk; without
    // one, the sprites test every piece.
    const DirtyPieces* pieces = nullptr;
    int32_t mode = kCollectAll;
    int32_t flags = 0;
    MSPoint offset;
    MSPoint lastOffset;
    uint8_t alpha = 255;
    uint8_t lastAlpha = 255;
    float zOffset = 0.0f;
    float lastZOffset = 0.0f;
    float zoom = 1.0f;
    float lastZoom = 1.0f;
    bool clipOn = false;
    MSRect clip;
    bool lastClipOn = false;
    MSRect lastClip;
    // The frame's stamp; null for a walk of its own, whose layers keep no
    // answers.
    FrameStamp* frame = nullptr;
    // The bounding rectangle of dirty's pieces in a draw walk, found by the
    // first group that needs it, while the frame's number is boundsAt.
    MSRect dirtyBounds;
    uint64_t boundsAt = 0;
};

// The hit test answers with the layer hit in the record's object and a
// non-zero result; a refusal empties both.
void setHitResult(int32_t& result, MouseNotify* hit, RBasic* layer);

class RLayer : public RDListElem {
public:
    RLayer();
    ~RLayer() override;

    virtual void setOffset(const MSPoint& offset);
    // Clamped to 0..255.
    virtual void setAlpha(int32_t alpha);
    virtual RRegion& getCoverage();
    virtual RRegion& getDirtyRegion();
    virtual RRegion& getSolidRegion();
    virtual bool isVisible();
    // True for groups.
    virtual bool getBehaviourFlags();
    virtual MSRect getBoundingRect();
    virtual RMultiLayer* getMultiLayerPtr();
    virtual int32_t getValue(int32_t id);
    virtual void setValue(int32_t id, int32_t value);
    virtual void precopy(LayerCopyData* data);
    virtual void copy(LayerCopyData* data);
    virtual void postcopy(LayerCopyData* data);
    // Whether a time step would change nothing in this layer and below, so
    // that a group may pass it by: the only callbacks on the producers are
    // the engine's own handlers of a class that knows them exactly, and each
    // would do nothing. False where that is not known. Groups ask it through
    // idleOnTimeKept, so a true answer may rest only on state whose changes
    // call timeStateChanged (callbacks, movements and children do).
    virtual bool idleOnTime() const;
    // idleOnTime's answer, kept once true until timeStateChanged drops it:
    // an idle layer costs a group one test per time step.
    bool idleOnTimeKept() const
    {
        if (!idleKept)
            idleKept = idleOnTime();
        return idleKept;
    }
    // How the layer and everything below stand to the last frame, so that a
    // group may pass them by; children are asked through sinceDrawnIn(frame).
    // Unknown unless the class's walks are the engine's own. A Settled answer
    // may rest only on state whose every change calls drawnStateChanged (or,
    // for bitmaps, moves FrameStamp::keptEpoch).
    virtual SinceDrawn sinceDrawn(const FrameStamp* frame) const;
    // sinceDrawn asked once per frame: the answer is kept for the frame's
    // number (without a frame, asked anew). A Settled answer is also kept
    // across frames, until drawnStateChanged drops it or keptEpoch moves.
    SinceDrawn sinceDrawnIn(const FrameStamp* frame) const
    {
        if (!frame)
            return sinceDrawn(nullptr);
        return sinceDrawnAt == frame->number() ? sinceDrawnAnswer : sinceDrawnAnew(*frame);
    }

    RMultiLayer* getParent() const { return parent; }
    int32_t getPriority() const { return priority; }
    const MSPoint& getOffset() const { return offset; }
    uint8_t getAlpha() const { return alpha; }
    float getZoom() const { return zoom; }
    float getZBufferOffset() const { return zBufferOffset; }
    int32_t getHints() const { return hints; }
    int32_t getClickThreshold() const { return clickThreshold; }

    // A new priority re-files the layer in its group.
    void setPriority(int32_t value);
    void setZBufferOffset(float value);
    void setZoom(float value);
    void setHints(int32_t value) { hints = value; }
    // Clamped to 0..256: 0 is always hit, 256 never.
    void setClickThreshold(int32_t value);

    // The offset plus those of every group above.
    MSPoint getAbsoluteOffset() const;
    // The topmost group above; a group without parent answers itself.
    RMultiLayer* getRoot();

    // Binds, rebinds (movement set) or unbinds (movement null) the value id.
    // End modes: 0 unbinds the finished movement, 1 to 3 keep it.
    void bindMovement(int32_t valueId, RMovement* movement, int32_t channel, int32_t endMode, bool start);
    RMovement* getMovement(int32_t valueId) const;

    // Draws the rectangle of the layer (layer coordinates) into the bitmap
    // with its top-left corner at pos.
    void renderToBitmap(const MSRect& rect, RBitmap* bitmap, const MSPoint& pos, bool withPrecopy);

    CBProducer& getProducer() { return producer; }
    Linkable* getLinkable() { return &linkable; }

    // The values drawn in the last frame.
    uint8_t getLastAlpha() const { return lastAlpha; }
    const MSPoint& getLastOffset() const { return lastOffset; }
    int32_t getLastPriority() const { return lastPriority; }
    float getLastZBufferOffset() const { return lastZBufferOffset; }
    float getLastZoom() const { return lastZoom; }

protected:
    bool cbLayer(int32_t& result, uint32_t id, RBasic* param, void* user);
    // Something a time step may act on changed here: the kept idle answers
    // of this layer and of the groups above it are dropped. A group keeps
    // one only while each child keeps one, so the walk up ends at the first
    // layer that keeps none.
    void timeStateChanged();
    // Something a settled answer rests on changed here: the answers kept
    // across frames by this layer and the groups above it are dropped. A
    // group keeps one only while each child keeps one, so the walk up ends
    // at the first layer that keeps none.
    void drawnStateChanged();
    // Called by sinceDrawn: its answer, even Settled, is not to be kept
    // across frames.
    void refuseKeeping() const { keepRefused = true; }
    // Whether the layer keeps its Settled answer at the epoch.
    bool keepsSettled(uint64_t epoch) const { return settledSince == epoch; }
    // No movement is bound and every callback on the producer belongs to the
    // layer itself: one its own classes registered, as a game's callback
    // belongs to the game's object.
    bool ownHandlersIdle() const;
    // For a layer whose answer is Settled: a rectangle outside which a copy
    // over a record placing it at `at` with the zoom `zoomAbove` of the groups
    // above draws nothing, the record's clip aside. The whole plane unless
    // the class tells.
    virtual MSRect drawnBounds(const MSPoint& at, float zoomAbove) const;
    // The layer's own place, opacity and zoom are those of the last frame.
    bool placeSettled() const
    {
        return alpha == lastAlpha && priority == lastPriority && zBufferOffset == lastZBufferOffset
            && offset == lastOffset && zoom == lastZoom;
    }

private:
    friend class RMultiLayer;

    struct Binding {
        int32_t valueId;
        PRBasic<RMovement> movement;
        int32_t channel;
        int32_t endMode;
    };

    // sinceDrawnIn's answer when none is kept for the frame: asked and kept.
    SinceDrawn sinceDrawnAnew(const FrameStamp& frame) const;
    void timeStep(DWORD now);
    static void callbacksChanged(void* layer) { static_cast<RLayer*>(layer)->timeStateChanged(); }

    // First the fields a frame's settledness check and a group's time step
    // read of every child, beside the list links the walks read anyway:
    // idleOnTimeKept's answer, sinceDrawnIn's answer and the frame number it
    // is for (0: none), the keptEpoch the Settled answer is kept at (none:
    // the epoch never gets that far) and whether sinceDrawn refused keeping
    // it, then the place and the place drawn last.
    mutable bool idleKept = false;
    mutable SinceDrawn sinceDrawnAnswer = SinceDrawn::Unknown;
    mutable bool keepRefused = false;
    uint8_t alpha = 255;
    uint8_t lastAlpha = 255;
    mutable uint64_t sinceDrawnAt = 0;
    mutable uint64_t settledSince = kNoneKept;
    static constexpr uint64_t kNoneKept = UINT64_MAX;
    // The place in the parent's kept child array, as of its last filling.
    mutable uint32_t indexInGroup = 0;
    int32_t priority = 0;
    int32_t lastPriority = 0;
    MSPoint offset;
    MSPoint lastOffset;
    float zBufferOffset = 0.0f;
    float lastZBufferOffset = 0.0f;
    float zoom = 1.0f;
    float lastZoom = 1.0f;
    RMultiLayer* parent = nullptr;
    Linkable linkable;
    CBProducer producer;
    int32_t clickThreshold = 128;
    int32_t hints = 0;
    std::vector<Binding> bindings;
    // ownHandlersIdle's answer about the callbacks, at the list's change
    // count it was worked out for (none yet: no list counts that far).
    mutable uint64_t ownCheckedAt = UINT64_MAX;
    mutable bool ownOnly = false;
};
