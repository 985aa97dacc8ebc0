// Helpers of the layer tests: solid bitmaps, hit tests sent as the root
// display layer sends them, and one frame walk over a tree.
#pragma once

#include "bitmaps/tests/BitmapTestSupport.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>

#include <string>
#include <vector>

// A 5-6-5 bitmap of one colour; with `alpha` >= 0 the format with alpha lines
// (std format 7) holding that alpha everywhere.
inline PRBasic<RBitmap> solidBitmap(int32_t w, int32_t h, uint16_t colour, int alpha = -1)
{
    PRBasic<RBitmap> b(makeBitmap(alpha >= 0 ? 7 : 6, w, h).release());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            setWord(*b, x, y, colour);
            if (alpha >= 0)
                *bytesAt(*b, x, y, kChannelAlpha) = static_cast<uint8_t>(alpha);
        }
    return b;
}

struct HitAnswer {
    bool handled = false;
    RBasic* layer = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

inline HitAnswer hitAt(RLayer& layer, int32_t x, int32_t y)
{
    PRBasic<MouseNotify> hit(new MouseNotify(nullptr, static_cast<int32_t>(kMsgHitTest), 0, x, y));
    int32_t result = 0;
    HitAnswer answer;
    answer.handled = layer.getProducer().sendCallback(result, kMsgHitTest, hit);
    answer.layer = result != 0 ? static_cast<RBasic*>(hit->object) : nullptr;
    answer.x = hit->x;
    answer.y = hit->y;
    return answer;
}

// The rectangles of a region as text, in the region's order.
inline std::vector<std::string> pieceTexts(const RRegion& region)
{
    std::vector<std::string> out;
    for (LONG i = 0; i < region.getSize(); ++i) {
        const MSRect& r = region[i];
        out.push_back(std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + ","
                      + std::to_string(r.y2));
    }
    return out;
}

// The rectangles of a region as text, sorted, for comparisons.
inline std::vector<std::string> rects(const RRegion& region)
{
    std::vector<std::string> out = pieceTexts(region);
    std::sort(out.begin(), out.end());
    return out;
}

// How many pixels of two 16-bit bitmaps of one size differ.
inline int mismatches(const RBitmap& a, const RBitmap& b)
{
    const MSPoint size = a.getBaseSize();
    int count = 0;
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            count += word(a, x, y) != word(b, x, y);
    return count;
}

// The walk record of a layer at the root, placed as a group places its
// children.
inline LayerCopyData rootWalk(RLayer& layer, RRegion* dirty, int32_t mode)
{
    LayerCopyData data;
    data.dirty = dirty;
    data.mode = mode;
    data.offset = layer.getOffset();
    data.lastOffset = layer.getLastOffset();
    return data;
}

// What precopy collects for a layer at the root of a walk.
inline RRegion collect(RLayer& layer, int32_t mode = kCollectChanges)
{
    RRegion dirty;
    LayerCopyData data = rootWalk(layer, &dirty, mode);
    layer.precopy(&data);
    return dirty;
}

// Remembers the frame as drawn.
inline void finishFrame(RLayer& layer)
{
    LayerCopyData data = rootWalk(layer, nullptr, kCollectAll);
    layer.postcopy(&data);
}

// Adds `count` layers of every drawing kind, at random places of a w x h
// area (some reaching out of it), one priority each: opaque and soft
// sprites, some zoomed, faded or drawn as plain copies, and faded coloured
// sprites. Answers them in the order added.
inline std::vector<PRBasic<RLayer>> addMixedLayers(RMultiLayer& root, int count, int32_t w, int32_t h,
                                                   std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> side(5, 20), x(-8, w), y(-8, h);
    std::vector<PRBasic<RLayer>> added;
    for (int i = 0; i < count; ++i) {
        PRBasic<RLayer> layer;
        if (i % 7 == 6) {
            PRBasic<RColorSprite> colour(new RColorSprite);
            colour->setSize(MSPoint(side(rng), side(rng)));
            colour->setColor(0x00C08040u + uint32_t(i));
            colour->setAlpha(110);
            layer = colour;
        } else {
            PRBasic<RBitmap> bitmap(makeBitmap(i % 3 == 0 ? 6 : 7, side(rng), side(rng)).release());
            randomize(*bitmap, rng);
            PRBasic<RImageSprite> sprite(new RImageSprite);
            sprite->setBitmap(bitmap);
            if (i % 5 == 1)
                sprite->setZoom(i % 2 == 0 ? 2.0f : 1.5f);
            if (i % 7 == 3)
                sprite->setHints(kHintCopyWithoutBlend);
            if (i % 4 == 2)
                sprite->setAlpha(150);
            layer = sprite;
        }
        layer->setPriority(i);
        layer->setOffset(MSPoint(x(rng), y(rng)));
        root.addLayer(layer);
        added.push_back(layer);
    }
    return added;
}

// Moves each layer by up to 3 pixels along each axis.
inline void nudge(const std::vector<PRBasic<RLayer>>& layers, std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> step(-3, 3);
    for (const PRBasic<RLayer>& layer : layers)
        layer->setOffset(MSPoint(layer->getOffset().x + step(rng), layer->getOffset().y + step(rng)));
}
