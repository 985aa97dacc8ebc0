#include <mediacore/SystemCheck.h>

#include <platform/Com.h>
#include <platform/DirectDraw.h>
#include <platform/SystemCaps.h>
#include <platform/Window.h>

namespace {

template <class T>
PCom<T> query(IUnknown* from, REFIID iid)
{
    PCom<T> answered;
    void* object = nullptr;
    if (from != nullptr && SUCCEEDED(from->QueryInterface(iid, &object)))
        answered.attach(static_cast<T*>(object));
    return answered;
}

// A hidden window for the cooperative level, which the primary surface
// needs; destroyed with the probe.
class ProbeWindow {
public:
    ProbeWindow()
        : handle(CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr))
    {
    }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;
    ~ProbeWindow()
    {
        if (handle != nullptr)
            DestroyWindow(handle);
    }
    HWND get() const { return handle; }

private:
    HWND handle;
};

} // namespace

int32_t getDXVersion()
{
    // The libraries of every level (DirectDraw's own, input, music,
    // DirectDrawCreateEx, Direct3D 8) are present together or not at all,
    // so only DirectDraw's interface steps can end the probe between 1.0
    // and 6.0; once they pass, the level is 8.0.
    if (!platform::directXLibrariesPresent())
        return 0;
    IDirectDraw* created = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &created, nullptr)))
        return 0;
    PCom<IDirectDraw> draw;
    draw.attach(created);
    if (!query<IDirectDraw2>(draw, IID_IDirectDraw2))
        return 0x100;
    // 3.0: the input library is there.
    PCom<IDirectDraw7> draw7 = query<IDirectDraw7>(draw, IID_IDirectDraw7);
    const ProbeWindow window;
    if (!draw7 || window.get() == nullptr || FAILED(draw7->SetCooperativeLevel(window.get(), DDSCL_NORMAL)))
        return 0x300;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* surface = nullptr;
    if (FAILED(draw7->CreateSurface(&desc, &surface, nullptr)))
        return 0x300;
    PCom<IDirectDrawSurface7> primary;
    primary.attach(surface);
    if (!query<IDirectDrawSurface3>(primary, IID_IDirectDrawSurface3))
        return 0x300;
    if (!query<IDirectDrawSurface4>(primary, IID_IDirectDrawSurface4))
        return 0x500;
    // 6.1 (music), 7.0 (DirectDrawCreateEx), 8.0 (Direct3D 8).
    return 0x800;
}
