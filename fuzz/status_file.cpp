// Reads arbitrary bytes as a status file of global variables. Whatever was
// read must write out and read back to the same variables: the rewritten
// file reads completely, each of its records is a variable of the store with
// that type and value, and writing again gives a file of the same length
// (names sharing a hash may change places, so bytes are not compared).

#include <appshell/Variables.h>

#include <vaultfs/RMemFile.h>

#include "support/FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    PRBasic<RMemFile> input = new RMemFile;
    input->setExternalMemory(const_cast<unsigned char*>(data), static_cast<int32_t>(size));
    PRBasic<Variables> store = new Variables;
    store->read(input);
    check(input->getPos() <= input->getLength());

    PRBasic<RMemFile> written = new RMemFile;
    check(store->flush(written));
    written->goStart();
    PRBasic<Variables> copy = new Variables;
    check(copy->read(written));
    check(written->isEof());

    PRBasic<RMemFile> again = new RMemFile;
    check(copy->flush(again));
    check(again->getLength() == written->getLength());

    written->goStart();
    for (uint8_t type = 0; written->read(&type, 1) && type != 0xFF;) {
        MString name;
        check(name.readString(written));
        check(store->getVariableType(name) == type);
        if (type == ZnVariable::kTypeInt) {
            int32_t value = 0;
            check(written->readLong(&value));
            check(store->getVariableValueInt(name) == value);
        } else {
            MString text;
            check(text.readString(written));
            MString stored = store->getVariableValueStr(name);
            check(std::strcmp(stored.getStr(), text.getStr()) == 0);
        }
    }

    MString listing;
    copy->getVariablesAsString(listing, nullptr);
    return 0;
}
