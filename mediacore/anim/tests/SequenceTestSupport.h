// Helpers of the sequence tests: a recorder of the events a producer
// delivers, an animation control whose control files are names only (each
// known name gives one track of a set length), WAVE files on a drive of a
// private folder, and a stepper that runs one time step as the display's
// idle step would: the clock advances, the layers get their time step, the
// posted events are delivered and the sequence gets time(0, now).
#pragma once

#include "SoundFixtures.h"

#include <mediacore/AnimControl.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/MemAnimation.h>
#include <mediacore/PlaySequence.h>
#include <mediacore/RLayer.h>

#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/RCallback.h>
#include <platform/Clock.h>
#include <platform/Drives.h>
#include <vaultfs/FileManager.h>

#include <testsupport/IdleStep.h>
#include <testsupport/TempTree.h>

#include <functional>
#include <string>
#include <vector>

namespace seqtest {

struct Event {
    uint32_t message;
    int32_t value4;     // of a PlayNotify
    std::string text;   // of a SequenceCommandNotify
};

class EventLog : public Linkable {
public:
    explicit EventLog(CBProducer& producer)
    {
        producer.addCallback(RMemberCallback<EventLog>::create(this, &EventLog::onEvent));
    }
    std::vector<uint32_t> messages() const
    {
        std::vector<uint32_t> ids;
        for (const Event& e : events)
            ids.push_back(e.message);
        return ids;
    }

    std::vector<Event> events;
    // Runs inside the delivery of each command.
    std::function<void(const std::string&)> onCommand;

private:
    bool onEvent(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message == kMsgProducerDestroyed)
            return false;
        Event e{message, 0, {}};
        if (auto* play = dynamic_cast<PlayNotify*>(param))
            e.value4 = play->value4;
        if (auto* command = dynamic_cast<SequenceCommandNotify*>(param))
            e.text = command->text.getStr();
        events.push_back(e);
        if (onCommand && message == kMsgSequenceCommand)
            onCommand(e.text);
        return false;
    }
};

// A track of a fixed length that builds nothing.
class FixedTrack : public AnimTrack {
public:
    FixedTrack(AnimControl* owner, int32_t length) : AnimTrack(owner), maxTime(length) {}
    int32_t getMinTime() override { return 0; }
    int32_t getMaxTime() override { return maxTime; }
    bool isSynchronizer() override { return false; }
    bool isSynchronizable() override { return false; }
    bool loadRiff(RiffFile*) override { return false; }
    void setPos(int32_t) override {}

private:
    int32_t maxTime;
};

// Control "files" are names: any name but "missing" loads one track of
// `trackLength` ms. Every load is recorded ("<none>" for a null file).
class NamedControl : public AnimControl {
public:
    AnimTrack* newNormTrack() override { return new FixedTrack(this, trackLength); }
    AnimTrack* newSoundTrack() override { return new FixedTrack(this, trackLength); }
    bool loadAnimControl(MCString const& path, bool) override
    {
        loads.push_back(MString(path).getStr());
        resetForLoad();
        if (path.strLen() == 0 || strcmpci(path, "missing") == 0)
            return false;
        addTrack(new FixedTrack(this, trackLength));
        loaded = true;
        return true;
    }
    bool loadAnimControl(IFile* file, bool sound) override
    {
        loads.push_back(file ? "<file>" : "<none>");
        return AnimControl::loadAnimControl(file, sound);
    }

    std::vector<std::string> loads;
    int32_t trackLength = 300;
};

// 44100 Hz mono 16-bit samples of one value, `ms` long.
inline std::vector<uint8_t> toneWave(int32_t ms, int16_t value = 1000)
{
    return soundtest::waveBytes(
        {.rate = 44100, .data = soundtest::bytesOf(std::vector<int16_t>(static_cast<size_t>(ms) * 441 / 10, value))});
}

// A private folder as drive T: under a file manager, on the manual clock.
class SequenceWorld {
public:
    SequenceWorld()
    {
        platform::enableManualClock(50000);
        deliverIdleStepEvents();
        tree.folder("save");
        platform::addDrive('T', tree.path(), DRIVE_FIXED);
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    ~SequenceWorld()
    {
        deliverIdleStepEvents();
        PRBasic<FileManager>::release(globalFileManagement);
        platform::reloadDrives();
        platform::disableManualClock();
    }
    SequenceWorld(const SequenceWorld&) = delete;
    SequenceWorld& operator=(const SequenceWorld&) = delete;

    // Writes the file and answers its name on drive T:.
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        tree.file(name, std::string(bytes.begin(), bytes.end()));
        return "T:\\" + name;
    }

    // One time step of `ms` for the sequence and the layers given.
    void step(PlaySequence& sequence, int32_t ms, std::initializer_list<RLayer*> layers = {})
    {
        platform::advanceClock(static_cast<DWORD>(ms));
        const auto now = static_cast<int32_t>(GetTickCount());
        for (RLayer* layer : layers) {
            int32_t result = 0;
            layer->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, now, now));
        }
        deliverIdleStepEvents();
        sequence.time(0, now);
    }

    TempTree tree;
};

} // namespace seqtest
