// The software pointer of a scene: a group whose children are the scene and
// which moves one or two pointer animations over it. The look is a shape
// (an animation file), a state, an optional prefix and a pressed flag; with
// auto shape the layer under the pointer is asked on every time step which
// state to show (kMsgCursorShape). A simulation queue glides a simulated
// pointer and injects presses and releases into the layers under it while
// real input to the scene is swallowed. The owner adds the pointer
// animations to the tree (above the scene, never answering hits) and feeds
// the real position with setCursorPos. Ticks are compared as 32-bit
// wrap-around differences. Belongs to the thread that owns the display.
#pragma once

#include <mediacore/RMultiLayer.h>
#include <mediacore/StateAnim.h>

#include <corelib/IFile.h>
#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>
#include <corelib/RMovement.h>

#include <cstdint>

constexpr uint32_t kMsgCursorShape = 0x40101400;
constexpr uint32_t kMsgSimulateDone = 0x40101401;

class CursorShapeNotify : public RBasic {
public:
    CursorShapeNotify() = default;
    CursorShapeNotify(RBasic* from, uint32_t v, int32_t px, int32_t py, const MCString& shapeName,
                      const MCString& stateName, RBasic* obj)
        : sender(from), value(v), x(px), y(py), shape(shapeName), state(stateName), object(obj)
    {
    }
    CursorShapeNotify(RBasic* from, uint32_t v, int32_t px, int32_t py, const MCString& shapeName,
                      const MCString& stateName, const MCString& extraText, RBasic* obj)
        : sender(from), value(v), x(px), y(py), shape(shapeName), state(stateName), extra(extraText), object(obj)
    {
    }
    RBasic* sender = nullptr;
    uint32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
    MString shape;
    MString state;
    MString extra;
    MString answerState;
    MString answerPrefix;
    PRBasic<RBasic> object;
};

class SimulateNotify : public RBasic {
public:
    SimulateNotify() = default;
    SimulateNotify(RBasic* from, int32_t v) : sender(from), value(v) {}
    RBasic* sender = nullptr;
    int32_t value = 0;
};

struct CursorRecord {
    bool visible = true;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t glideTime = 0;
    bool down = false;
    PRBasic<IFile> shapeFile;
    MString shape;
    MString state = "norm";
    MString prefix;
};

class SimulationStep : public RDListElem {
public:
    enum Kind : int32_t {
        kFollowReal = 1, kGoTo = 2, kLeftDown = 3, kLeftUp = 4, kWait = 5, kRightDown = 6, kRightUp = 7
    };
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t time = 0;
    int32_t timePer100 = 0;
    bool notify = false;
    int32_t value = 0;
};

// What updateCursors does for one half (real or simulated pointer).
struct CursorUpdate {
    bool force = false;
    bool reload = false;
    bool animateState = false;
    bool animatePos = false;
};

class CursorLayer : public RMultiLayer {
public:
    static constexpr int32_t kCID = 4116;

    // Simulation states.
    static constexpr int32_t kSimOff = 0;
    static constexpr int32_t kSimIdle = 2;
    static constexpr int32_t kSimTakeNext = 3;
    static constexpr int32_t kSimStepDone = 4;
    static constexpr int32_t kSimFinishStep = 5;
    static constexpr int32_t kSimFollowReal = 6;
    static constexpr int32_t kSimGoTo = 7;
    static constexpr int32_t kSimWait = 10;

    CursorLayer();
    ~CursorLayer() override;

    int32_t getCID() const override { return kCID; }

    virtual void setCursor(StateAnim* anim);
    virtual void setCursor2(StateAnim* anim);
    virtual void setSimulation(bool on);
    virtual void enableAutoShape(bool on) { autoShape = on; }
    virtual void setCursorPos(int32_t x, int32_t y);
    virtual void setCursorDown(bool down);
    virtual void setCursorShape(IFile* file);
    virtual void setCursorShape(const MCString& name);
    virtual void setCursorState(const MCString& state);
    virtual void goCursorState(const MCString& state);
    virtual void setPrefix(const MCString& prefix);
    virtual MString getPrefix(const MCString& prefix, const MCString& state, bool down);

    void simGoCursorStateImm(const MCString& state);
    MString getCursorShape() const { return wantedReal.shape; }
    MString getCursorState() const { return wantedReal.state; }
    MString getSimCursorShape() const { return wantedSim.shape; }
    MString getSimCursorState() const { return wantedSim.state; }
    MSPoint getSimCursorPos() const;
    int32_t getSimState() const { return simState; }

    void setState(int32_t state);
    void simFollowRealCursor(int32_t time, int32_t timePer100, int32_t value);
    void simSetCursorPos(int32_t x, int32_t y, int32_t time, int32_t timePer100, int32_t value);
    void simLBDown(int32_t value);
    void simLBUp(int32_t value);
    void simRBDown(int32_t value);
    void simRBUp(int32_t value);
    void simWait(int32_t time, int32_t value);
    void simClick(int32_t hold, int32_t value);
    void simRClick(int32_t hold, int32_t value);

    bool cbThisPre(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbThisPost(int32_t& result, uint32_t id, RBasic* param, void* user);

protected:
    // The topmost child at the point, asked on behalf of the simulated
    // pointer when `simulated`; the record receives the answer.
    RLayer* hitAt(MouseNotify* hit, bool simulated);
    // Where the pointer shown (the simulated one while simulating) stands,
    // in this layer's coordinates; false without a pointer animation.
    bool pointerPosition(MSPoint& at) const;
    bool isSimulating() const { return simState != kSimOff; }

private:
    void updateCursors(CursorUpdate real = {}, CursorUpdate sim = {});
    void applyHalf(CursorRecord& shown, CursorRecord& wanted, StateAnim* anim, RMovement2DFollowerB5* follower,
                   CursorUpdate flags);
    StateAnim* simAnim() const { return cursor2 ? cursor2 : cursor; }
    RMovement2DFollowerB5* simFollower() const { return cursor2 ? follower2 : follower1; }
    void bind(PRBasic<StateAnim>& holder, StateAnim* anim, RMovement2DFollowerB5* follower);
    void queue(int32_t kind, int32_t x, int32_t y, int32_t time, int32_t timePer100, bool notify, int32_t value);
    void glide(int32_t x, int32_t y);
    void inject(uint32_t mouseId);
    void simulatedMove();
    void askShape();

    bool autoShape = true;
    PRBasic<StateAnim> cursor;
    PRBasic<StateAnim> cursor2;
    PRBasic<RMovement2DFollowerB5> follower1;
    PRBasic<RMovement2DFollowerB5> follower2;
    CursorRecord shownReal;
    CursorRecord wantedReal;
    CursorRecord shownSim;
    CursorRecord wantedSim;
    int32_t simState = kSimOff;
    bool inSimQuery = false;
    uint32_t waitUntil = 0;
    StRBasic<RDList<SimulationStep>> steps;
};
