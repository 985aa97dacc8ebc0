// Animation work per frame and per load.
// AnimStep: 1000 shallow clones of one animation (one object, a 10-frame
// mode-2 clip over 10 pooled 24x24 images) each build one frame per
// iteration (initBuild, addBuild, finishBuild). Beside it the least work that
// shows the same pictures: 1000 image sprites get their bitmap and offset
// from a precomputed frame table.
// AniLoad: an "ANI2" file of 100 JPEG images of 64x64 read from memory by
// MemAnimation::loadAnimation, beside loadImage of the same 100 files, whose
// bitmaps are kept until all are loaded.

#include <mediacore/MemAnimation.h>
#include <mediacore/RImageSprite.h>

#include <vaultfs/RMemFile.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Two pairs of benchmarks share generated pictures. The stepping pair builds a Walker before
// timing; its clip and the sprite table show the same images at the same offsets, and all
// instances show the same frame in an iteration. The loading pair builds a JpegSet, which keeps
// each encoded image both as a separate file and inside a RIFF container put together by hand, so
// both sides read identical JPEG bytes. Items per second count instances when stepping and images
// when loading.
constexpr int kFrames = 10;
constexpr int kSide = 24;

// Fills a square bitmap with gradients, shifted by seed so that the pictures differ. For x 1, y 2
// and seed 3 the colour is (7 + 93) << 16 | (10 + 3) << 8 | 3, which is 0x640d03.
PRBasic<RBitmap> picture(int side, int seed)
{
    PRBasic<RBitmap> bitmap(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(7);
    bitmap->setFormat(format);
    bitmap->setBaseSize(MSPoint(side, side));
    bitmap->createMem();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            bitmap->setPixel(MSPoint(x, y), static_cast<uint32_t>((x * 7 + seed * 31) << 16 | (y * 5 + seed) << 8 | seed),
                             255, 0.0f);
    return bitmap;
}

struct Walker {
    StRBasic<MemAnimation> source;
    // Holds no reference of its own, so it is valid only while source keeps the clip.
    AnimListAnim* clip = nullptr;

    Walker()
    {
        for (int i = 0; i < kFrames; ++i) {
            PRBasic<MemAnimImage> image(new MemAnimImage);
            image->setId(i);
            image->setBitmap(picture(kSide, i));
            source.getImageList()->setImage(image);
        }
        PRBasic<AnimObject> object = source.newAnimObject();
        object->setIDs(0, -1, -1);
        object->setChannels(1);
        RDListIterator<AnimObject>(source.getObjects()).addTail(object);
        PRBasic<AnimListAnim> walk = source.newAnimListAnim();
        walk->setName("walk");
        walk->setAnzFrames(kFrames);
        PRBasic<AnimObjectFrames> table(new AnimObjectFrames(walk));
        table->setId(0);
        table->setMode(AnimObjectFrames::kModeCells);
        table->setAnzFC(kFrames, 1);
        for (int f = 0; f < kFrames; ++f) {
            AnimFrameImage* cell = table->getFrame(f, 0);
            // Frame f shows image f at (3f, f), so frame 4 puts image 4 at (12, 4).
            // AnimStep_YardstickSpriteTable repeats these offsets in its own table, and a change
            // here must be made there too.
            cell->setImageno(static_cast<uint32_t>(f));
            cell->setX(f * 3);
            cell->setY(f);
        }
        walk->setObjectFrames(table);
        source.getRootList()->addAnim(walk);
        clip = walk;
    }
};

void AnimStep_Kulisse(benchmark::State& state)
{
    Walker walker;
    // Declared after walker, so the clones are destroyed before the animation they were cloned
    // from.
    std::vector<PRBasic<MemAnimation>> clones;
    for (int64_t i = 0; i < state.range(0); ++i) {
        clones.emplace_back(new MemAnimation);
        clones.back()->shallowClone(&walker.source);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        const int32_t f = static_cast<int32_t>(frame++ % kFrames);
        for (PRBasic<MemAnimation>& clone : clones) {
            clone->initBuild();
            clone->addBuild(walker.clip, f);
            clone->finishBuild();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimStep_Kulisse)->Arg(1000);

void AnimStep_YardstickSpriteTable(benchmark::State& state)
{
    Walker walker;
    struct Shown {
        RBitmap* bitmap;
        MSPoint offset;
    };
    std::vector<Shown> table;
    for (int f = 0; f < kFrames; ++f)
        table.push_back({walker.source.getImage(f)->getBitmap(), MSPoint(f * 3, f)});
    std::vector<PRBasic<RImageSprite>> sprites;
    for (int64_t i = 0; i < state.range(0); ++i)
        sprites.emplace_back(new RImageSprite);
    int64_t frame = 0;
    for (auto _ : state) {
        const Shown& shown = table[static_cast<size_t>(frame++ % kFrames)];
        for (PRBasic<RImageSprite>& sprite : sprites) {
            sprite->setBitmap(shown.bitmap);
            sprite->setOffset(shown.offset);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimStep_YardstickSpriteTable)->Arg(1000);

void be16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void be32(std::string& out, uint32_t v)
{
    // s must be signed: after the last byte it becomes -8, which ends the loop.
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>(v >> s);
}

// Builds one RIFF chunk: the four-character id, the length as 32 bits with the low byte first, the
// data, and a zero byte if the data has an odd length. The length leaves that pad byte out: 5 data
// bytes give the length bytes 05 00 00 00 and a chunk of 4 + 4 + 5 + 1 = 14 bytes. Numbers inside
// the data go high byte first instead, through be16 and be32.
std::string chunk(const std::string& id, const std::string& data)
{
    std::string out = id;
    for (int s = 0; s <= 24; s += 8)
        out += static_cast<char>(data.size() >> s);
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

struct JpegSet {
    std::vector<std::string> files;
    std::string animation;

    explicit JpegSet(int count)
    {
        std::string images, table;
        be32(table, static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            PRBasic<RMemFile> file(new RMemFile);
            // The JPEG writer takes 24-bit colour; quality 20 is libjpeg's 70.
            PRBasic<RBitmap> rgb = picture(64, i);
            GfxFormat format;
            format.setStdGfxFormat(4);
            rgb->convertFormat(format);
            rgb->saveImageAsJPeg(file, 20);
            // Copies the bytes out, as this pass drops its reference to the memory file when it
            // ends.
            files.emplace_back(reinterpret_cast<const char*>(file->getMemPtr()), static_cast<size_t>(file->getLength()));
            be32(table, static_cast<uint32_t>(i));
            // The offset is taken before the image is appended and counts from the start of the
            // AIMG data. Files of 700 and 650 bytes give the entries (0, 0, 700) and (1, 700,
            // 650).
            be32(table, static_cast<uint32_t>(images.size()));
            be32(table, static_cast<uint32_t>(files.back().size()));
            images += files.back();
        }
        std::string head, objects, name;
        be16(head, 2);
        be16(head, 2);
        for (uint32_t v : {0u, 0u, 800u, 600u})
            be32(head, v);
        head += '\0';
        be16(objects, 1);
        be32(objects, 0);
        be16(name, 1);
        name += '\0';
        // The data of LIST and RIFF opens with a four-character type before the nested chunks, and
        // their lengths include it. chunk() has already padded the nested chunks to an even
        // length, so they can simply be joined.
        const std::string body = chunk("AHDR", head) + chunk("AOBJ", objects) +
                                 chunk("LIST", "ALST" + chunk("NAME", name)) + chunk("AIMG", images) +
                                 chunk("ADAT", table);
        animation = chunk("RIFF", "ANI2" + body);
    }
};

PRBasic<RMemFile> memoryOf(const std::string& bytes)
{
    PRBasic<RMemFile> file(new RMemFile);
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->goStart();
    return file;
}

void AniLoad_Kulisse(benchmark::State& state)
{
    const JpegSet set(static_cast<int>(state.range(0)));
    PRBasic<RMemFile> file = memoryOf(set.animation);
    for (auto _ : state) {
        // Built and destroyed inside the iteration, so releasing the images is timed too, as it is
        // with the loaded vector of the yardstick.
        StRBasic<MemAnimation> animation;
        file->goStart();
        if (!animation.loadAnimation(static_cast<IFile*>(file)))
            state.SkipWithError("the animation did not load");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AniLoad_Kulisse)->Arg(100)->Unit(benchmark::kMillisecond);

void AniLoad_YardstickLoadImage(benchmark::State& state)
{
    const JpegSet set(static_cast<int>(state.range(0)));
    std::vector<PRBasic<RMemFile>> files;
    for (const std::string& f : set.files)
        files.push_back(memoryOf(f));
    for (auto _ : state) {
        // The loaded images are kept until all are read, as a pool keeps them.
        std::vector<PRBasic<RBitmap>> loaded;
        for (PRBasic<RMemFile>& f : files) {
            f->goStart();
            loaded.emplace_back(new RBitmap);
            if (!loaded.back()->loadImage(f, ""))
                state.SkipWithError("an image did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AniLoad_YardstickLoadImage)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
