// A track of the editor's animation control: elements on the timeline, each
// selected or not, and the range they cover (smallest start, largest end and
// the number selected). An edit track plays nothing; it stands at the
// position the control gives it. Subclasses read and write their chunk list
// of the control file. Belongs to the thread of the idle step.
#pragma once

#include <mediacore/AnimTrack.h>

#include <corelib/RDList.h>

#include <cstdint>
#include <functional>

class RiffFile;

// One element of an edit track, covering [getStart(), getEnd()).
class EditTrackElem : public RDListElem {
public:
    virtual int32_t getStart() const = 0;
    virtual int32_t getEnd() const = 0;
    bool isSelected() const { return selected; }
    // The track's range follows at its next updateElem.
    void setSelected(bool on) { selected = on; }

private:
    bool selected = false;
};

class EditAnimTrack : public AnimTrack {
public:
    static constexpr int32_t kCID = 4111;

    using AnimTrack::AnimTrack;

    int32_t getCID() const override { return kCID; }
    int32_t getMinTime() override { return minTime; }
    int32_t getMaxTime() override { return maxTime; }
    bool isSynchronizer() override { return false; }
    bool isSynchronizable() override { return true; }
    int32_t getPos() override { return pos; }
    void setPos(int32_t p) override { pos = p; }

    // The track's list in the control file; false when a write failed.
    virtual bool writeRiff(RiffFile* riff) = 0;

    int32_t getAnzElem();
    // In the order they were made.
    RDList<EditTrackElem>& getElems() { return elemList; }
    int32_t getSelectedCount() const { return selectedCount; }
    // Recomputes the range after elements were added, changed or selected.
    void updateElem();

protected:
    // Appends `elem`, unselected, after the elements there are.
    void addElem(EditTrackElem* elem);
    // Calls `write` for the unselected elements in order, then for the
    // selected ones; false at the first element it answers false for.
    bool forEachInSaveOrder(const std::function<bool(EditTrackElem&)>& write);
    // "TRKH": version 1 and the name. Reading stands inside the track's list.
    bool readTrackHeader(RiffFile* riff);
    bool writeTrackHeader(RiffFile* riff);

private:
    StRBasic<RDList<EditTrackElem>> elemList;
    int32_t minTime = 0;
    int32_t maxTime = 0;
    int32_t selectedCount = 0;
    int32_t pos = 0;
};
