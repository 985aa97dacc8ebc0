// DirectShow-shaped multimedia streaming: a stream object reads one video
// file and decodes its picture into a DirectDraw surface of ours and, when
// an audio stream was added, plays its sound on the process's sound device
// (platform/Audio.h). The media clock runs from the platform clock: while
// the stream runs, the media time is the position at RUN plus the ticks
// since, in 100 ns units; STOP freezes it and pauses the sound. Sizes in dwSize fields are those
// of our structures. Objects are used by one thread at a time.
#pragma once

#include <platform/DirectDraw.h>
#include <platform/TextCodec.h>

#include <cstdint>
#include <string>
#include <vector>

using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFERENCE_TIME = int64_t;  // 100 ns units
using STREAM_TIME = int64_t;

// The surface description the stream speaks in; ours has one form.
using DDSURFACEDESC = DDSURFACEDESC2;

using STREAM_STATE = int32_t;
constexpr STREAM_STATE STREAMSTATE_STOP = 0;
constexpr STREAM_STATE STREAMSTATE_RUN = 1;

using STREAM_TYPE = int32_t;
constexpr STREAM_TYPE STREAMTYPE_READ = 0;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD AMMSF_ADDDEFAULTRENDERER = 0x1;
constexpr DWORD DDSFF_PROGRESSIVERENDER = 0x1;

constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;

constexpr HRESULT S_FALSE = 1;
constexpr HRESULT MS_S_PENDING = 0x00040001;
constexpr HRESULT MS_S_NOUPDATE = 0x00040002;
constexpr HRESULT MS_S_ENDOFSTREAM = 0x00040003;
constexpr HRESULT MS_E_SAMPLEALLOC = static_cast<HRESULT>(0x80040401);
constexpr HRESULT MS_E_PURPOSEID = static_cast<HRESULT>(0x80040402);
constexpr HRESULT MS_E_NOSTREAM = static_cast<HRESULT>(0x80040403);
constexpr HRESULT MS_E_INCOMPATIBLE = static_cast<HRESULT>(0x80040406);
constexpr HRESULT MS_E_WRONGSTATE = static_cast<HRESULT>(0x8004040D);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x8004022F);
constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = static_cast<HRESULT>(0x80040240);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265);
constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002);

