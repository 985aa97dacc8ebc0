// What the video stream tests share: a multimedia stream opened for its
// picture as a video sprite opens it, and reading the sample's surface.
#pragma once

#include "DirectDrawSupport.h"

#include <platform/DirectShow.h>

#include <string>

inline std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// A multimedia stream opened for its picture, with its video stream, seeking
// and one sample, and, when its sound was wanted, its audio control, as a
// video sprite uses them.
struct OpenedStream {
    PCom<IAMMultiMediaStream> stream;
    PCom<IDirectDrawMediaStream> video;
    PCom<IMediaSeeking> seeking;
    PCom<IBasicAudio> audio;
    PCom<IDirectDrawStreamSample> sample;
    PCom<IDirectDrawSurface7> surface;
    DDSURFACEDESC format{};  // as the stream reported it when opened
    HRESULT result = E_FAIL;
};

inline OpenedStream openStream(IDirectDraw7* directDraw, const std::string& name,
                               const DDPIXELFORMAT* format = nullptr, bool sound = false)
{
    OpenedStream s;
    void* object = nullptr;
    if ((s.result = CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAMMultiMediaStream, &object)) != S_OK)
        return s;
    s.stream.attach(static_cast<IAMMultiMediaStream*>(object));
    if ((s.result = s.stream->Initialize(STREAMTYPE_READ, 0, nullptr)) != S_OK ||
        (s.result = s.stream->AddMediaStream(directDraw, &MSPID_PrimaryVideo, 0, nullptr)) != S_OK ||
        (sound && (s.result = s.stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER,
                                                        nullptr)) != S_OK) ||
        (s.result = s.stream->OpenFile(wide(name).c_str(), 0)) != S_OK)
        return s;
    IMediaStream* primary = nullptr;
    s.result = s.stream->GetMediaStream(MSPID_PrimaryVideo, &primary);
    PCom<IMediaStream> held;
    held.attach(primary);
    if (s.result != S_OK || (s.result = primary->QueryInterface(IID_IDirectDrawMediaStream, &object)) != S_OK)
        return s;
    s.video.attach(static_cast<IDirectDrawMediaStream*>(object));
    IGraphBuilder* graph = nullptr;
    s.stream->GetFilterGraph(&graph);
    PCom<IGraphBuilder> heldGraph;
    heldGraph.attach(graph);
    if ((s.result = graph->QueryInterface(IID_IMediaSeeking, &object)) != S_OK)
        return s;
    s.seeking.attach(static_cast<IMediaSeeking*>(object));
    if (graph->QueryInterface(IID_IBasicAudio, &object) == S_OK)
        s.audio.attach(static_cast<IBasicAudio*>(object));
    s.format.dwSize = sizeof s.format;
    s.video->GetFormat(&s.format, nullptr, nullptr, nullptr);
    if (format != nullptr) {
        DDSURFACEDESC desc = s.format;
        desc.ddpfPixelFormat = *format;
        if ((s.result = s.video->SetFormat(&desc, nullptr)) != S_OK)
            return s;
    }
    IDirectDrawStreamSample* sample = nullptr;
    if ((s.result = s.video->CreateSample(nullptr, nullptr, DDSFF_PROGRESSIVERENDER, &sample)) != S_OK)
        return s;
    s.sample.attach(sample);
    IDirectDrawSurface7* surface = nullptr;
    s.result = sample->GetSurface(&surface, nullptr);
    s.surface.attach(surface);
    return s;
}

// A 16-bit pixel of the sample's surface.
inline uint16_t pixelAt(IDirectDrawSurface7* surface, int x, int y)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return 0;
    const uint16_t value = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch)[x];
    surface->Unlock(nullptr);
    return value;
}
