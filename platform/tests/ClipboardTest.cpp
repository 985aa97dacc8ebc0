// The headless clipboard: global blocks, data sources offered and read back
// through data objects, and the loss of ownership to a simulated foreign
// owner, delivered on the thread that set the source.
#include <platform/MessageQueue.h>
#include <platform/OleData.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Returns a new moveable block holding the bytes; whoever receives the handle has to free it or
// pass it on. The handle is not an address, so the block is locked for the copy and unlocked
// again.
HGLOBAL blockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* data = GlobalLock(block);
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::string readFormat(COleDataObject& object, CLIPFORMAT format)
{
    HGLOBAL block = object.GetGlobalData(format);
    if (!block)
        return "<none>";
    const auto* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    return bytes;
}

std::vector<CLIPFORMAT> formatsOnClipboard()
{
    COleDataObject object;
    object.AttachClipboard();
    object.BeginEnumFormats();
    std::vector<CLIPFORMAT> formats;
    FORMATETC f;
    while (object.GetNextFormat(&f))
        formats.push_back(f.cfFormat);
    return formats;
}

// Dispatches what is queued for the calling thread until nothing is left, without waiting for
// more.
void pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// Shows through a flag when the source is destroyed. The flag belongs to the test and must outlive
// the source.
class Watched : public COleDataSource {
public:
    explicit Watched(bool* flag) : gone(flag) { *gone = false; }
    ~Watched() override { *gone = true; }
    bool* gone;
};

TEST(GlobalMemory, BlocksLockCountAndFree)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 5u);
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    // Two locks need two unlocks: the first returns true because one lock remains, the second
    // false because the count has reached zero.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, here because the block
    // is already gone.
    EXPECT_EQ(GlobalFree(block), block);
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
}

TEST(Clipboard, OfferedFormatsAreReadBackAndDelayedOnesHaveNoData)
{
    auto* source = new COleDataSource;
    // The literal is split because the e would otherwise be read as another hex digit of the
    // escape before it. The 5 takes the five characters, and the zero makes the block six bytes
    // long.
    source->CacheGlobalData(CF_TEXT, blockOf(std::string("Gr\xfc\xdf" "e", 5) + '\0'));
    source->DelayRenderData(49000);
    source->SetClipboard();
    EXPECT_EQ(formatsOnClipboard(), (std::vector<CLIPFORMAT>{CF_TEXT, 49000}));
    COleDataObject object;
    EXPECT_EQ(readFormat(object, CF_TEXT), "<none>") << "not attached";
    object.AttachClipboard();
    EXPECT_EQ(readFormat(object, CF_TEXT), std::string("Gr\xfc\xdf" "e", 5) + '\0');
    // A delayed format is listed but has no data behind it, so it reads just like format 7, which
    // was not offered at all.
    EXPECT_EQ(readFormat(object, 49000), "<none>");
    EXPECT_EQ(readFormat(object, 7), "<none>");
    object.Release();
    COleDataSource::FlushClipboard();
    EXPECT_EQ(formatsOnClipboard(), (std::vector<CLIPFORMAT>{CF_TEXT, 49000}));
}

TEST(Clipboard, AForeignOwnerDeletesTheSourceOnItsThread)
{
    bool gone = false;
    auto* source = new Watched(&gone);
    source->SetClipboard();
    // The first list gives formats with their bytes, the second formats by number only; both are
    // listed afterwards, in this order.
    ASSERT_TRUE(platform::takeClipboardAsForeignOwner({{CF_TEXT, std::string("fremd") + '\0'}}, {13}));
    EXPECT_FALSE(gone) << "only when the thread dispatches its messages";
    pump();
    EXPECT_TRUE(gone);
    EXPECT_EQ(formatsOnClipboard(), (std::vector<CLIPFORMAT>{CF_TEXT, 13}));

    // A loss meant for a replaced source leaves the newer one alone.
    bool firstGone = false, secondGone = false;
    auto* first = new Watched(&firstGone);
    first->SetClipboard();
    // This queues a loss for the first source, which is still undispatched when the second source
    // takes its place. The pump further down then delivers it late, and the second source must
    // survive that.
    platform::takeClipboardAsForeignOwner({});
    auto* second = new Watched(&secondGone);
    second->SetClipboard();
    EXPECT_TRUE(firstGone) << "replaced at once";
    pump();
    EXPECT_FALSE(secondGone);
    COleDataSource::FlushClipboard();
    EXPECT_TRUE(secondGone);
}

TEST(Clipboard, ALossSeenOnAnotherThreadRunsOnTheSettingThread)
{
    class ThreadWatched : public COleDataSource {
    public:
        explicit ThreadWatched(std::thread::id* where) : endedOn(where) {}
        ~ThreadWatched() override { *endedOn = std::this_thread::get_id(); }
        std::thread::id* endedOn;
    };
    std::thread::id endedOn;
    auto* source = new ThreadWatched(&endedOn);
    source->SetClipboard();
    std::thread other([] { platform::takeClipboardAsForeignOwner({{CF_TEXT, std::string("x") + '\0'}}); });
    other.join();
    // A default thread id stands for no thread, so the source is still alive although the other
    // thread has finished.
    EXPECT_EQ(endedOn, std::thread::id());
    pump();
    EXPECT_EQ(endedOn, std::this_thread::get_id());
}

} // namespace
