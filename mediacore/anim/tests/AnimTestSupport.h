// Helpers of the animation tests: small pool images, a listener counting
// the animation's change events, and a builder of chunk-file bytes for
// fixtures (RIFF sizes little-endian, numbers inside big-endian).
#pragma once

#include <mediacore/Animation.h>
#include <mediacore/MemAnimation.h>

#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <cstdint>
#include <string>
#include <vector>

namespace animtest {

// A standard-format-7 image filled with one colour (0x00BBGGRR).
inline PRBasic<RBitmap> makeImage(int32_t w, int32_t h, uint32_t colour)
{
    // Format and size are set before createMem, and pixels are written only once the memory
    // exists. Every pixel gets alpha 255.
    PRBasic<RBitmap> b = new RBitmap;
    GfxFormat format;
    format.setStdGfxFormat(7);
    b->setFormat(format);
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b->setPixel(MSPoint(x, y), colour, 255, 0.0f);
    return b;
}

// The returned plain pointer stays valid through the pool's reference, since the local one ends
// here. An id already in the pool replaces that image.
inline MemAnimImage* addImage(Animation& animation, int32_t id, int32_t w, int32_t h, uint32_t colour)
{
    PRBasic<MemAnimImage> image = new MemAnimImage;
    image->setId(id);
    image->setBitmap(makeImage(w, h, colour));
    animation.getImageList()->setImage(image);
    return image;
}

// The defaults of -1 make an object without a parent. For a child, `parent` is the parent's object
// id and `sub` the parent's channel that it fills.
inline AnimObject* addObject(Animation& animation, int32_t id, int32_t channels, int32_t parent = -1,
                             int32_t sub = -1)
{
    PRBasic<AnimObject> object = animation.newAnimObject();
    object->setIDs(id, parent, sub);
    object->setChannels(channels);
    // The iterator is used here to insert, not to walk; objects end up in the order of the calls.
    RDListIterator<AnimObject> list(animation.getObjects());
    list.addTail(object);
    return object;
}

// Width and height are reset to 0 when not given, so a second call on the same cell drops an
// earlier size.
inline void setCell(AnimFrameImage* cell, uint32_t image, int32_t x, int32_t y, int32_t w = 0, int32_t h = 0)
{
    cell->setImageno(image);
    cell->setX(x);
    cell->setY(y);
    cell->setWidth(w);
    cell->setHeight(h);
}

// A clip in `folder` with one table per (object id, mode, channels).
struct TableSpec {
    int32_t objectId;
    // One of the AnimObjectFrames mode constants, such as kModeMove or kModeCells.
    int32_t mode;
    int32_t channels;
};

// Every table gets the clip's frame count. The clip keeps tables sorted by object id, so their
// order can differ from the order of the specs; an empty list makes a clip without tables.
inline AnimListAnim* addClip(Animation& animation, AnimListList* folder, const char* name, int32_t frames,
                             std::initializer_list<TableSpec> tables)
{
    PRBasic<AnimListAnim> clip = animation.newAnimListAnim();
    clip->setName(name);
    clip->setAnzFrames(frames);
    for (const TableSpec& t : tables) {
        PRBasic<AnimObjectFrames> table = new AnimObjectFrames(clip);
        table->setId(t.objectId);
        table->setMode(t.mode);
        table->setAnzFC(frames, t.channels);
        clip->setObjectFrames(table);
    }
    folder->addAnim(clip);
    return clip;
}

inline AnimListList* addFolder(Animation& animation, AnimListList* parent, const char* name)
{
    PRBasic<AnimListList> folder = animation.newAnimListList();
    folder->setName(name);
    parent->addAnim(folder);
    return folder;
}

// The index counts tables in the clip's order and is not an object id. With tables for objects 1,
// 3 and 5, index 1 is the table of object 3; past the end the result is null.
inline AnimObjectFrames* tableOf(AnimListAnim* clip, int32_t index)
{
    RDListIterator<AnimObjectFrames> cursor(clip->getObjectFrames());
    AnimObjectFrames* t = cursor.goFirst();
    for (int32_t i = 0; i < index && t; ++i)
        t = cursor.goNext();
    return t;
}

// Counting begins at construction, so a test does its set-up first and creates the counter just
// before the changes it wants to count.
class ChangeCounter : public Linkable {
public:
    explicit ChangeCounter(Animation& animation)
    {
        animation.getProducer().addCallback(RMemberCallback<ChangeCounter>::create(this, &ChangeCounter::cb));
    }
    int count = 0;

private:
    bool cb(int32_t&, uint32_t message, RBasic*, void*)
    {
        if (message == kMsgAnimationChanged)
            ++count;
        return false;
    }
};

template <class T>
int countOf(RDList<T>& list)
{
    int n = 0;
    RDListIterator<T> it(&list);
    for (T* e = it.goFirst(); e; e = it.goNext())
        ++n;
    return n;
}

// The element at `index` of the list, as an `As`; null past the end.
template <class As, class T>
As* nth(RDList<T>& list, int index)
{
    RDListIterator<T> it(&list);
    T* e = it.goFirst();
    for (int i = 0; i < index && e; ++i)
        e = it.goNext();
    // The cast is unchecked: the caller must know that the element really is an As.
    return static_cast<As*>(e);
}

// Bytes of chunk files.
class Bytes {
public:
    // High byte first: 0x1234 becomes 12 34. The writers return the object itself, so calls can be
    // chained.
    Bytes& be16(uint16_t v)
    {
        data.push_back(static_cast<uint8_t>(v >> 8));
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& be32(uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8)
            data.push_back(static_cast<uint8_t>(v >> s));
        return *this;
    }
    Bytes& le16(uint16_t v)
    {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // Low byte first: 0x0102 becomes 02 01 00 00.
    Bytes& le32(uint32_t v)
    {
        for (int s = 0; s <= 24; s += 8)
            data.push_back(static_cast<uint8_t>(v >> s));
        return *this;
    }
    // Adds a terminating zero byte, unlike raw, which writes just the characters.
    Bytes& text(const std::string& s)
    {
        raw(s);
        data.push_back(0);
        return *this;
    }
    Bytes& raw(const std::string& s)
    {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& b)
    {
        data.insert(data.end(), b.begin(), b.end());
        return *this;
    }
    // Expects an id of four characters. A body of three bytes gives the id, size 3, the bytes and
    // one zero: 12 bytes in all.
    Bytes& chunk(const std::string& id, const Bytes& body)
    {
        raw(id).le32(static_cast<uint32_t>(body.data.size())).raw(body.data);
        // The padding byte is not counted in the size, but it keeps the next chunk on an even
        // offset.
        if (body.data.size() % 2)
            data.push_back(0);
        return *this;
    }
    // The type belongs to the chunk's content, so a four-character type before a six-byte body
    // gives size 10.
    Bytes& list(const std::string& type, const Bytes& body)
    {
        Bytes inner;
        inner.raw(type).raw(body.data);
        return chunk("LIST", inner);
    }
    // A whole file of that form.
    static Bytes riff(const std::string& form, const Bytes& body)
    {
        // The form name is counted in the outer size just like a list type.
        Bytes inner;
        inner.raw(form).raw(body.data);
        Bytes out;
        out.chunk("RIFF", inner);
        return out;
    }
    std::vector<uint8_t> data;
};

} // namespace animtest
