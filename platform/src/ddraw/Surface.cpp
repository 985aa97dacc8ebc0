/*
 * Implements drawing, flipping, locking and loss for both kinds of surface. A RAM surface owns its
 * pixels, while a primary borrows the window's screen image; withView() hides the difference by
 * passing a PixelView to the drawing code. Drawing checks the surface state first, then clips and
 * copies inside withView(), and tells the back-end about the changed rectangle once the image lock
 * is released. Loss is a global count that each surface compares with the count at which it was
 * made or restored.
 */
#include "DirectDrawObjects.h"

#include "../WindowBackend.h"
#include "ScreenImages.h"

#include <platform/Window.h>

#include <algorithm>
#include <typeinfo>

namespace platform::detail {

namespace {

// Copies `src` of `in` to `at` in `out` (the same size), clipped to both
// views; false when nothing of it is left.
bool copyClipped(const PixelView& out, POINT at, const PixelView& in, RECT src, RECT& changed)
{
    // Clip the source to both views, the target through the offset.
    const LONG dx = at.x - src.left;
    const LONG dy = at.y - src.top;
    RECT dst{src.left + dx, src.top + dy, src.right + dx, src.bottom + dy};
    if (!clipToView(out, dst))
        return false;
    // Copying 10x10 pixels from 0,0 to -3,5 gives dx -3 and dy 5. The target clips to columns 0 to
    // 7, which moves the source's left edge back to 3. Clipping the source afterwards may shrink
    // it again, so `changed` is computed from the final source.
    src = RECT{dst.left - dx, dst.top - dy, dst.right - dx, dst.bottom - dy};
    if (!clipToView(in, src))
        return false;
    changed = RECT{src.left + dx, src.top + dy, src.right + dx, src.bottom + dy};
    copyPixels(out, POINT{changed.left, changed.top}, in, src);
    return true;
}

// platform::bltInPlace as one Blt per rectangle.
size_t bltEach(IDirectDrawSurface7* target, IDirectDrawSurface7* source, std::span<const RECT> rects,
               HRESULT& failure)
{
    failure = DD_OK;
    for (size_t done = 0; done < rects.size(); ++done) {
        // Blt takes pointers to mutable rectangles, so it gets a copy. The same rectangle serves
        // as source and target, which keeps the sizes equal and rules out stretching.
        RECT r = rects[done];
        failure = target->Blt(&r, source, &r, DDBLT_WAIT, nullptr);
        // The index equals the number of rectangles done before the failing one.
        if (FAILED(failure))
            return done;
    }
    return rects.size();
}

} // namespace

std::atomic<uint32_t>& surfaceLosses()
{
    static std::atomic<uint32_t> losses{0};
    return losses;
}

// The pixel buffer gets its size here and is not resized later, so the pointer Lock() hands out
// stays valid while the surface lives.
Surface::Surface(DirectDrawObject* owner, int32_t width, int32_t height, ScreenFormat format, DWORD caps)
    : m_owner(owner), m_width(width), m_height(height), m_format(format), m_caps(caps),
      m_pitch(pitchFor(width, format)),
      m_pixels(static_cast<size_t>(m_pitch) * static_cast<size_t>(height), 0), m_restoredAt(surfaceLosses().load())
{
}

// Size, format and pixels keep their empty defaults: a primary takes them from the window and its
// screen image when needed. A non-null window is also what isPrimary() tests.
Surface::Surface(DirectDrawObject* owner, HWND window, PCom<Surface> backBuffer)
    : m_owner(owner), m_window(window), m_backBuffer(backBuffer),
      m_caps(DDSCAPS_PRIMARYSURFACE | (backBuffer ? DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0)),
      m_restoredAt(surfaceLosses().load())
{
}

Surface::~Surface() = default;

HRESULT Surface::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawSurface7 || iid == IID_IUnknown)
        *object = static_cast<IDirectDrawSurface7*>(this);
    else if (iid == IID_IDirectDrawSurface4)
        *object = static_cast<IDirectDrawSurface4*>(this);
    else if (iid == IID_IDirectDrawSurface3)
        *object = static_cast<IDirectDrawSurface3*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return DD_OK;
}