constexpr GUID CLSID_AMMultiMediaStream = {0x49C47CE5, 0x9BA4, 0x11D0, {0x82, 0x12, 0x00, 0xC0, 0x4F, 0xC3, 0x2C, 0x45}};
constexpr GUID MSPID_PrimaryVideo = {0xA35FF56A, 0x9FDA, 0x11D0, {0x8F, 0xDF, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
constexpr GUID MSPID_PrimaryAudio = {0xA35FF56B, 0x9FDA, 0x11D0, {0x8F, 0xDF, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
constexpr GUID TIME_FORMAT_MEDIA_TIME = {0x7B785574, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};
constexpr IID IID_IAMMultiMediaStream = {0xBEBE595C, 0x9A6F, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
constexpr IID IID_IDirectDrawMediaStream = {0xF4104FCE, 0x9A70, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
constexpr IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
constexpr IID IID_IBasicAudio = {0x56A868B3, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

class IMediaSeeking : public IUnknown {
public:
    // Only TIME_FORMAT_MEDIA_TIME is known.
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    // An absolute current position seeks there; an absolute stop position
    // ends the stream there.
    virtual HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) = 0;
    virtual HRESULT GetDuration(int64_t* duration) = 0;
    virtual HRESULT GetStopPosition(int64_t* stop) = 0;
    virtual HRESULT GetCurrentPosition(int64_t* current) = 0;
};

class IBasicAudio : public IUnknown {
public:
    // Hundredths of a decibel, -10000 (silent) to 0.
    virtual HRESULT put_Volume(LONG volume) = 0;
};

// The stream's graph; QueryInterface gives IMediaSeeking, and IBasicAudio
// when an audio stream was added.
class IGraphBuilder : public IUnknown {};

// A stream of the multimedia stream; the video stream answers
// QueryInterface for IDirectDrawMediaStream.
class IMediaStream : public IUnknown {};

class IDirectDrawStreamSample : public IUnknown {
public:
    // The sample's surface, with a reference taken; `clip` gets the whole
    // frame's rectangle unless null.
    virtual HRESULT GetSurface(IDirectDrawSurface7** surface, RECT* clip) = 0;
    // Only synchronous updates (flags 0, no event, no callback): S_OK when a
    // new frame due at the media time was copied into the surface,
    // MS_S_NOUPDATE otherwise. Under the manual clock it first waits (at
    // most 5 s of real time) until the frame and the sound due are decoded.
    virtual HRESULT Update(DWORD flags, HANDLE event, void* apc, uintptr_t apcData) = 0;
};

class IDirectDrawMediaStream : public IMediaStream {
public:
    // The format the decoder delivers (`current`); `desired` gets the same.
    virtual HRESULT GetFormat(DDSURFACEDESC* current, IDirectDrawPalette** palette, DDSURFACEDESC* desired,
                              DWORD* flags) = 0;
    // Accepts 16-bit 5-6-5 and 5-5-5 (MS_E_INCOMPATIBLE otherwise).
    virtual HRESULT SetFormat(const DDSURFACEDESC* format, IDirectDrawPalette* palette) = 0;
    // Without a surface, an off-screen surface of the stream's size and
    // format is made on the DirectDraw object the stream was given.
    virtual HRESULT CreateSample(IDirectDrawSurface7* surface, const RECT* rect, DWORD flags,
                                 IDirectDrawStreamSample** sample) = 0;
};

class IAMMultiMediaStream : public IUnknown {
public:
    virtual HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) = 0;
    // MSPID_PrimaryVideo with the IDirectDraw object that hosts the
    // surfaces; MSPID_PrimaryAudio with no object and
    // AMMSF_ADDDEFAULTRENDERER plays the file's sound, converted to 16-bit
    // stereo at the device's rate. A file without sound plays silently.
    virtual HRESULT AddMediaStream(IUnknown* object, const GUID* purpose, DWORD flags, IMediaStream** stream) = 0;
    // The name is a Windows path; it is opened at once, on this thread.
    virtual HRESULT OpenFile(const WCHAR* name, DWORD flags) = 0;
    virtual HRESULT GetMediaStream(REFGUID purpose, IMediaStream** stream) = 0;
    virtual HRESULT GetFilterGraph(IGraphBuilder** graph) = 0;
    // A manual-reset event, signalled by the Update that finds the last
    // frame taken and the sound played to its end; a seek resets it and
    // drops the sound queued. Owned by the stream.
    virtual HRESULT GetEndOfStreamEventHandle(HANDLE* event) = 0;
    virtual HRESULT SetState(STREAM_STATE state) = 0;
    virtual HRESULT GetState(STREAM_STATE* state) = 0;
};

// Only CLSID_AMMultiMediaStream for IID_IAMMultiMediaStream, in process.
HRESULT CoCreateInstance(REFCLSID id, IUnknown* outer, DWORD context, REFIID iid, void** object);

namespace platform {

// A synthetic stream for tests: opening exactly `name` gives it in place of a
// file. Each frame is one solid colour; frame i is due at i / rate seconds.
struct TestVideoStream {
    int32_t width = 0;
    int32_t height = 0;
    DDPIXELFORMAT native{};               // what GetFormat reports
    std::vector<DDPIXELFORMAT> accepted;  // what SetFormat takes (16-bit formats only)
    int32_t framesPerSecond = 10;
    std::vector<COLORREF> frames;  // 0x00BBGGRR per frame
};
void addTestVideoStream(const std::string& name, TestVideoStream stream);
void clearTestVideoStreams();

} // namespace platform
