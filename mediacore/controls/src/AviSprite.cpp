/*
 * Plays a video file through DirectShow's multimedia streaming interfaces and shows it as an image
 * sprite. Loading builds the stream, a DirectDraw surface that receives the decoded frames, and a
 * bitmap with no pixels of its own. On each draw, precopy fetches a new frame into the surface;
 * copy then either blits it to the target surface or lends the locked memory to the bitmap for the
 * base class to draw. The time message is used to notice the end of the stream and report it. The
 * loaded flag gates drawing, while playing and stopAfterFrame tell real playback from a run that
 * fetches one frame after a seek.
 */
#include <mediacore/AviSprite.h>

#include <mediacore/DisplayError.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/GfxFormat.h>
#include <mediacore/RBitmap.h>
#include <mediacore/RDisplayDDraw.h>

#include <corelib/RCallback.h>

#include <platform/Clock.h>
#include <platform/Event.h>
#include <platform/TextCodec.h>

#include <algorithm>
#include <cmath>

// Read once, in the constructor. A sprite built while this is null has no display, and its load
// ends with DDERR_GENERIC.
RDisplayDDraw* globalVideoDisplay = nullptr;

namespace {

constexpr int kWideNameCapacity = 520;
constexpr uint16_t kFormat565 = 6;
constexpr uint16_t kFormat555 = 18;

// The masks are compared as well as the bit count, because 16 bits per pixel also covers 555.
bool is565(const DDPIXELFORMAT& format)
{
    return format.dwRGBBitCount == 16 && format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 &&
           format.dwBBitMask == 0x001F;
}

void setMasks(DDPIXELFORMAT& format, DWORD red, DWORD green, DWORD blue)
{
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = 16;
    format.dwRBitMask = red;
    format.dwGBitMask = green;
    format.dwBBitMask = blue;
    format.dwRGBAlphaBitMask = 0;
}

// An interface of `object` into `holder`, which takes over its reference.
template <class T>
HRESULT queryInto(IUnknown* object, REFIID iid, PCom<T>& holder)
{
    void* found = nullptr;
    const HRESULT result = object->QueryInterface(iid, &found);
    if (SUCCEEDED(result))
        holder.attach(static_cast<T*>(found));
    return result;
}

// The blit path's rounding, floor(value + 0.5).
LONG nearest(double value)
{
    // Halves go upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<LONG>(std::floor(value + 0.5));
}

} // namespace

AviSprite::AviSprite() : display(globalVideoDisplay)
{
    getProducer().addCallback(
        RMemberCallback<AviSprite>::create(this, &AviSprite::cbavisprite, nullptr, 0, 0, -1));
}

AviSprite::~AviSprite()
{
    freeAvi();
}

// Only S_OK counts as loaded; other success codes are treated as failures too. load returns at the
// first failing step with its earlier interfaces still held, so the cleanup here is what drops a
// half-built stream.
bool AviSprite::loadAvi(const MCString& file, bool noAudio)
{
    const HRESULT result = load(file, noAudio);
    if (result == S_OK)
        return true;
    EMSG("loading avi: %s", getDXErr(result).getStr());
    if (result == MS_E_SAMPLEALLOC)
        EMSG("SAMPLEALLOC");
    freeAvi();
    return false;
}

