// The layer tree on the SDL back-end under a real X server: the window's
// pixels as the X server shows them, taken to 5-6-5, equal the window's
// screen image read back in this process, which equals the screen image of
// a headless run of the same tree.
#include "LayerTree.h"
#include "XvfbSupport.h"

#include <testsupport/MessagePump.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

uint16_t to565(uint32_t rgb)
{
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

// What the X server shows of the window, in 5-6-5; empty while it cannot be
// read or has another size.
std::vector<uint16_t> captured565(const std::string& xWindow)
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint16_t> out;
    if (!captureWindow(xWindow, width, height, pixels) || width != kLayerTreeWidth || height != kLayerTreeHeight)
        return out;
    for (uint32_t rgb : pixels)
        out.push_back(to565(rgb));
    return out;
}

// The screen image the helper program wrote on the headless back-end.
std::vector<uint16_t> headlessRun()
{
    const std::string file = testing::TempDir() + "layer-tree-headless.raw";
    std::vector<uint16_t> pixels;
    if (runProgram({"env", "KULISSE_BACKEND=headless", KULISSE_LAYER_TREE_FRAME, file}) != 0)
        return pixels;
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    int32_t size[2] = {};
    if (!in || std::fread(size, sizeof size, 1, in.get()) != 1 || size[0] != kLayerTreeWidth ||
        size[1] != kLayerTreeHeight)
        return pixels;
    pixels.resize(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]));
    if (std::fread(pixels.data(), sizeof(uint16_t), pixels.size(), in.get()) != pixels.size())
        pixels.clear();
    return pixels;
}

class LayerTreeOnX : public XvfbTest {};

TEST_F(LayerTreeOnX, ShownPixelsEqualTheScreenImageAndAHeadlessRun)
{
    if (IsSkipped() || HasFailure())
        return;
    LayerTreeWindow tree;
    ASSERT_TRUE(tree.open());
    ASSERT_TRUE(tree.show(400, 50));
    platform::ScreenImage image;
    ASSERT_TRUE(platform::readScreenImage(tree.hwnd(), image));
    const std::vector<uint16_t> own = screenPixels565(image);
    ASSERT_EQ(own.size(), static_cast<size_t>(kLayerTreeWidth) * kLayerTreeHeight);

    // SDL shows a presentation a little later, and may make a new X window
    // for the renderer: wait, looking the window up again when needed.
    std::string xWindow = waitForTitledWindow(kLayerTreeTitle);
    ASSERT_FALSE(xWindow.empty());
    std::vector<uint16_t> shown;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (shown != own && std::chrono::steady_clock::now() < until) {
        dispatchQueuedMessages();
        shown = captured565(xWindow);
        if (shown.empty()) {
            const std::string found = findVisibleWindow(kLayerTreeTitle);
            if (!found.empty())
                xWindow = found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown == own) << "the X server does not show the screen image";
    EXPECT_TRUE(headlessRun() == own) << "the headless run drew another image";
}

} // namespace
