// A video over a plain background: a group of an AviSprite (priority 10)
// over an 800 x 600 RColorSprite (priority 0). open resolves the name through
// the file manager; play starts the video once 200 ms have passed and posts
// kMsgPlayEnded with a PlayNotify carrying the play id when it has ended, or
// at once after the delay when the video did not load. Belongs to the thread
// that runs the layer tree.
#pragma once

#include <mediacore/AviSprite.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RMultiLayer.h>

class MpegSprite : public RMultiLayer {
public:
    MpegSprite();
    ~MpegSprite() override;

    // True when this load succeeded and its end event was fetched.
    bool open(MString file, bool noAudio);
    void play(int32_t id);
    // Stops the video; the state is left as it is.
    void stop();
    void goPos(int64_t position);
    int64_t getMaxPos();
    int64_t getCurPos();
    void getPos(int64_t& position);
    RBitmap* getCurrentFrame();
    // The video's size, doubled with double size; (0,0) without a video.
    MSPoint getSize();
    void setDisplay(RDisplayDDraw* value);

    AviSprite* getVideo() const { return video; }
    int32_t getState() const { return state; }

    bool cbmpegsprite(int32_t& result, uint32_t id, RBasic* param, void* user);

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kPlaying = 2;
    static constexpr int32_t kEnded = 3;

private:
    void changeState(int32_t next);

    PRBasic<AviSprite> video;
    int32_t state = kIdle;
    DWORD startTick = 0;
    PRBasic<RColorSprite> background;
    HANDLE endOfStreamEvent = nullptr;
    RDisplayDDraw* display = nullptr;
    int32_t playId = -1;
};
