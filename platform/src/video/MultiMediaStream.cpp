// The multimedia stream objects: the stream with its graph and seeking, the
// video stream and the stream sample, all over one StreamCore.

#include "../ComCounted.h"
#include "StreamCore.h"

#include <platform/Diagnostics.h>
#include <platform/Event.h>
#include <platform/WinPath.h>

#include <memory>
#include <string>

namespace platform::detail {
namespace {

// The longest picture side OpenFile() accepts: 4096 passes, 4097 is refused.
constexpr int32_t kMaxVideoSide = 4096;

// The UTF-16 name back in Windows-1252, the engine's text.
std::string cp1252Name(const WCHAR* name)
{
    // The name goes through UTF-8 because utf8ToCp1252() starts from there. U+00E9 becomes the
    // bytes C3 A9 and U+20AC the bytes E2 82 AC. A surrogate pair is two units here and so gives
    // two question marks.
    std::string utf8;
    for (; *name != 0; ++name) {
        const char32_t c = *name;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            utf8 += '?';  // a surrogate: nothing Windows-1252 holds
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8ToCp1252(utf8);
}

// The surface a player draws from, filled by polling Update(). It shares the core, so it stays
// usable after the stream and the video stream were released.
class StreamSample final : public ComCounted<IDirectDrawStreamSample> {
public:
    StreamSample(std::shared_ptr<StreamCore> core, PCom<IDirectDrawSurface7> surface)
        : m_core(std::move(core)), m_surface(std::move(surface))
    {
    }

    HRESULT GetSurface(IDirectDrawSurface7** surface, RECT* clip) override
    {
        if (surface == nullptr)
            return E_INVALIDARG;
        // The caller gets a reference of its own and has to release it.
        m_surface->AddRef();
        *surface = m_surface;
        if (clip != nullptr)
            *clip = RECT{0, 0, m_core->source->width(), m_core->source->height()};
        return S_OK;
    }

    // Copies a frame into the surface if one is due. S_OK means a new picture was written;
    // MS_S_NOUPDATE is a success code too, so FAILED() does not tell the two apart.
    HRESULT Update(DWORD flags, HANDLE event, void* apc, uintptr_t) override
    {
        // Only the plain synchronous call is supported: no flags, no event and no callback.
        if (flags != 0 || event != nullptr || apc != nullptr)
            return E_NOTIMPL;
        if (!m_core->running())
            return MS_S_NOUPDATE;
        m_core->awaitSound();
        HRESULT result = MS_S_NOUPDATE;
        // Asked before locking, so that polls between two frames leave the surface alone.
        // takeDueFrame() can still find no frame, and the result then stays MS_S_NOUPDATE.
        if (m_core->frameDue()) {
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof desc;
            const HRESULT locked = m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
            if (FAILED(locked))
                return locked;
            // Rows are lPitch bytes apart, which can be more than the width times the pixel size.
            if (m_core->takeDueFrame(static_cast<uint8_t*>(desc.lpSurface), desc.lPitch))
                result = S_OK;
            m_surface->Unlock(nullptr);
        }
        // Also reached when no frame was due, since the end can come some polls after the last
        // picture was taken.
        m_core->signalEndWhenDone();
        return result;
    }

private:
    std::shared_ptr<StreamCore> m_core;
    PCom<IDirectDrawSurface7> m_surface;
};

// Describes the pictures and makes the sample that receives them. SetFormat() belongs before
// CreateSample(), which makes the surface in the chosen format and starts the source with it.
// Until OpenFile() has given the core a source, these calls answer MS_E_NOSTREAM.
class VideoStream final : public ComCounted<IDirectDrawMediaStream> {
public:
    explicit VideoStream(std::shared_ptr<StreamCore> core) : m_core(std::move(core)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_INVALIDARG;
        if (iid == IID_IDirectDrawMediaStream || iid == IID_IUnknown) {
            AddRef();
            *object = static_cast<IDirectDrawMediaStream*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetFormat(DDSURFACEDESC* current, IDirectDrawPalette** palette, DDSURFACEDESC* desired,
                      DWORD* flags) override
    {
        if (!m_core->source)
            return MS_E_NOSTREAM;
        // Both descriptions get the same content: the format in use is also reported as the
        // desired one. The caller has to set dwSize beforehand, and either pointer may be null.
        for (DDSURFACEDESC* desc : {current, desired}) {
            if (desc == nullptr)
                continue;
            if (desc->dwSize != sizeof(DDSURFACEDESC))
                return E_INVALIDARG;
            *desc = DDSURFACEDESC{};
            desc->dwSize = sizeof(DDSURFACEDESC);
            desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
            desc->dwWidth = static_cast<DWORD>(m_core->source->width());
            desc->dwHeight = static_cast<DWORD>(m_core->source->height());
            // The source's native format, until SetFormat() chooses another.
            desc->ddpfPixelFormat = m_core->format;
            desc->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        }
        if (palette != nullptr)
            *palette = nullptr;
        if (flags != nullptr)
            *flags = 0;
        return S_OK;
    }

    HRESULT SetFormat(const DDSURFACEDESC* format, IDirectDrawPalette*) override
    {
        if (!m_core->source)
            return MS_E_NOSTREAM;
        if (format == nullptr || format->dwSize != sizeof(DDSURFACEDESC))
            return E_INVALIDARG;
        // Only the pixel format counts; a width or height in the description is ignored.
        const DDPIXELFORMAT& wanted = format->ddpfPixelFormat;
        // The native format is tested on its own because accepts() speaks for the formats the
        // source converts to.
        if (!sameFormat(wanted, m_core->source->nativeFormat()) && !m_core->source->accepts(wanted))
            return MS_E_INCOMPATIBLE;
        // Only noted here. The source hears of it from start() in CreateSample(), so a sample made
        // earlier keeps its surface's format.
        m_core->format = wanted;
        return S_OK;
    }

    HRESULT CreateSample(IDirectDrawSurface7* surface, const RECT* rect, DWORD,
                         IDirectDrawStreamSample** sample) override
    {
        if (sample == nullptr)
            return E_INVALIDARG;
        *sample = nullptr;
        // The sample makes its own surface; one from the caller, or a part of one, is not
        // supported.
        if (surface != nullptr || rect != nullptr)
            return E_NOTIMPL;
        if (!m_core->source)
            return MS_E_NOSTREAM;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = static_cast<DWORD>(m_core->source->width());
        desc.dwHeight = static_cast<DWORD>(m_core->source->height());
        // With the size and format of the frames, the surface's memory can take a frame directly
        // in Update().
        desc.ddpfPixelFormat = m_core->format;
        IDirectDrawSurface7* made = nullptr;
        if (FAILED(m_core->directDraw->CreateSurface(&desc, &made, nullptr)))
            return MS_E_SAMPLEALLOC;
        // Comes after the surface was made, so a failed allocation leaves the source as it was.
        m_core->source->start(m_core->format);
        PCom<IDirectDrawSurface7> owned;
        // CreateSurface() already counted a reference for `made`; `owned` takes that one over.
        owned.attach(made);
        *sample = new StreamSample(m_core, owned);
        return S_OK;
    }

private:
    std::shared_ptr<StreamCore> m_core;
};

// The stream answers for its graph, the graph's seeking and, when its sound
// is wanted, the graph's audio control, with one count.
class MultiMediaStream final : public ComCounted<IAMMultiMediaStream>,
                               public IGraphBuilder,
                               public IMediaSeeking,
                               public IBasicAudio {
public:
    // Each of the four interfaces brings its own AddRef() and Release(). These overrides serve
    // them all, so a reference taken through one may be released through another.
    ULONG AddRef() override { return ComCounted<IAMMultiMediaStream>::AddRef(); }
    ULONG Release() override { return ComCounted<IAMMultiMediaStream>::Release(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_INVALIDARG;
        *object = nullptr;
        // Each cast yields the pointer for that interface's own method table. IUnknown gets the
        // same pointer on every call, as COM requires for comparing objects. IBasicAudio is found
        // only once the audio stream was added.
        if (iid == IID_IAMMultiMediaStream || iid == IID_IUnknown)
            *object = static_cast<IAMMultiMediaStream*>(this);
        else if (iid == IID_IGraphBuilder)
            *object = static_cast<IGraphBuilder*>(this);
        else if (iid == IID_IMediaSeeking)
            *object = static_cast<IMediaSeeking*>(this);
        else if (iid == IID_IBasicAudio && m_core->sound)
            *object = static_cast<IBasicAudio*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) override
    {
        if (type != STREAMTYPE_READ || flags != 0 || graph != nullptr)
            return E_NOTIMPL;
        m_initialized = true;
        return S_OK;
    }

    HRESULT AddMediaStream(IUnknown* object, const GUID* purpose, DWORD flags, IMediaStream** stream) override
    {
        if (stream != nullptr)
            *stream = nullptr;
        // Streams are added after Initialize() and before OpenFile(), which reads the sound flag
        // once when it opens the file.
        if (!m_initialized || m_core->source)
            return MS_E_WRONGSTATE;
        if (purpose == nullptr)
            return E_INVALIDARG;
        if (*purpose == MSPID_PrimaryVideo) {
            void* directDraw = nullptr;
            // The query also checks the object's type, and the reference it returns is the one the
            // core keeps.
            if (object == nullptr || FAILED(object->QueryInterface(IID_IDirectDraw7, &directDraw)))
                return E_INVALIDARG;
            m_core->directDraw.attach(static_cast<IDirectDraw7*>(directDraw));
            m_video.attach(new VideoStream(m_core));
            if (stream != nullptr) {
                // One reference stays with m_video, this second one belongs to the caller.
                m_video->AddRef();
                *stream = m_video;
            }
            return S_OK;
        }
        if (*purpose == MSPID_PrimaryAudio) {
            // Sound has no stream object of its own, so the caller must ask for the default
            // renderer and cannot have a stream back.
            if (object != nullptr || (flags & AMMSF_ADDDEFAULTRENDERER) == 0 || stream != nullptr)
                return E_NOTIMPL;
            // Makes OpenFile() open the sound as well, and QueryInterface() answer for
            // IBasicAudio.
            m_core->sound = true;
            return S_OK;
        }
        return MS_E_PURPOSEID;
    }

    HRESULT OpenFile(const WCHAR* name, DWORD flags) override
    {
        if (name == nullptr || flags != 0)
            return E_INVALIDARG;
        // The video stream has to exist already, and one object opens one source only: a second
        // OpenFile() after a success is refused.
        if (!m_video || m_core->source)
            return MS_E_WRONGSTATE;
        const std::string path = cp1252Name(name);
        // Test stream names are tried before the name is taken as a path, so they need no file on
        // disk.
        std::unique_ptr<FrameSource> source = openTestStream(path);
        if (!source) {
            std::string diskPath;
            if (!linuxPath(path.c_str(), diskPath)) {
                printWarning("video: \"%s\" names no file", path.c_str());
                return HRESULT_FILE_NOT_FOUND;
            }
            HRESULT error = S_OK;
            source = openFileSource(diskPath, m_core->sound, error);
            if (!source)
                return error;
        }
        // Checked while the source is still local: a refused file leaves the core without a
        // source, and OpenFile() can be called again. The frame rate must be positive because
        // frame times are divided by it.
        if (source->width() <= 0 || source->height() <= 0 || source->width() > kMaxVideoSide ||
            source->height() > kMaxVideoSide || source->framesPerSecond() <= 0) {
            printWarning("video: \"%s\" has no usable picture", path.c_str());
            return VFW_E_INVALID_FILE_FORMAT;
        }
        // Read before the move below, which leaves `source` empty.
        m_core->format = source->nativeFormat();
        m_core->adopt(std::move(source));
        return S_OK;
    }

    HRESULT GetMediaStream(REFGUID purpose, IMediaStream** stream) override
    {
        if (stream == nullptr)
            return E_INVALIDARG;
        *stream = nullptr;
        // Asking for the audio stream fails even after it was added, as no object stands for it.
        if (purpose != MSPID_PrimaryVideo || !m_video)
            return MS_E_NOSTREAM;
        m_video->AddRef();
        *stream = m_video;
        return S_OK;
    }

    HRESULT GetFilterGraph(IGraphBuilder** graph) override
    {
        if (graph == nullptr)
            return E_INVALIDARG;
        // The stream is its own graph, so this counts as one more reference to the stream. Seeking
        // and volume are then queried from the graph pointer.
        AddRef();
        *graph = this;
        return S_OK;
    }

    HRESULT GetEndOfStreamEventHandle(HANDLE* event) override
    {
        if (event == nullptr)
            return E_INVALIDARG;
        *event = m_core->endEvent();
        return *event != nullptr ? S_OK : E_FAIL;
    }

    HRESULT SetState(STREAM_STATE state) override
    {
        if (!m_core->source)
            return MS_E_WRONGSTATE;
        if (state == STREAMSTATE_RUN)
            m_core->run();
        else if (state == STREAMSTATE_STOP)
            m_core->stop();
        else
            return E_INVALIDARG;
        return S_OK;
    }

    HRESULT GetState(STREAM_STATE* state) override
    {
        if (state == nullptr)
            return E_INVALIDARG;
        *state = m_core->running() ? STREAMSTATE_RUN : STREAMSTATE_STOP;
        return S_OK;
    }

    HRESULT SetTimeFormat(const GUID* format) override
    {
        // Media time counts units of 100 nanoseconds, so 1.5 seconds is 15000000.
        return format != nullptr && *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_NOTIMPL;
    }

    HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) override
    {
        if (!m_core->source)
            return MS_E_WRONGSTATE;
        // The whole flag word is compared, so absolute positioning combined with a modifier bit is
        // refused.
        const bool seekCurrent = currentFlags == AM_SEEKING_AbsolutePositioning;
        const bool seekStop = stopFlags == AM_SEEKING_AbsolutePositioning;
        // Both halves are checked before either is applied, so a bad argument changes neither
        // position.
        if ((!seekCurrent && currentFlags != AM_SEEKING_NoPositioning) ||
            (!seekStop && stopFlags != AM_SEEKING_NoPositioning) || (seekCurrent && current == nullptr) ||
            (seekStop && stop == nullptr))
            return E_INVALIDARG;
        // The stop position goes first, so the seek already runs with the new one in place.
        if (seekStop)
            m_core->setStop(*stop);
        if (seekCurrent)
            m_core->seek(*current);
        return S_OK;
    }

    HRESULT put_Volume(LONG volume) override
    {
        // Hundredths of a decibel: 0 is full volume, -600 is 6 dB quieter and -10000 is silence.
        // No source is needed, so this also works before OpenFile().
        if (volume < -10000 || volume > 0)
            return E_INVALIDARG;
        m_core->setVolume(volume);
        return S_OK;
    }

    HRESULT GetDuration(int64_t* duration) override
    {
        return answer(duration, [this] { return m_core->duration(); });
    }
    HRESULT GetStopPosition(int64_t* stop) override
    {
        return answer(stop, [this] { return m_core->stopPosition(); });
    }
    HRESULT GetCurrentPosition(int64_t* current) override
    {
        return answer(current, [this] { return m_core->mediaTime(); });
    }

private:
    // Shared by the three position queries. The value comes as a callable so that the core is
    // asked only after the pointer and the source were checked.
    template <class Value>
    HRESULT answer(int64_t* out, Value value)
    {
        if (out == nullptr)
            return E_INVALIDARG;
        if (!m_core->source)
            return MS_E_WRONGSTATE;
        *out = value();
        return S_OK;
    }

    // Shared with the video stream and its samples. They hold the core and not this object, so
    // they form no reference cycle with it and may outlive it.
    std::shared_ptr<StreamCore> m_core = std::make_shared<StreamCore>();
    // Null until the primary video stream is added; OpenFile() and GetMediaStream() test it for
    // that.
    PCom<VideoStream> m_video;
    bool m_initialized = false;
};

} // namespace
} // namespace platform::detail

HRESULT CoCreateInstance(REFCLSID id, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // One class is known here, created in-process and without aggregation.
    if (!(id == CLSID_AMMultiMediaStream) || outer != nullptr || context != CLSCTX_INPROC_SERVER)
        return E_NOTIMPL;
    auto* stream = new platform::detail::MultiMediaStream;
    const HRESULT result = stream->QueryInterface(iid, object);
    // Drops the reference the object was created with. After a successful query the count goes
    // from 2 to 1, the caller's; after a failed one it goes from 1 to 0 and the object is
    // destroyed.
    stream->Release();
    return result;
}
