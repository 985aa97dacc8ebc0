// Keeps the display's size equal to the client size of a resizable window.
// Joins the root layer (behaviour object, whose producer hears the size
// notices), the display (object 2) and the main window object (object 3).
// While the user drags, the game is asked for the size it accepts
// (kMsgSizeQuery, answered in the record's new size) and the window snaps
// to that answer. Belongs to the window's thread.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/RDisplay.h>

#include <appshell/int_MyWin.h>

#include <corelib/MSPoint.h>

constexpr uint32_t kMsgSizeMoveBegins = 0x06106B00;
constexpr uint32_t kMsgSizeChanged = 0x06106B01;
constexpr uint32_t kMsgSizeMoveEnds = 0x06106B02;
constexpr uint32_t kMsgDisplaySized = 0x06106B03;
constexpr uint32_t kMsgSizeQuery = 0x06106B05;

// The edge flags of a size query: bit 1 the left edge moves (else the
// right), bit 2 the top edge (else the bottom).
constexpr int32_t kSizeLeft = 1;
constexpr int32_t kSizeTop = 2;

class BehaviourDisplaySizeable : public BehaviourLink2 {
public:
    int32_t getCID() const override { return 4203; }

    // The edge flags of a WM_SIZING edge (WMSZ_LEFT 1 to WMSZ_BOTTOMRIGHT 8);
    // 0 for any other value.
    static int32_t edgeFlags(WPARAM edge);

    bool cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbBehaviour3A(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    void behaviourObjectChanged() override { object = getBehaviourObject(); }
    void behaviourObject2Changed() override { display = dynamic_cast<RDisplay*>(getBehaviourObject2()); }
    void behaviourObject3Changed() override { window = dynamic_cast<int_MyWin*>(getBehaviourObject3()); }

private:
    void onSizing(WPARAM edge, RECT* dragged);
    void sizeChangedStep();
    void displayStep();
    void post(uint32_t id, const MSPoint& a, const MSPoint& b, const MSPoint& c);
    MSPoint displaySize() const;

    RBasic* object = nullptr;
    RDisplay* display = nullptr;
    int_MyWin* window = nullptr;
    bool inSizeMove = false;
    MSPoint clientSize;
    MSPoint lastDisplaySize;
};
