// A whole scene on the headless display: a sequence over a streamed
// animation on the play group's animation control and a colour sprite, with
// a real Ogg Vorbis sound on the null device, driven by the idle step until
// it sends its end. The screen image is checked at chosen ticks against
// frames composed here, the recorded sound against the decoded file, and the
// layers' final places.
#include <mediacore/PlaySequence.h>

#include "AnimControlFixtures.h"
#include "FetchTestSupport.h"
#include "SequenceTestSupport.h"
#include "StreamFixtures.h"
#include "display/tests/FrameTestSupport.h"

#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/PlayControl.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>
#include <mediacore/SoundDecoder.h>
#include <mediacore/StreamAnimControl.h>
#include <mediacore/StreamAnimation.h>

#include <vaultfs/RDiskFile.h>

#include <platform/Audio.h>
#include <platform/VirtualScreen.h>

#include <testsupport/MessagePump.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace seqtest;

namespace {

constexpr const char* kSoundFolder = "/usr/share/sounds/freedesktop/stereo";
constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 60;
constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kGreen565 = 0x07E0;
constexpr uint16_t kBlue565 = 0x001F;

// A 5-6-5 frame of the display's size, black, with filled rectangles.
struct Frame {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(static_cast<size_t>(kWidth) * kHeight, 0);
    Frame& fill(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t value)
    {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i)
                pixels[static_cast<size_t>(j) * kWidth + static_cast<size_t>(i)] = value;
        return *this;
    }
};

// FNV-1a over the pixels.
uint32_t checksum(const std::vector<uint16_t>& pixels)
{
    uint32_t hash = 2166136261u;
    for (uint16_t p : pixels)
        for (int shift : {0, 8})
            hash = (hash ^ ((p >> shift) & 0xFF)) * 16777619u;
    return hash;
}

class SequenceScene : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(kSoundFolder) + "/bell.oga")) {
            if (std::getenv("CI"))
                FAIL() << "sound-theme-freedesktop is not installed";
            GTEST_SKIP() << "sound-theme-freedesktop is not installed";
        }
        ASSERT_TRUE(platform::addDrive('S', kSoundFolder, DRIVE_FIXED));
        ASSERT_TRUE(openGameWindow(window, myWin));
        display = new RDisplayDDraw();
        display->setAutosize(false);
        display->setBaseSize(MSPoint(kWidth, kHeight));
        dispatchQueuedMessages();
        display->setWindow(myWin);
        dispatchQueuedMessages();
        root = new RDisplayLayer(display);
        idle = new BehaviourDisplayIdle;
        idle->setBehaviourObject(&display->producer, display);
    }
    void TearDown() override
    {
        if (idle)
            idle->setBehaviourObject(nullptr, nullptr);
        root = nullptr;
        display = nullptr;
        window.translator = nullptr;
        window.DestroyWindow();
        dispatchQueuedMessages();
        platform::setHeadlessModes(platform::HeadlessModes{});
    }

    uint32_t screenChecksum()
    {
        platform::ScreenImage image;
        EXPECT_TRUE(platform::readScreenImage(window.GetSafeHwnd(), image));
        std::vector<uint16_t> pixels;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint16_t value = 0;
                std::memcpy(&value, image.pixels.data() + y * image.pitch + x * 2, 2);
                pixels.push_back(value);
            }
        return checksum(pixels);
    }

    SequenceWorld world;
    GameWindow window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RDisplayLayer> root;
    PRBasic<BehaviourDisplayIdle> idle;
};

// The owner hooks the sequence to the display's time step, after the layers.
class TimeHook : public Linkable {
public:
    TimeHook(CBProducer& display, PlaySequence& played) : sequence(played)
    {
        display.addCallback(RMemberCallback<TimeHook>::create(this, &TimeHook::onTime, nullptr, 10, 0, -1));
    }

private:
    bool onTime(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message == kMsgTime)
            sequence.time(0, static_cast<TimeNotify*>(param)->time1);
        return false;
    }
    PlaySequence& sequence;
};