PixelView Surface::ramView()
{
    return PixelView{m_pixels.data(), m_pitch, m_width, m_height, m_format};
}

template <class Use>
void Surface::withView(ScreenFormat format, Use&& use)
{
    // The RAM view comes in the surface's own format; the `format` argument matters for a primary
    // only.
    if (!isPrimary()) {
        PixelView view = ramView();
        use(view);
        return;
    }
    // For an unknown window `use` does not run, so callers set up their results beforehand.
    ScreenImages::instance().withImage(m_window, format, [&](ScreenImage& image) {
        // Copying the palette on each access lets later SetEntries() calls on it reach the screen
        // image with the next drawing.
        if (image.format == ScreenFormat::Palette8 && m_palette)
            image.palette = m_palette->entries();
        PixelView view{image.pixels.data(), image.pitch, image.width, image.height, image.format};
        use(view);
    });
}

HRESULT Surface::present(const std::optional<RECT>& changed, bool flip)
{
    // Callers get here after withView() has returned. The image mutex is then free again, and the
    // back-end can read the image.
    if (isPrimary() && changed)
        windowBackend().framePresented(m_window, {&*changed, 1}, flip);
    return DD_OK;
}

HRESULT Surface::usableState() const
{
    if (lost())
        return DDERR_SURFACELOST;
    if (m_locked)
        return DDERR_SURFACEBUSY;
    return DD_OK;
}

HRESULT Surface::usableSource(IDirectDrawSurface7* source, Surface*& from) const
{
    // Surface is final: a source of exactly that type is one of ours.
    from = source != nullptr && typeid(*source) == typeid(Surface) ? static_cast<Surface*>(source) : nullptr;
    // Refusing two primaries also keeps Blt from taking the non-recursive image mutex twice, since
    // it nests the views of source and target. Refusing the surface itself means the copy does not
    // meet overlapping pixels of one buffer.
    if (from == nullptr || from == this || (from->isPrimary() && isPrimary()))
        return DDERR_INVALIDPARAMS;
    return from->usableState();
}

HRESULT Surface::Blt(RECT* target, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx)
{
    const HRESULT state = usableState();
    if (FAILED(state))
        return state;
    // A fill ignores the source arguments and keeps the image's present format. A rectangle
    // clipped to nothing still succeeds, but nothing is presented.
    if ((flags & DDBLT_COLORFILL) != 0) {
        if (fx == nullptr)
            return DDERR_INVALIDPARAMS;
        std::optional<RECT> changed;
        withView(ScreenFormat::None, [&](PixelView& view) {
            RECT rect = target != nullptr ? *target : RECT{0, 0, view.width, view.height};
            if (view.format != ScreenFormat::None && clipToView(view, rect)) {
                fillPixels(view, rect, fx->dwFillColor);
                changed = rect;
            }
        });
        return present(changed, false);
    }
    Surface* from = nullptr;
    const HRESULT usable = usableSource(source, from);
    if (FAILED(usable))
        return usable;
    HRESULT result = DD_OK;
    // Stays empty when clipping leaves nothing, in which case present() does not call the
    // back-end.
    std::optional<RECT> changed;
    // A primary target takes the format of what is drawn into it.
    const ScreenFormat format = isPrimary() ? from->m_format : m_format;
    // At most one of the two nested views is a primary, so the image lock is taken once at most.
    // If the target is the primary, the source is a RAM surface and its m_format is a real format.
    from->withView(ScreenFormat::None, [&](PixelView& in) {
        withView(format, [&](PixelView& out) {
            if (in.format != out.format) {
                result = DDERR_INVALIDPIXELFORMAT;
                return;
            }
            RECT src = sourceRect != nullptr ? *sourceRect : RECT{0, 0, in.width, in.height};
            // Without a target rectangle the source lands at 0,0 in its own size; it is not
            // stretched over the whole target.
            const POINT at = target != nullptr ? POINT{target->left, target->top} : POINT{0, 0};
            if (target != nullptr &&
                (target->right - target->left != src.right - src.left ||
                 target->bottom - target->top != src.bottom - src.top)) {
                // Stretching: the whole source rectangle must lie in the source.
                RECT inside = src;
                RECT dst = *target;
                // Trimming the source would change the scale, so a source that sticks out is
                // refused instead of clipped. The emptiness tests also keep a zero target size
                // from becoming a divisor in stretchPixels().
                if (src.left >= src.right || src.top >= src.bottom || !clipToView(in, inside) ||
                    inside.left != src.left || inside.top != src.top || inside.right != src.right ||
                    inside.bottom != src.bottom || dst.left >= dst.right || dst.top >= dst.bottom) {
                    result = DDERR_INVALIDPARAMS;
                    return;
                }
                // The target may stick out: the unclipped rectangle still sets the scale and `dst`
                // limits what is written.
                if (!clipToView(out, dst))
                    return;
                stretchPixels(out, *target, dst, in, src);
                changed = dst;
                return;
            }
            RECT dst{};
            if (copyClipped(out, at, in, src, dst))
                changed = dst;
        });
    });
    if (FAILED(result))
        return result;
    return present(changed, false);
}