HRESULT AviSprite::load(const MCString& file, bool noAudio)
{
    freeAvi();
    fileName = file;
    if (display == nullptr || display->getDirectDraw() == nullptr)
        return DDERR_GENERIC;
    void* object = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream,
                                  &object);
    if (FAILED(hr))
        return hr;
    stream.attach(static_cast<IAMMultiMediaStream*>(object));
    if ((hr = stream->Initialize(STREAMTYPE_READ, 0, nullptr)) != S_OK)
        return hr;
    // The stream gets the display's own DirectDraw object, so its frame surfaces can be blitted to
    // that display's surfaces. Both media streams have to be added before OpenFile, which connects
    // the file to them.
    if ((hr = stream->AddMediaStream(display->getDirectDraw(), &MSPID_PrimaryVideo, 0, nullptr)) != S_OK)
        return hr;
    if (!noAudio &&
        (hr = stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, nullptr)) != S_OK)
        return hr;
    WCHAR wideName[kWideNameCapacity];
    // The length -1 converts the terminator too. A name that does not fit in the buffer yields 0
    // and is refused, not cut short.
    if (MultiByteToWideChar(CP_ACP, 0, fileName.getStr(), -1, wideName, kWideNameCapacity) == 0)
        return E_INVALIDARG;
    if ((hr = stream->OpenFile(wideName, 0)) != S_OK)
        return hr;
    IMediaStream* primary = nullptr;
    if ((hr = stream->GetMediaStream(MSPID_PrimaryVideo, &primary)) != S_OK)
        return hr;
    primaryStream.attach(primary);
    if ((hr = queryInto(primaryStream, IID_IDirectDrawMediaStream, videoStream)) != S_OK)
        return hr;
    IGraphBuilder* builder = nullptr;
    if ((hr = stream->GetFilterGraph(&builder)) != S_OK)
        return hr;
    graph.attach(builder);
    if ((hr = queryInto(graph, IID_IMediaSeeking, seeking)) != S_OK)
        return hr;
    streamFormat = DDSURFACEDESC{};
    streamFormat.dwSize = sizeof streamFormat;
    if ((hr = videoStream->GetFormat(&streamFormat, nullptr, nullptr, nullptr)) != S_OK)
        return hr;
    width = static_cast<int32_t>(streamFormat.dwWidth);
    height = static_cast<int32_t>(streamFormat.dwHeight);
    // Must come before CreateSample, since the format agreed on here decides the layout of the
    // sample's surface.
    pixelFormat = choosePixelFormat();
    if (pixelFormat == 0)
        return MS_E_INCOMPATIBLE;
    IDirectDrawStreamSample* made = nullptr;
    if ((hr = videoStream->CreateSample(nullptr, nullptr, DDSFF_PROGRESSIVERENDER, &made)) != S_OK)
        return hr;
    sample.attach(made);
    IDirectDrawSurface7* frameSurface = nullptr;
    if ((hr = sample->GetSurface(&frameSurface, nullptr)) != S_OK)
        return hr;
    surface.attach(frameSurface);

    // The image borrows the surface's memory while it is drawn.
    auto* image = new RBitmap();
    GfxFormat format;
    format.setStdGfxFormat(pixelFormat);
    image->setFormat(format);
    image->setBaseSize(MSPoint(width, height));
    setBitmap(image);
    // The result is ignored on purpose of the flow: without this interface audio stays null, mute
    // does nothing and the video still plays.
    queryInto(graph, IID_IBasicAudio, audio);
    loaded = true;
    // A missing event is not fatal. The file plays, but its end is not reported.
    if (FAILED(stream->GetEndOfStreamEventHandle(&endOfStreamEvent))) {
        EMSG("can't get Handle");
        endOfStreamEvent = nullptr;
    }
    playing = false;
    stopAfterFrame = false;
    return S_OK;
}

// Keeps a stream that already delivers 565; otherwise asks it to convert, first to 565 and then to
// 555. Returns 0 when both are refused, which load turns into MS_E_INCOMPATIBLE.
uint16_t AviSprite::choosePixelFormat()
{
    if (is565(streamFormat.ddpfPixelFormat))
        return kFormat565;
    setMasks(streamFormat.ddpfPixelFormat, 0xF800, 0x07E0, 0x001F);
    if (videoStream->SetFormat(&streamFormat, nullptr) == S_OK)
        return kFormat565;
    setMasks(streamFormat.ddpfPixelFormat, 0x7C00, 0x03E0, 0x001F);
    if (videoStream->SetFormat(&streamFormat, nullptr) == S_OK)
        return kFormat555;
    return 0;
}

void AviSprite::freeAvi()
{
    // Has to run while the stream pointer is still held, as stop acts through it. With nothing
    // loaded it only clears the playing flag, so freeing twice does no harm.
    stop();
    loaded = false;
    audio = nullptr;
    stream = nullptr;
    videoStream = nullptr;
    sample = nullptr;
    primaryStream = nullptr;
    surface = nullptr;
    seeking = nullptr;
    graph = nullptr;
    endOfStreamEvent = nullptr;
    width = 0;
    height = 0;
}

void AviSprite::setDoubleSize(bool on)
{
    // An unchanged setting leaves alone a zoom that was set by other means.
    if (on == doubleSize)
        return;
    doubleSize = on;
    setZoom(on ? 2.0f : 1.0f);
}