TEST_F(SequenceScene, PlaysAcrossTwoTracksToItsEnd)
{
    // The animation: one object of one channel at (80, 5), green at rest
    // and in the first frame of "walk", blue in the second; its images are
    // fetched when the control asks for them, inline.
    fetchtest::FetchMode fetches(FetchScheduler::Mode::kInline);
    PRBasic<StreamAnimation> hero = new StreamAnimation;
    const std::vector<uint8_t> heroFile = streamtest::aniFile(
        {{1, streamtest::imageFile(8, 8, 0x0000FF00)}, {2, streamtest::imageFile(8, 8, 0x00FF0000)}}, 1, {1, 2},
        {80, 5, 8, 8});
    ASSERT_TRUE(hero->loadAnimation(static_cast<IFile*>(streamtest::memoryFile(heroFile))));
    // The control file: one clip track playing "walk" over 400 ms, so its
    // second frame from 200 ms on.
    const std::string walk = world.file(
        "walk.anc", animtest::controlFile(animtest::clipTrack("clips", {{0, 400, 0, 400, 0, 1, "", "", "walk", ""}}))
                        .data);
    PRBasic<PlayControl> group = new PlayControl;
    PRBasic<StreamAnimControl> control = group->createAnimControl();
    control->setAnim(hero);
    root->addLayer(hero);

    // A black background below everything, so that what moves leaves no trace.
    PRBasic<RColorSprite> background = new RColorSprite;
    background->setColor(0);
    background->setSize(kWidth, kHeight);
    background->setPriority(-1);
    root->addLayer(background);

    PRBasic<RColorSprite> box = new RColorSprite;
    box->setColor(0x000000FF);
    box->setSize(10, 10);
    root->addLayer(box);

    PRBasic<PlaySequence> sequence = new PlaySequence;
    sequence->addAnimObject("hero", hero, control);
    sequence->addLayerObject("box", box);
    EventLog log(sequence->producer);
    std::vector<std::pair<std::string, DWORD>> commands;
    const DWORD start = GetTickCount();
    log.onCommand = [&](const std::string& text) { commands.emplace_back(text, GetTickCount() - start); };
    TimeHook hook(display->producer, *sequence);
    const std::string script = "ANIM 1: hero, " + walk +
                               "\n"
                               "SOUND 2: S:\\bell.oga\n"
                               "MOVE 1: box, 50, 30, 200\n"
                               "WAIT 1:\n"
                               "COMMAND 1: walked\n"
                               "FADE 2: box, 0-255, 100\n"
                               "WAIT 2: 1\n"
                               "COMMAND 2: done\n";
    sequence->setSequence(MCString(script.c_str()));

    platform::startAudioRecording();
    sequence->play();
    idle->idle();
    EXPECT_EQ(screenChecksum(), checksum(Frame().fill(80, 5, 8, 8, kGreen565).pixels))
        << "the box faded out at prepare, the animation shows its first frame";

    std::vector<uint32_t> shown;
    while (!log.events.empty() && log.events.back().message != kMsgPlayEnded && GetTickCount() - start < 2000) {
        platform::advanceClock(10);
        idle->idle();
        // An idle step without changes sleeps, which moves the manual clock
        // on: the frame is taken at the first step from 300 ms on.
        if (shown.empty() && GetTickCount() - start >= 300)
            shown.push_back(screenChecksum());
    }
    ASSERT_EQ(log.messages().back(), kMsgPlayEnded);
    const Frame end = Frame().fill(80, 5, 8, 8, kBlue565).fill(50, 30, 10, 10, kRed565);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], checksum(end.pixels)) << "from 300 ms on the box is in place and the animation in frame 2";
    EXPECT_EQ(screenChecksum(), checksum(end.pixels));
    EXPECT_EQ(box->getOffset(), MSPoint(50, 30));
    EXPECT_EQ(box->getAlpha(), 255);
    EXPECT_EQ(control->getPos(), 399);

    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, "walked");
    EXPECT_GE(commands[0].second, 400u);
    EXPECT_LE(commands[0].second, 430u);
    EXPECT_EQ(commands[1].first, "done");
    EXPECT_EQ(commands[1].second, commands[0].second) << "WAIT 2 waited for track 1 up to the first COMMAND";

    PRBasic<RDiskFile> file = new RDiskFile;
    ASSERT_TRUE(file->open(MCString("S:\\bell.oga"), RDiskFile::kModeRead));
    DecodedSound bell;
    ASSERT_TRUE(decodeSound(file, bell));
    ASSERT_EQ(bell.format.nSamplesPerSec, 44100u);
    ASSERT_EQ(bell.format.nChannels, 2);
    std::vector<int16_t> expected(bell.samples.size() / 2);
    std::memcpy(expected.data(), bell.samples.data(), expected.size() * 2);
    const std::vector<int16_t> played = platform::recordedAudio();
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin())) << "the bell from the start";
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<ptrdiff_t>(expected.size()), played.end(),
                            [](int16_t s) { return s == 0; }))
        << "and nothing after it";
}

} // namespace
