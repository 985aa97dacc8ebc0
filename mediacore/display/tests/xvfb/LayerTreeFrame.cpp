// Shows the layer tree on the back-end the environment chooses and writes the
// window's screen image to a file: its width and height (two int32_t), then
// its 5-6-5 pixels row by row. The Xvfb test runs it headless to compare.
//
//   layer_tree_frame <file>      exit 0 when written
#include "LayerTree.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    LayerTreeWindow tree;
    platform::ScreenImage image;
    if (!tree.open() || !tree.show(1, 0) || !platform::readScreenImage(tree.hwnd(), image))
        return 1;
    const std::vector<uint16_t> pixels = screenPixels565(image);
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(argv[1], "wb"), std::fclose);
    const int32_t size[2] = {image.width, image.height};
    if (!out || std::fwrite(size, sizeof size, 1, out.get()) != 1 ||
        std::fwrite(pixels.data(), sizeof(uint16_t), pixels.size(), out.get()) != pixels.size())
        return 1;
    return std::fclose(out.release()) == 0 ? 0 : 1;
}