void AviSprite::play()
{
    if (stream)
        stream->SetState(STREAMSTATE_RUN);
    playing = true;
    stopAfterFrame = false;
}

void AviSprite::stop()
{
    if (stream)
        stream->SetState(STREAMSTATE_STOP);
    playing = false;
}

// Times are in units of 100 ns, so 15000000 means 1.5 seconds. A value of -1 leaves that position
// as it is: (-1, 15000000) moves only the stop point.
void AviSprite::seekPositions(int64_t current, int64_t stopAt)
{
    if (!seeking)
        return;
    seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    seeking->SetPositions(&current, current == -1 ? AM_SEEKING_NoPositioning : AM_SEEKING_AbsolutePositioning,
                          &stopAt, stopAt == -1 ? AM_SEEKING_NoPositioning : AM_SEEKING_AbsolutePositioning);
    // A stopped stream delivers no frame, so it is run until precopy has received one. The picture
    // then shows the new position while playing stays false.
    if (!playing) {
        stopAfterFrame = true;
        stream->SetState(STREAMSTATE_RUN);
    }
}

// Shared body of the time queries; the caller passes the IMediaSeeking method to ask. The format
// is set first so the answer is in 100 ns units. Without a seeking interface the result is 0.
int64_t AviSprite::mediaTime(HRESULT (IMediaSeeking::*ask)(int64_t*))
{
    int64_t value = 0;
    if (!seeking)
        return value;
    seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    (seeking.get()->*ask)(&value);
    return value;
}

int64_t AviSprite::getDuration()
{
    return mediaTime(&IMediaSeeking::GetDuration);
}

int64_t AviSprite::getStopPosition()
{
    return mediaTime(&IMediaSeeking::GetStopPosition);
}

int64_t AviSprite::getCurrentPosition()
{
    return loaded ? mediaTime(&IMediaSeeking::GetCurrentPosition) : 0;
}

void AviSprite::getPos(int64_t& position)
{
    // Leaves the caller's value untouched when no seeking interface is held.
    if (seeking)
        seeking->GetCurrentPosition(&position);
}

void AviSprite::mute(bool on)
{
    // The volume is in hundredths of a decibel: -10000 is silence and 0 is full volume.
    if (audio)
        audio->put_Volume(on ? -10000 : 0);
}

// Locks the frame surface and points the image at its pixels. After true, takeBackSurface must
// follow with the same image; after false, nothing is locked and the image is unchanged. The
// surface's pitch is passed on because its rows may be longer than the visible width.
bool AviSprite::lendSurface(RBitmap* image)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    const HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    if (FAILED(hr)) {
        EMSG("error locking/restoring surface: %x", static_cast<unsigned>(hr));
        return false;
    }
    image->setExternalMemory(static_cast<uint8_t*>(desc.lpSurface), static_cast<uint32_t>(desc.lPitch), nullptr, 0,
                             nullptr, 0);
    return true;
}

void AviSprite::takeBackSurface(RBitmap* image)
{
    // The image lets go of the memory before the unlock, after which the address is no longer
    // valid.
    image->releaseMem();
    const HRESULT hr = surface->Unlock(nullptr);
    if (FAILED(hr))
        EMSG("error unlocking surface: %x", static_cast<unsigned>(hr));
}

RBitmap* AviSprite::getCurrentFrame()
{
    if (!loaded || getBitmap() == nullptr)
        return nullptr;
    // A separate bitmap borrows the surface, so the sprite's own bitmap is not disturbed. The
    // result has its own memory and stays usable after the unlock.
    PRBasic<RBitmap> lent(new RBitmap());
    lent->setFormat(getBitmap()->getFormat());
    lent->setBaseSize(getBitmap()->getBaseSize());
    if (!lendSurface(lent))
        return nullptr;
    auto* frame = new RBitmap();
    frame->setFormat(lent->getFormat());
    frame->setBaseSize(lent->getBaseSize());
    frame->createMem();
    frame->copy(MSRect(0, 0, width, height), lent, MSRect(0, 0, width, height));
    takeBackSurface(lent);
    return frame;
}

