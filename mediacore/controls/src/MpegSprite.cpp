/*
 * Plays a video over a coloured background and reports when it ends. play enters a short waiting
 * state, and time messages then start the video and poll its end-of-stream event. Reaching the end
 * posts kMsgPlayEnded with the id given to play, so without time messages playback neither starts
 * nor reports its end.
 */
#include <mediacore/MpegSprite.h>

#include <mediacore/DisplayNotify.h>

#include <corelib/RCallback.h>

#include <platform/Clock.h>
#include <platform/Event.h>

#include <vaultfs/FileManager.h>

namespace {

constexpr DWORD kStartDelayMs = 200;
constexpr uint32_t kBackgroundColour = 0x2000000;

} // namespace

MpegSprite::MpegSprite() : display(globalVideoDisplay)
{
    video = new AviSprite();
    video->setPriority(10);
    addLayer(video);
    background = new RColorSprite();
    background->setPriority(0);
    background->setOffset(MSPoint(0, 0));
    background->setSize(800, 600);
    background->setColor(kBackgroundColour);
    addLayer(background);
    getProducer().addCallback(
        RMemberCallback<MpegSprite>::create(this, &MpegSprite::cbmpegsprite, nullptr, 0, 0, -1));
}

MpegSprite::~MpegSprite()
{
    removeAllLayers();
}

bool MpegSprite::open(MString file, bool noAudio)
{
    if (globalFileManagement)
        file = globalFileManagement->translatecdkey(globalFileManagement->translatealias(file));
    // Cleared before loading, so that after a failed load the time callback does not poll the
    // previous stream's handle.
    endOfStreamEvent = nullptr;
    if (!video->loadAvi(file, noAudio))
        return false;
    if (FAILED(video->getStream()->GetEndOfStreamEventHandle(&endOfStreamEvent))) {
        EMSG("can't get Handle");
        endOfStreamEvent = nullptr;
        return false;
    }
    return true;
}

// A call made while already waiting replaces the id but does not restart the delay, because
// changeState ignores an unchanged state.
void MpegSprite::play(int32_t id)
{
    playId = id;
    changeState(kWaiting);
}

void MpegSprite::stop()
{
    video->stop();
}

void MpegSprite::goPos(int64_t position)
{
    video->seekPositions(position, -1);
}

int64_t MpegSprite::getMaxPos()
{
    return video->getDuration();
}

int64_t MpegSprite::getCurPos()
{
    return video->getCurrentPosition();
}

void MpegSprite::getPos(int64_t& position)
{
    video->getPos(position);
}

RBitmap* MpegSprite::getCurrentFrame()
{
    return video->getCurrentFrame();
}

MSPoint MpegSprite::getSize()
{
    if (!video)
        return MSPoint(0, 0);
    // Size as displayed: a 320 x 240 video with double size on reports 640 x 480.
    const int32_t factor = video->getDoubleSize() ? 2 : 1;
    return MSPoint(video->getWidth() * factor, video->getHeight() * factor);
}

void MpegSprite::setDisplay(RDisplayDDraw* value)
{
    display = value;
    video->setDDrawDisplay(value);
}

void MpegSprite::changeState(int32_t next)
{
    if (next == state)
        return;
    // Stored before the switch, so the nested change to kEnded works. With nothing loaded, playing
    // thus ends at once and the caller still gets its message.
    state = next;
    switch (state) {
    case kWaiting:
        startTick = GetTickCount();
        break;
    case kPlaying:
        if (video->isLoaded())
            video->play();
        else
            changeState(kEnded);
        break;
    case kEnded:
        getProducer().postCallback(kMsgPlayEnded, new PlayNotify(this, 0, 0, playId, 0));
        break;
    default:
        break;
    }
}

bool MpegSprite::cbmpegsprite(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgTime || param == nullptr)
        return false;
    const auto now = static_cast<DWORD>(static_cast<TimeNotify*>(param)->time1);
    // The delay is a wrap-around difference of 32-bit ticks.
    if (state == kWaiting && static_cast<int32_t>(now - (startTick + kStartDelayMs)) > 0)
        changeState(kPlaying);
    // A timeout of 0 polls the event without blocking the message flow. A null handle, as after a
    // failed open, skips the test.
    if (endOfStreamEvent != nullptr && WaitForSingleObject(endOfStreamEvent, 0) == WAIT_OBJECT_0 &&
        state == kPlaying)
        changeState(kEnded);
    return false;
}
