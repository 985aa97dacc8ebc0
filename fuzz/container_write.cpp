// The container's write path from arbitrary bytes: a (possibly damaged)
// container is opened writable, the reclaim pass runs, then creates, writes,
// saves through RSaveFile, renames and removes driven by the input change it.
// Afterwards the container must open again, and when the first pass found it
// sound and every change succeeded, a second pass must find nothing more to
// give back. Every access must stay inside the container and end.
//
// Input: a 16-bit little-endian length L, then L bytes of container, then
// changes of three bytes each (kind, a, b). Names come from a small set, so
// renames and removals mostly meet existing entries. The seeds in
// corpus/container_write are made by support/make_container_write_corpus.py.
#include <vaultfs/IDirectory.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>
#include <vaultfs/RFSystemReclaim.h>
#include <vaultfs/RSaveFile.h>

#include <corelib/IFile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The container as a growing memory file.
class Bytes : public IFile {
public:
    explicit Bytes(std::vector<uint8_t> initial) : data(std::move(initial)) {}

    IFile* clone() override { return nullptr; }
    bool goPos(int32_t offset, uint16_t origin) override
    {
        int64_t const target = origin == kFromStart ? offset : origin == kFromCurrent ? position + offset
                               : origin == kFromEnd ? int64_t(data.size()) + offset : -1;
        if (target < 0 || target > int64_t(data.size()))
            return false;
        position = target;
        return true;
    }
    int32_t getPos() override { return int32_t(position); }
    int32_t getLength() override { return int32_t(data.size()); }
    bool isEof() override { return position == int64_t(data.size()); }
    bool read(void* buffer, int32_t count) override
    {
        if (count < 0)
            return false;
        int64_t const n = std::min<int64_t>(count, int64_t(data.size()) - position);
        if (n > 0)
            std::memcpy(buffer, data.data() + position, size_t(n));
        position += n;
        return n == count;
    }
    bool write(void const* buffer, int32_t count) override
    {
        // Far beyond what the changes below can need: a runaway write.
        if (count < 0 || position + count > (int64_t(1) << 24))
            std::abort();
        if (count == 0)
            return true;
        if (position + count > int64_t(data.size()))
            data.resize(size_t(position + count));
        std::memcpy(data.data() + position, buffer, size_t(count));
        position += count;
        return true;
    }

private:
    std::vector<uint8_t> data;
    int64_t position = 0;
};

std::string fileName(uint8_t n) { return "f" + std::to_string(n % 6); }

std::string text(uint8_t size, uint8_t seed) { return std::string(size_t(size) * 37, char('a' + seed % 26)); }

bool put(IDirectory* folder, std::string const& name, std::string const& content)
{
    PRBasic<IFile> file = folder->createFile(name.c_str());
    return file && file->write(content.data(), int32_t(content.size()));
}

bool save(IDirectory* folder, std::string const& name, std::string const& content)
{
    PRBasic<RSaveFile> saved = new RSaveFile;
    return saved->open(folder, name.c_str()) && saved->write(content.data(), int32_t(content.size())) &&
           saved->commit();
}

// One change; the folder "d" below the root is made on demand.
bool change(IDirectory* root, RFSystem* volume, uint8_t kind, uint8_t a, uint8_t b)
{
    PRBasic<IDirectory> folder = root;
    if (kind & 0x80) {
        folder = root->openDir("d", nullptr);
        if (!folder && !PRBasic<IDirectory>(root->createDir("d", volume)))
            return false;
        folder = root->openDir("d", nullptr);
        if (!folder)
            return false;
    }
    switch (kind % 6) {
    case 0: return put(folder, fileName(a), text(b, a));
    case 1: return save(folder, fileName(a), text(b, a));
    case 2: {
        FInfo info;
        // A rename onto an existing name is refused by design: not a failure.
        if (folder->getFileInfo(fileName(b).c_str(), &info))
            return true;
        return !folder->getFileInfo(fileName(a).c_str(), &info) ||
               folder->rename(fileName(a).c_str(), fileName(b).c_str());
    }
    case 3: {
        FInfo info;
        return !folder->getFileInfo(fileName(a).c_str(), &info) || folder->remove(fileName(a).c_str(), false);
    }
    case 4: {
        PRBasic<IFile> file = folder->openFile(fileName(a).c_str(), 2);
        std::string const more = text(b, a);
        return !file || (file->goEnd() && file->write(more.data(), int32_t(more.size())));
    }
    default: {
        FInfo info;
        return !root->getFileInfo("d", &info) || root->remove("d", true);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t const length = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    auto* bytes = new Bytes(std::vector<uint8_t>(data + 2, data + 2 + length));
    PRBasic<IFile> file = bytes;
    PRBasic<RFSystem> volume = new RFSystem;
    if (!volume->openOldFSystem(file))
        return 0;
    RFSystemReclaim::Result const first = RFSystemReclaim::run(volume, true);
    bool allDone = first.sound && first.written;
    {
        PRBasic<RFSystemDir> mount = new RFSystemDir;
        PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, volume);
        if (!root)
            return 0;
        for (size_t at = 2 + length; at + 3 <= size; at += 3)
            allDone = change(root, volume, data[at], data[at + 1], data[at + 2]) && allDone;
    }
    PRBasic<RFSystem> again = new RFSystem;
    if (!again->openOldFSystem(file))
        std::abort();
    RFSystemReclaim::Result const second = RFSystemReclaim::run(again, false);
    if (allDone && (!second.sound || second.blocks != 0 || second.pairs != 0))
        std::abort();
    return 0;
}