void AviSprite::precopy(LayerCopyData* data)
{
    Sleep(0);
    if (!loaded) {
        // After freeAvi the sprite still has its bitmap, so leftover pixel memory is dropped here.
        if (getBitmap() != nullptr)
            getBitmap()->releaseMem();
    } else if (sample && sample->Update(0, nullptr, nullptr, 0) == S_OK) {
        // Ends the short run begun by seekPositions, now that its one frame has arrived. The end
        // of the stream gives a success code other than S_OK, which is why the test above is
        // exact.
        if (stopAfterFrame) {
            stream->SetState(STREAMSTATE_STOP);
            stopAfterFrame = false;
        }
        getBitmap()->setChanged(true);
    }
    RImageSprite::precopy(data);
}

void AviSprite::copy(LayerCopyData* data)
{
    if (!loaded || getBitmap() == nullptr)
        return;
    if (data->surface != nullptr) {
        copyByBlit(data);
        return;
    }
    // A frame whose surface cannot be locked is left out.
    if (!lendSurface(getBitmap()))
        return;
    RImageSprite::copy(data);
    takeBackSurface(getBitmap());
}

void AviSprite::copyByBlit(LayerCopyData* data)
{
    const float z = getZoom() * data->zoom;
    const MSPoint at = data->offset;
    const MSRect placed(at.x, at.y, at.x + (z == 1.0f ? width : nearest(width * z)),
                        at.y + (z == 1.0f ? height : nearest(height * z)));
    // The target's pixels are the locked memory of data->surface, and a locked surface cannot be
    // blitted to. The lock is therefore given up here and taken again after the loop for the
    // layers that follow.
    data->target->releaseMem();
    data->surface->Unlock(nullptr);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    const RRegion whole(placed);
    const RRegion& dirty = data->dirty != nullptr ? *data->dirty : whole;
    for (LONG i = 0; i < dirty.getSize(); ++i) {
        MSRect target;
        target.overlapRect(placed, dirty[i]);
        if (target.isEmpty())
            continue;
        MSRect source;
        if (z == 1.0f) {
            source = target;
            source.move(-at.x, -at.y);
        } else {
            // Maps the target back to frame pixels and clamps it to the frame. With zoom 2, offset
            // 100 and width 320, a target from 110 to 131 starts at 10 / 2 = 5 and is
            // nearest(10.5) = 11 wide, so the source runs from 5 to 16.
            source.x1 = std::max<LONG>(0, nearest((target.x1 - at.x) / z));
            source.y1 = std::max<LONG>(0, nearest((target.y1 - at.y) / z));
            source.x2 = std::min<LONG>(width, source.x1 + nearest(target.getW() / z));
            source.y2 = std::min<LONG>(height, source.y1 + nearest(target.getH() / z));
        }
        // The shift applies to the destination only, so it comes after the source has been worked
        // out from the unshifted position.
        target.move(data->targetShift.x, data->targetShift.y);
        RECT to = target;
        RECT from = source;
        data->surface->Blt(&to, surface, &from, DDBLT_WAIT | DDBLT_DDFX, &fx);
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    const HRESULT hr = data->surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (FAILED(hr)) {
        // The later layers of this walk draw nothing rather than into stale memory.
        EMSG("error locking/restoring buffer surface: %s", getDXErr(hr).getStr());
        return;
    }
    data->target->setExternalMemory(static_cast<uint8_t*>(desc.lpSurface), static_cast<uint32_t>(desc.lPitch),
                                    nullptr, 0, nullptr, 0);
}

// Returns false in every case, so the time message is not marked as handled.
bool AviSprite::cbavisprite(int32_t&, uint32_t id, RBasic*, void*)
{
    if (id != kMsgTime || !stream)
        return false;
    STREAM_STATE state = STREAMSTATE_STOP;
    stream->GetState(&state);
    if (state != STREAMSTATE_RUN)
        return false;
    // A timeout of 0 only polls the event and does not hold up the time step.
    if (endOfStreamEvent != nullptr && WaitForSingleObject(endOfStreamEvent, 0) == WAIT_OBJECT_0) {
        // The flags are cleared before the message goes out, so a listener that calls play() keeps
        // its new state. It also limits the report to one per playback, and the end reached during
        // a single-frame run after a seek is not reported.
        const bool wasPlaying = playing;
        playing = false;
        stopAfterFrame = false;
        if (wasPlaying) {
            int32_t result = 0;
            getProducer().sendCallback(result, kMsgPlayEnded, new PlayNotify(this, 0, 0, 0, 0));
        }
    }
    return false;
}
