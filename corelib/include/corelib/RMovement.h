// Movements: values (one or two floats) that change with time, bound to the
// layers, buttons and scrollbars that own them. The owner starts a movement
// with a tick count, feeds it the tick of every time step and reads its
// values. A movement belongs to the thread that runs the time steps.
//
// Ticks are GetTickCount milliseconds, which wrap at 2^32 after about 49.7
// days: every comparison of ticks is made on their modular difference, so a
// movement keeps running across the wrap. A tick more than 2^31 ms before the
// current one counts as earlier (time never runs backwards).
#pragma once

#include <corelib/RBasic.h>
#include <corelib/RBezier.h>
#include <platform/WinTypes.h>

class RMovement : public RBasic {
public:
    // Begins (again) at `now`: the value for `now` is ready at once.
    void start(DWORD now);
    // As start, but playing and paused stay as they are.
    void rewind(DWORD now);
    void stop(DWORD now);
    void pause(DWORD now);
    // Continues where pause() left, not counting the paused span; starts a
    // movement that is not playing.
    void resume(DWORD now);
    // One time step.
    void time(DWORD now);

    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }
    bool isFinished() const { return finished; }
    DWORD getActTime() const { return actTime; }
    DWORD getStartTime() const { return startTime; }

    // Called when the movement starts.
    virtual void subInit() {}
    // Computes the values for actTime.
    virtual void subTime() = 0;
    virtual LONG getDimensions() const = 0;
    // Value `index` (0 .. getDimensions() - 1; 0 for any other index).
    virtual float getValueF(LONG index) const = 0;
    // The value rounded to a pixel: the floor of value + 0.5.
    virtual LONG getValueL(LONG index) const;

protected:
    // Milliseconds since startTime, modulo 2^32.
    DWORD elapsed() const { return actTime - startTime; }
    // True while a leg of `duration` runs at actTime.
    bool legActive(DWORD duration) const { return duration != 0 && elapsed() < duration; }
    // As legActive, giving the leg's progress t in [0, 1).
    bool legRunning(DWORD duration, float& t) const;
    // The tick a follower's goData is given: -1 means the present tick.
    static DWORD tickOrNow(LONG time);

    bool playing = false;
    bool paused = false;
    bool finished = false;
    DWORD startTime = 0;
    DWORD prevTime = 0;
    DWORD actTime = 0;
};

// A ramp from `from` to `to` over `duration` ms that stops at its end.
class RMovement1DLinear : public RMovement {
public:
    RMovement1DLinear() = default;
    RMovement1DLinear(float from, float to, DWORD duration) { setData(from, to, duration); }
    RMovement1DLinear& setData(float from, float to, DWORD duration);

    void subTime() override;
    LONG getDimensions() const override { return 1; }
    float getValueF(LONG index) const override { return index == 0 ? value : 0.0f; }

private:
    DWORD duration = 0;
    float from = 0, to = 0, value = 0;
};

class RMovement2DLinear : public RMovement {
public:
    RMovement2DLinear() = default;
    RMovement2DLinear(float fromX, float fromY, float toX, float toY, DWORD duration)
    {
        setData(fromX, fromY, toX, toY, duration);
    }
    RMovement2DLinear& setData(float fromX, float fromY, float toX, float toY, DWORD duration);

    void subTime() override;
    LONG getDimensions() const override { return 2; }
    float getValueF(LONG index) const override { return index == 0 ? valueX : index == 1 ? valueY : 0.0f; }

private:
    DWORD duration = 0;
    float fromX = 0, fromY = 0, toX = 0, toY = 0, valueX = 0, valueY = 0;
};

// An eased ramp: the quintic Bernstein curve over from, from, from, to, to,
// to, which starts and ends with zero speed; stops at its end.
class RMovement1DBezier5 : public RMovement {
public:
    RMovement1DBezier5() = default;
    RMovement1DBezier5(float from, float to, DWORD duration) { setData(from, to, duration); }
    RMovement1DBezier5& setData(float from, float to, DWORD duration);

    void subTime() override;
    LONG getDimensions() const override { return 1; }
    float getValueF(LONG index) const override { return index == 0 ? value : 0.0f; }

private:
    DWORD duration = 0;
    float control[6] = {};
    float value = 0;
};

// Glides linearly towards a target that may change while it moves; it never
// stops itself.
class RMovement1DFollowerL : public RMovement {
public:
    RMovement1DFollowerL() = default;
    explicit RMovement1DFollowerL(float v) { setData(v); }
    // Jumps to v.
    RMovement1DFollowerL& setData(float v);
    // Heads from the value at `time` (-1: now) to `target` in `duration` ms.
    void goData(float target, DWORD duration, LONG time);
    bool isActive() const;

    void subTime() override;
    LONG getDimensions() const override { return 1; }
    float getValueF(LONG index) const override { return index == 0 ? value : 0.0f; }

private:
    DWORD duration = 0;
    float from = 0, to = 0, value = 0;
};

// Glides along a quintic curve per axis towards a target that may change
// while it moves; a new leg leaves in the direction of the old one. It never
// stops itself.
class RMovement2DFollowerB5 : public RMovement {
public:
    RMovement2DFollowerB5() = default;
    RMovement2DFollowerB5(float x, float y) { setData(x, y); }
    // Jumps to (x, y).
    RMovement2DFollowerB5& setData(float x, float y);
    // A new leg from the value at `time` (-1: now) to (x, y) in `duration` ms.
    void goData(float x, float y, DWORD duration, LONG time);
    // Retargets the running leg, keeping its end time; jumps when no leg runs.
    void updateData(float x, float y);
    bool isActive() const;
    DWORD getDuration() const { return duration; }
    DWORD getRestDuration() const;

    void subTime() override;
    LONG getDimensions() const override { return 2; }
    float getValueF(LONG index) const override { return index == 0 ? valueX : index == 1 ? valueY : 0.0f; }

private:
    void retarget(float x, float y);

    DWORD duration = 0;
    float controlX[6] = {};
    float controlY[6] = {};
    float valueX = 0, valueY = 0;
};

// A ramp from `from` to `to` over `duration` ms (a float) smoothed at both
// ends by the cubic smoothstep 3s^2 - 2s^3, so it starts and stops with zero
// speed; stops at its end. A duration that is not positive jumps to `to`.
class RMovementLineSmooth : public RMovement {
public:
    RMovementLineSmooth() = default;
    RMovementLineSmooth(float from, float to, float duration) { setData(from, to, duration); }
    RMovementLineSmooth& setData(float from, float to, float duration);

    void subTime() override;
    LONG getDimensions() const override { return 1; }
    float getValueF(LONG index) const override { return index == 0 ? value : 0.0f; }

private:
    float from = 0, to = 0, duration = 0, value = 0;
};

// Walks its own copy of a Bezier path by distance at `speed` path units per
// second; stops at the path's last point.
class RMovement2DCurve : public RMovement {
public:
    RMovement2DCurve() = default;
    RMovement2DCurve(RBezier* path, float speed) { setData(path, speed); }
    // Copies the points of `path` (the caller keeps it; null keeps the
    // present path) and sets the speed.
    RMovement2DCurve& setData(RBezier* path, float speed);

    void subInit() override;
    void subTime() override;
    LONG getDimensions() const override { return 2; }
    float getValueF(LONG index) const override { return index == 0 ? valueX : index == 1 ? valueY : 0.0f; }

private:
    float speed = 0;
    // Held as a static object: a reference taken on it never deletes it.
    StRBasic<RBezier> path;
    float valueX = 0, valueY = 0;
};
