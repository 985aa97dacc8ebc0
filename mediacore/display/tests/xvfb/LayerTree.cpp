/*
 * Builds a fixed four-layer scene in a popup window, redraws it until a 5-6-5 image of the right
 * size can be read back, and copies that image into a plain pixel vector for comparison. The
 * bitmaps are computed from pixel coordinates alone, so each run feeds the display the same input.
 * open() has to succeed before show(), which draws through the display created there.
 */
#include "LayerTree.h"

#include <mediacore/RColorSprite.h>
#include <mediacore/RFrameSprite.h>
#include <mediacore/RImageSprite.h>

#include <testsupport/MessagePump.h>
#include <platform/Window.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

PRBasic<RBitmap> makeBitmap(uint16_t format, int32_t w, int32_t h)
{
    PRBasic<RBitmap> bitmap(new RBitmap);
    GfxFormat f;
    f.setStdGfxFormat(format);
    bitmap->setFormat(f);
    bitmap->setBaseSize(MSPoint(w, h));
    bitmap->createMem();
    return bitmap;
}

// Writes one 16-bit pixel without a range check; the loops below keep x and y inside the bitmap.
void setColour(RBitmap& bitmap, int32_t x, int32_t y, uint16_t colour)
{
    std::memcpy(bitmap.getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0) + 2 * x, &colour, 2);
}

// Colours that differ in every 5-6-5 channel from pixel to pixel.
PRBasic<RBitmap> gradient(int32_t w, int32_t h)
{
    PRBasic<RBitmap> bitmap = makeBitmap(6, w, h);
    // Red follows x, green x + y and blue y, each wrapped to its channel's width. Pixel (33, 40)
    // gets red 1, green 9, blue 8, which packs to 0x0928.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setColour(*bitmap, x, y, static_cast<uint16_t>((x & 31) << 11 | ((x + y) & 63) << 5 | (y & 31)));
    return bitmap;
}

// A disc whose alpha falls from the centre outwards, so it blends.
PRBasic<RBitmap> disc(int32_t size)
{
    PRBasic<RBitmap> bitmap = makeBitmap(7, size, size);
    const int32_t r = size / 2;
    for (int32_t y = 0; y < size; ++y) {
        uint8_t* alpha = bitmap->getLineAdr(static_cast<uint32_t>(y), kChannelAlpha, 0);
        for (int32_t x = 0; x < size; ++x) {
            const int32_t d2 = (x - r) * (x - r) + (y - r) * (y - r);
            setColour(*bitmap, x, y, 0xFFE0);
            // With size 56, r * r is 784: the centre gets 255, a pixel 14 away (d2 = 196) gets
            // 192. The test for the rim keeps the cast in range; without it the corner (0, 0)
            // would come to -255 and wrap to 1.
            alpha[x] = d2 >= r * r ? 0 : static_cast<uint8_t>(255 - 255 * d2 / (r * r));
        }
    }
    return bitmap;
}

} // namespace

BOOL LayerTreeWindow::Window::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The translator is still null while CreateEx runs, so messages sent during creation are left
    // to the default handling.
    return translator != nullptr && translator->OnWndMsg(message, wParam, lParam, result);
}

LayerTreeWindow::~LayerTreeWindow()
{
    root = nullptr;
    display = nullptr;
    // Cleared before myWin lets go, because this raw pointer holds no reference and DestroyWindow
    // below still sends messages through OnWndMsg.
    window.translator = nullptr;
    myWin = nullptr;
    if (window.GetSafeHwnd() != nullptr)
        window.DestroyWindow();
    dispatchQueuedMessages();
}

bool LayerTreeWindow::open()
{
    // A popup without border or caption, so the drawing area has the full size that show() insists
    // on.
    if (!window.CreateEx(0, AfxRegisterWndClass(0), kLayerTreeTitle, WS_POPUP | WS_VISIBLE, 40, 30, kLayerTreeWidth,
                         kLayerTreeHeight, nullptr, nullptr))
        return false;
    SetForegroundWindow(window.GetSafeHwnd());
    myWin = new int_MyWin(&window);
    myWin->enableImmediate(true);
    window.translator = myWin;

    display = new RDisplayDDraw();
    display->setAutosize(false);
    display->setBaseSize(MSPoint(kLayerTreeWidth, kLayerTreeHeight));
    display->setWindow(myWin);
    root = new RDisplayLayer(display);

    PRBasic<RColorSprite> background(new RColorSprite);
    background->setSize(kLayerTreeWidth, kLayerTreeHeight);
    background->setColor(0x00906030);
    root->addLayer(background);

    PRBasic<RImageSprite> opaque(new RImageSprite);
    opaque->setBitmap(gradient(64, 48));
    opaque->setOffset(MSPoint(16, 12));
    opaque->setPriority(1);
    root->addLayer(opaque);

    PRBasic<RImageSprite> blended(new RImageSprite);
    blended->setBitmap(disc(56));
    // The offsets differ by (44, 18), less than the gradient's 64 by 48, so the disc blends over
    // both the gradient and the background.
    blended->setOffset(MSPoint(60, 30));
    blended->setAlpha(200);
    blended->setPriority(2);
    root->addLayer(blended);

    PRBasic<RFrameSprite> frame(new RFrameSprite);
    frame->setFrame(MSPoint(30, 100), MSPoint(140, 30), 160, 0x0000FFFF, 3);
    frame->setPriority(3);
    root->addLayer(frame);
    return true;
}

bool LayerTreeWindow::show(int attempts, int pauseMs)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        dispatchQueuedMessages();
        display->redraw();
        platform::ScreenImage image;
        // A failed read or an image of another format or size only costs a round; zero attempts
        // answer false without drawing.
        if (platform::readScreenImage(hwnd(), image) && image.format == platform::ScreenFormat::Rgb565 &&
            image.width == kLayerTreeWidth && image.height == kLayerTreeHeight)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return false;
}

std::vector<uint16_t> screenPixels565(const platform::ScreenImage& image)
{
    std::vector<uint16_t> pixels;
    if (image.format != platform::ScreenFormat::Rgb565)
        return pixels;
    pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Source rows are pitch apart, target rows width pixels apart; at width 200 each copy moves
    // 400 bytes and skips any padding.
    for (int32_t y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                    image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.pitch),
                    static_cast<size_t>(image.width) * 2);
    return pixels;
}
