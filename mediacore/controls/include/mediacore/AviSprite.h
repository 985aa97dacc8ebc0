// An image sprite whose pixels are the current frame of a video stream,
// decoded into a 16-bit DirectDraw surface of the display's DirectDraw
// object. precopy takes the newest due frame; copy draws it by a stretched
// blit when the walk targets a DirectDraw surface, else by the image
// sprite's software copy over the locked video surface. The end of a
// playing video is sent at once as kMsgPlayEnded with a PlayNotify. Belongs
// to the thread that runs the layer tree; the stream decodes on its own.
#pragma once

#include <mediacore/RImageSprite.h>

#include <corelib/MString.h>

#include <platform/DirectShow.h>

class RDisplayDDraw;

// The display new video sprites take their DirectDraw object from; the host
// sets it when it makes its display (null: none).
extern RDisplayDDraw* globalVideoDisplay;

class AviSprite : public RImageSprite {
public:
    AviSprite();
    ~AviSprite() override;

    // Opens the file (a Windows path), with its audio stream unless
    // `noAudio`; logs "loading avi: %s" and answers false when a step fails.
    bool loadAvi(const MCString& file, bool noAudio);
    void freeAvi();
    void setDoubleSize(bool on);
    bool getDoubleSize() const { return doubleSize; }
    void play();
    void stop();
    // Positions in 100 ns; -1 leaves that position alone. A seek while
    // stopped shows the one frame at the new position.
    void seekPositions(int64_t current, int64_t stop);
    // These and getPos leave 0 (the position untouched) unless loaded.
    int64_t getDuration();
    int64_t getStopPosition();
    // 0 when nothing is loaded.
    int64_t getCurrentPosition();
    void getPos(int64_t& position);
    // A copy of the frame with memory of its own, owned by the caller; null
    // unless loaded or when the surface cannot be locked.
    RBitmap* getCurrentFrame();
    void mute(bool on);
    // The display the next loadAvi uses.
    void setDDrawDisplay(RDisplayDDraw* value) { display = value; }

    bool isLoaded() const { return loaded; }
    bool isPlaying() const { return playing; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    IAMMultiMediaStream* getStream() const { return stream; }

    void precopy(LayerCopyData* data) override;
    void copy(LayerCopyData* data) override;

    bool cbavisprite(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    // The steps of loadAvi; S_OK or the first failure.
    HRESULT load(const MCString& file, bool noAudio);
    // One of the seeking positions in media time; 0 without a stream.
    int64_t mediaTime(HRESULT (IMediaSeeking::*ask)(int64_t*));
    // Settles on 5-6-5, else 5-5-5; the standard format id, or 0.
    uint16_t choosePixelFormat();
    // Locks the video surface read-only and lends its memory to `bitmap`.
    bool lendSurface(RBitmap* bitmap);
    void takeBackSurface(RBitmap* bitmap);
    void copyByBlit(LayerCopyData* data);

    MString fileName;
    bool loaded = false;
    bool doubleSize = false;
    bool playing = false;
    bool stopAfterFrame = false;
    PCom<IAMMultiMediaStream> stream;
    PCom<IDirectDrawMediaStream> videoStream;
    PCom<IDirectDrawStreamSample> sample;
    PCom<IMediaStream> primaryStream;
    PCom<IDirectDrawSurface7> surface;
    PCom<IBasicAudio> audio;
    int32_t width = 0;
    int32_t height = 0;
    RDisplayDDraw* display = nullptr;
    PCom<IMediaSeeking> seeking;
    PCom<IGraphBuilder> graph;
    HANDLE endOfStreamEvent = nullptr;
    DDSURFACEDESC streamFormat{};
    uint16_t pixelFormat = 0;
};
