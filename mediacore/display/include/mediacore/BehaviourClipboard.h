// The bridge between the system clipboard and the engine's ClipboardLists.
// In mode 1 the engine's own list is on the clipboard: its out-elements are
// offered to other programs, its internal elements stay in the process and
// reading gives the same list back. In mode 0 reading gives a new list of
// in-elements, one per format another program offers, whose data is fetched
// when first asked for. Losing the clipboard to another program switches to
// mode 0. Layers reach it through the root messages 0x40107200 to
// 0x40107203 (the behaviour object is the root group). Belongs to the
// thread that owns the root; the loss arrives there as a message.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/ClipboardList.h>

class ClipboardSource;

class BehaviourClipboard : public BehaviourBaseEx {
public:
    BehaviourClipboard() = default;
    // Flushes, so that the offered data outlives the engine.
    ~BehaviourClipboard() override;

    int32_t getCID() const override { return 4210; }

    bool checkClipboardData();
    // Mode 1: the own list; mode 0: a new list of what other programs offer.
    ClipboardList* getClipboard();
    void setClipboard(ClipboardList* list);
    void flushClipboard();
    int32_t getMode() const { return mode; }

    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;

private:
    friend class ClipboardSource;

    // The clipboard went to another program with the current source.
    void sourceGone(ClipboardSource* source);

    int32_t mode = 0;
    PRBasic<ClipboardList> ownList;
    ClipboardSource* currentSource = nullptr;
};
