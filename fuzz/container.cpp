// Container volumes from arbitrary bytes: open, list every folder, read every
// file. Every walk must end, every access stay inside the container, and
// nothing may be written while only reading.
//
// The seeds in corpus/container are made by vaultfs/tests/RFSystemCorpusTest.cpp.
#include <vaultfs/IDirectory.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>

#include <corelib/IFile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The input as a file that can be read but never written.
class ReadOnlyBytes : public IFile {
public:
    ReadOnlyBytes(uint8_t const* data, size_t size) : data(data), size(int32_t(std::min<size_t>(size, 0x7FFFFFFF))) {}

    IFile* clone() override { return new ReadOnlyBytes(data, size_t(size)); }
    bool goPos(int32_t offset, uint16_t origin) override
    {
        int64_t const target = origin == kFromStart ? offset : origin == kFromCurrent ? int64_t(position) + offset
                               : origin == kFromEnd ? int64_t(size) + offset : -1;
        if (target < 0 || target > size)
            return false;
        position = int32_t(target);
        return true;
    }
    bool goEnd() override { return goPos(0, kFromEnd); }
    bool goStart() override { return goPos(0, kFromStart); }
    int32_t getPos() override { return position; }
    int32_t getLength() override { return size; }
    bool isEof() override { return position == size; }
    bool read(void* buffer, int32_t count) override
    {
        if (count < 0)
            return false;
        int32_t const n = std::min(count, size - position);
        std::memcpy(buffer, data + position, size_t(n));
        position += n;
        return n == count;
    }
    // Opening may convert an older layout (the write fails here); after
    // that, a write while listing or reading is a fault.
    bool write(void const*, int32_t) override
    {
        if (!opening)
            std::abort();
        return false;
    }

    bool opening = true;

private:
    uint8_t const* data;
    int32_t size;
    int32_t position = 0;
};

// A folder may list itself: the walk stops after this many entries in all.
constexpr int kEntryBudget = 2000;

void readEveryFile(IDirectory* folder, int depth, int& budget)
{
    if (depth > 8)
        return;
    std::string const list = folder->getFileList("*.*", 0).getStr();
    size_t start = 0;
    while (start < list.size() && budget-- > 0) {
        size_t const end = list.find('>', start);
        if (end == std::string::npos)
            break;
        std::string const entry = list.substr(start, end + 1 - start);
        start = end + 1;
        bool const isFolder = entry.size() >= 6 && entry.compare(entry.size() - 6, 6, " <Dir>") == 0;
        size_t const suffix = isFolder ? 6 : 7;
        if (entry.size() < suffix)
            continue;
        std::string const name = entry.substr(0, entry.size() - suffix);
        FInfo info;
        folder->getFileInfo(name.c_str(), &info);
        if (isFolder) {
            PRBasic<IDirectory> sub = folder->openDir(name.c_str(), nullptr);
            if (sub) {
                sub->getFullPath();
                readEveryFile(sub, depth + 1, budget);
            }
            continue;
        }
        PRBasic<IFile> file = folder->openFile(name.c_str(), 1);
        if (!file)
            continue;
        static uint8_t buffer[65536];
        while (!file->isEof() && file->read(buffer, 4096)) {
        }
        file->goPos(file->getLength() / 2, IFile::kFromStart);
        file->read(buffer, sizeof buffer);
        PRBasic<IFile> copy = file->clone();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto* bytes = new ReadOnlyBytes(data, size);
    PRBasic<IFile> file = bytes;
    PRBasic<RFSystem> volume = new RFSystem;
    if (!volume->openOldFSystem(file))
        return 0;
    bytes->opening = false;
    PRBasic<RFSystemDir> mount = new RFSystemDir;
    PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, volume);
    int budget = kEntryBudget;
    if (root)
        readEveryFile(root, 0, budget);
    return 0;
}
