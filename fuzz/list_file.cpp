// Reads arbitrary bytes as a list file: the header, the number of entries
// and every entry's name must be read without leaving the bytes, and the
// names must fit inside them.

#include <appshell/ListFile.h>

#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    PRBasic<RMemFile> input = new RMemFile;
    input->setExternalMemory(const_cast<unsigned char*>(data), static_cast<int32_t>(size));
    ListFile list;
    if (list.open(input) != ListFile::Kind::Supported)
        return 0;
    // In order, then backwards over the first few (each of those restarts
    // the walk).
    for (int32_t position = 0; position <= list.getCount() + 1; ++position) {
        if (static_cast<size_t>(list.getEntryName(position).strLen()) > size)
            std::abort();
    }
    for (int32_t position = list.getCount() < 16 ? list.getCount() : 16; position >= 1; --position)
        list.getEntryName(position);
    return 0;
}