size_t Surface::bltInPlace(IDirectDrawSurface7* source, std::span<const RECT> rects, HRESULT& failure)
{
    // No lock to share on a RAM target.
    if (!isPrimary())
        return bltEach(this, source, rects, failure);
    // A batch answers as its first Blt would: the checks and the format
    // hold for all of them alike.
    size_t done = 0;
    failure = DD_OK;
    // Each batch of up to 32 rectangles takes the image lock once and releases it before
    // presenting. State and source are checked again for each batch, because surfaces may be lost
    // in between. With 70 rectangles the batches are 32, 32 and 6.
    while (done < rects.size()) {
        HRESULT hr = usableState();
        Surface* from = nullptr;
        if (SUCCEEDED(hr))
            hr = usableSource(source, from);
        if (FAILED(hr)) {
            failure = hr;
            return done;
        }
        const std::span<const RECT> batch = rects.subspan(done, std::min(rects.size() - done, kBatch));
        std::array<RECT, kBatch> changed;
        size_t count = 0;
        // Reading RAM directly is right here: this target is a primary, and usableSource() refuses
        // a primary source for it.
        PixelView in = from->ramView();
        withView(in.format, [&](PixelView& out) {
            if (in.format != out.format) {
                hr = DDERR_INVALIDPIXELFORMAT;
                return;
            }
            for (const RECT& r : batch) {
                // `count` advances only for rectangles with something left, so `changed` stays
                // packed and the next one reuses the slot.
                if (copyClipped(out, POINT{r.left, r.top}, in, r, changed[count]))
                    ++count;
            }
        });
        if (FAILED(hr)) {
            failure = hr;
            return done;
        }
        windowBackend().framesPresented(m_window, {changed.data(), count}, false);
        // Rectangles clipped away count as done as well. The result is thus the index at which a
        // caller can resume after a failure.
        done += batch.size();
    }
    return done;
}

HRESULT Surface::Flip(IDirectDrawSurface7*, DWORD)
{
    if (!isPrimary() || !m_backBuffer)
        return DDERR_NOTFLIPPABLE;
    // The front needs no test for being locked, since Lock() refuses primaries.
    if (lost() || m_backBuffer->lost())
        return DDERR_SURFACELOST;
    if (m_backBuffer->m_locked)
        return DDERR_SURFACEBUSY;
    std::optional<RECT> changed;
    PixelView back = m_backBuffer->ramView();
    withView(back.format, [&](PixelView& front) {
        // The window may have been resized since the back buffer was made, so the common area is
        // exchanged: a front of 800x600 and a back of 640x480 swap 640x480.
        RECT rect{0, 0, std::min(front.width, back.width), std::min(front.height, back.height)};
        if (rect.right > 0 && rect.bottom > 0) {
            // Swapping instead of copying leaves the previous front image in the back buffer, as a
            // real flip does. If the screen image had another format, withView() has cleared it
            // first and the back buffer receives black.
            swapPixels(front, back, rect);
            changed = rect;
        }
    });
    return present(changed, true);
}

HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface)
{
    if (caps == nullptr || surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || !m_backBuffer)
        return DDERR_INVALIDPARAMS;
    // The caller receives a reference of its own and has to release it.
    m_backBuffer->AddRef();
    *surface = m_backBuffer.get();
    return DD_OK;
}

void Surface::describe(DDSURFACEDESC2& desc) const
{
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = m_caps;
    ScreenFormat format = m_format;
    int32_t width = m_width;
    int32_t height = m_height;
    if (isPrimary()) {
        RECT client{};
        GetClientRect(m_window, &client);
        width = client.right;
        height = client.bottom;
        // If the window has no image yet, the format stays None, which gives a pitch of 0 and an
        // empty pixel format.
        ScreenImages::instance().read(m_window, [&](const ScreenImage& image) { format = image.format; });
        // The back buffer's format wins over the image's, because the next Flip brings the image
        // to it.
        if (m_backBuffer) {
            format = m_backBuffer->m_format;
            desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
            desc.dwBackBufferCount = 1;
        }
    }
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.lPitch = pitchFor(width, format);
    desc.ddpfPixelFormat = pixelFormatOf(format);
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    describe(*desc);
    return DD_OK;
}

HRESULT Surface::IsLost()
{
    return lost() ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD, HANDLE)
{
    // A lock covers the whole surface; asking for a part is refused.
    if (desc == nullptr || rect != nullptr)
        return DDERR_INVALIDPARAMS;
    if (isPrimary())
        return DDERR_UNSUPPORTED;  // the screen image changes through Blt and Flip only
    if (lost())
        return DDERR_SURFACELOST;
    if (m_locked)
        return DDERR_SURFACEBUSY;
    describe(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = m_pixels.data();
    // Until Unlock(), Blt from or to this surface answers busy, as does a Flip that would use it.
    m_locked = true;
    return DD_OK;
}

HRESULT Surface::Restore()
{
    if (!lost())
        return DD_OK;
    // What a lost surface held is gone: the owner draws it again.
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t{0});
    // Restoring ends a lock taken before the loss, so a late Unlock() answers that nothing is
    // locked.
    m_locked = false;
    // Taking the current count makes up for several losses at once.
    m_restoredAt = surfaceLosses().load();
    if (m_backBuffer)
        m_backBuffer->Restore();
    return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper)
{
    // A palette or clipper of a foreign class cannot be held as ours, so the cast's failure is
    // told apart from a null argument, which detaches.
    auto* ours = dynamic_cast<Clipper*>(clipper);
    if (clipper != nullptr && ours == nullptr)
        return DDERR_INVALIDPARAMS;
    m_clipper = ours;
    return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette)
{
    auto* ours = dynamic_cast<Palette*>(palette);
    if (palette != nullptr && ours == nullptr)
        return DDERR_INVALIDPARAMS;
    m_palette = ours;
    // The colours reach the image at once, without waiting for the next drawing. Detaching a
    // palette leaves the image's last colours in place.
    if (isPrimary() && ours != nullptr) {
        ScreenImages::instance().withImage(m_window, ScreenFormat::None,
                                           [&](ScreenImage& image) { image.palette = ours->entries(); });
        windowBackend().paletteChanged(m_window, ours->entries().data());
    }
    return DD_OK;
}

HRESULT Surface::Unlock(RECT*)
{
    if (!m_locked)
        return DDERR_NOTLOCKED;
    m_locked = false;
    return DD_OK;
}

} // namespace platform::detail

size_t platform::bltInPlace(IDirectDrawSurface7* target, IDirectDrawSurface7* source, std::span<const RECT> rects,
                            HRESULT& failure)
{
    using detail::Surface;
    // The exact type test allows the batched path for our surfaces; other implementations get one
    // Blt per rectangle. The target must not be null, as it is dereferenced here.
    if (typeid(*target) == typeid(Surface))
        return static_cast<Surface*>(target)->bltInPlace(source, rects, failure);
    return detail::bltEach(target, source, rects, failure);
}

void platform::loseSurfaces()
{
    // No surface is visited: raising the count makes the existing ones compare unequal until each
    // is restored.
    ++detail::surfaceLosses();
}
