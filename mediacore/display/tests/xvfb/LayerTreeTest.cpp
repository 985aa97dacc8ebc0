// The layer tree on the SDL back-end under a real X server: the window's
// pixels as the X server shows them, taken to 5-6-5, equal the window's
// screen image read back in this process, which equals the screen image of
// a headless run of the same tree.
#include "LayerTree.h"
#include "XvfbSupport.h"

#include <testsupport/MessagePump.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The screen image the helper program wrote on the headless back-end.
std::vector<uint16_t> headlessRun()
{
    const std::string file = std::string(std::getenv("HOME")) + "/layer-tree-headless.raw";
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

    // SDL shows a presentation a little later.
    std::string xWindow = waitForTitledWindow(kLayerTreeTitle);
    ASSERT_FALSE(xWindow.empty());
    EXPECT_TRUE(waitForCapture565(
        xWindow, kLayerTreeTitle, kLayerTreeWidth, kLayerTreeHeight,
        [&](const std::vector<uint16_t>& shown) { return shown == own; }, dispatchQueuedMessages))
        << "the X server does not show the screen image";
    EXPECT_TRUE(headlessRun() == own) << "the headless run drew another image";
}

} // namespace
