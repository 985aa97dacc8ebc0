// Helpers of the controls tests: a test drive with a file manager on it
// (its "Common" folder reachable as the alias Common), sounds of a given
// length written there, the time step, and a recorder of events.
#pragma once

#include "anim/tests/AnimTestSupport.h"
#include "anim/tests/SoundFixtures.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <corelib/RCallback.h>
#include <platform/Clock.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace controltest {

class TestDrive {
public:
    TestDrive()
    {
        tree.folder("save");
        tree.folder("Common");
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
        globalFileManagement->addAlias(MCString("Common"), MCString(tree.windows("Common").c_str()));
    }
    ~TestDrive() { PRBasic<FileManager>::release(globalFileManagement); }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    // A silent mono sound of `ms` milliseconds at 1000 Hz; its Windows path.
    std::string sound(const std::string& relative, int32_t ms) const
    {
        const std::vector<uint8_t> bytes =
            soundtest::waveBytes({.rate = 1000, .data = soundtest::bytesOf(std::vector<int16_t>(size_t(ms), 0))});
        tree.file(relative, std::string(bytes.begin(), bytes.end()));
        return tree.windows(relative);
    }

    // A w x h image of one colour at `offset`; its Windows path.
    std::string image(const std::string& relative, int32_t w, int32_t h, uint32_t colour) const
    {
        PRBasic<RBitmap> b = animtest::makeImage(w, h, colour);
        const std::string path = tree.windows(relative);
        EXPECT_TRUE(b->saveImage(MCString(path.c_str())));
        return path;
    }

    // An animation with one clip of one frame per state name; its Windows path.
    std::string animation(const std::string& relative, std::initializer_list<const char*> states) const
    {
        StRBasic<MemAnimation> source;
        animtest::addImage(source, 1, 4, 4, 0x00FF00);
        animtest::addObject(source, 1, 1);
        for (const char* state : states)
            animtest::addClip(source, source.getRootList(), state, 1, {{1, 0, 1}})->setFPS(10);
        const std::string path = tree.windows(relative);
        EXPECT_TRUE(source.saveAnimation(MCString(path.c_str())));
        return path;
    }

    TempTree tree;
};

inline void timeStep(RLayer& layer)
{
    const auto now = static_cast<int32_t>(GetTickCount());
    int32_t result = 0;
    layer.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, now, now));
}

// Records the ids of the events in [first, last] reaching a producer after
// everything before it, and keeps their parameters.
class Recorder : public Linkable {
public:
    Recorder(CBProducer& producer, uint32_t firstId, uint32_t lastId, int32_t priority = 100)
        : first(firstId), last(lastId)
    {
        producer.addCallback(RMemberCallback<Recorder>::create(this, &Recorder::cb, nullptr, priority,
                                                               RCallback::kCallAfterHandled));
    }
    std::vector<uint32_t> ids;
    std::vector<PRBasic<RBasic>> params;

private:
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        if (id >= first && id <= last) {
            ids.push_back(id);
            params.emplace_back(param);
        }
        return false;
    }
    uint32_t first;
    uint32_t last;
};

} // namespace controltest
