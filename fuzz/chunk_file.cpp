// Reads arbitrary bytes as a chunk file and walks every chunk and list,
// buffering and cloning on the way. What the walk found is then written as a
// RIFF file, and reading that back must give the same tree and data: damaged
// parts of the input are simply absent from both walks.

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include "support/FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    bool isList;
    int depth;
    std::string data;

    bool operator==(Entry const&) const = default;
};

constexpr int kClonedChunks = 8;

std::string nameOf(RiffFile& file)
{
    const MString name = file.getChunkName();
    return std::string(name.getStr(), static_cast<size_t>(name.strLen()));
}

// The placeholder at the end of a list; a real empty chunk named "...." is
// indistinguishable from it and is left out as well.
bool isPlaceholder(Entry const& e) { return !e.isList && e.name == "...." && e.data.empty(); }

std::string readChunk(RiffFile& file, bool throughMemFile)
{
    const int32_t length = file.getLength();
    check(length >= 0 && file.getPos() == 0);
    std::string data(static_cast<size_t>(length), '\0');
    if (throughMemFile) {
        PRBasic<RMemFile> copy(new RMemFile);
        check(copy->readFromFile(&file));
        check(copy->getLength() == length);
        data.assign(reinterpret_cast<char const*>(copy->getMemPtr()), static_cast<size_t>(length));
    } else {
        check(file.read(data.data(), length));
    }
    char byte;
    check(file.isEof() && !file.read(&byte, 1) && !file.goPos(length + 1, IFile::kFromStart));
    return data;
}

// Visits every level below the outer form, depth first, in file order.
std::vector<Entry> walk(RiffFile& file, bool exercise)
{
    std::vector<Entry> entries;
    int depth = 1;
    int cloned = 0;
    file.goDown();
    for (;;) {
        if (file.isChunkList()) {
            check(file.getLength() == 0);
            if (exercise && depth % 2 == 0)
                check(file.bufferChunk());
            entries.push_back({nameOf(file), true, depth, {}});
            file.goDown();
            ++depth;
            continue;
        }
        Entry entry{nameOf(file), false, depth, readChunk(file, exercise && entries.size() % 3 == 0)};
        if (exercise && cloned < kClonedChunks) {
            ++cloned;
            PRBasic<IFile> copy(file.clone());
            check(copy && copy->getLength() == static_cast<int32_t>(entry.data.size()));
            std::string again(entry.data.size(), '\0');
            check(copy->goStart() && copy->read(again.data(), static_cast<int32_t>(again.size())) && again == entry.data);
        }
        if (!isPlaceholder(entry))
            entries.push_back(std::move(entry));
        while (!file.goNext()) {
            check(file.goUp());
            if (--depth == 0)
                return entries;
        }
    }
}

void rewrite(std::string const& formType, std::vector<Entry> const& entries, IFile* target)
{
    PRBasic<RiffFile> writer(new RiffFile);
    check(writer->createRiff(target, MCString(formType.data(), 4)));
    int open = 1; // the depth at which the next level is created
    for (Entry const& e : entries) {
        for (; open > e.depth; --open)
            check(writer->goUp());
        const MCString name(e.name.data(), static_cast<int32_t>(e.name.size()));
        if (e.isList) {
            check(writer->createList(name));
            open = e.depth + 1;
        } else {
            check(writer->createChunk(name));
            check(writer->write(e.data.data(), static_cast<int32_t>(e.data.size())));
        }
    }
    check(writer->close());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    PRBasic<RMemFile> input(new RMemFile);
    // External memory is only read, never written.
    input->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    PRBasic<RiffFile> file(new RiffFile);
    if (!file->readRiff(input))
        return 0;
    const std::string formType = nameOf(*file);
    const std::vector<Entry> entries = walk(*file, true);
    check(nameOf(*file) == formType && file->close());

    PRBasic<RMemFile> output(new RMemFile);
    rewrite(formType, entries, output);
    PRBasic<RiffFile> back(new RiffFile);
    check(back->readRiff(output));
    check(nameOf(*back) == formType);
    check(walk(*back, false) == entries);
    return 0;
}
