// The byte format of the status file over any IFile.
#include <appshell/Variables.h>

#include "VariableWalk.h"

#include <cstring>

namespace {

constexpr uint8_t kEndOfRecords = 0xFF;

// Characters up to the NUL; false when the file ends first.
bool readText(IFile* file, MString& out)
{
    return out.readString(file);
}

// The text up to its first NUL, then a NUL, so a text holding a NUL cannot
// turn its tail into records.
bool writeText(IFile* file, MString const& text)
{
    const auto length = static_cast<int32_t>(strnlen(text.getStr(), static_cast<size_t>(text.strLen())));
    const char nul = '\0';
    return (length == 0 || file->write(text.getStr(), length)) && file->write(&nul, 1);
}

} // namespace

bool Variables::readRecord(IFile* file, uint8_t type)
{
    MString name;
    if (!readText(file, name))
        return false;
    int32_t value = 0;
    MString text;
    if (type == ZnVariable::kTypeInt ? !file->readLong(&value) : !readText(file, text))
        return false;
    // A persistent variable of that name is set; one of the other type is
    // replaced.
    ZnVariable* variable = nullptr;
    if (PRBasic<HashTreeElem> found = persistent.findkeyci(name))
        variable = static_cast<ZnVariable*>(static_cast<HashTreeElem*>(found));
    if (!variable || variable->getType() != type)
        variable = create(name, kPersistent, type);
    if (type == ZnVariable::kTypeInt)
        variable->setValue(value);
    else
        variable->setValue(text);
    return true;
}

bool Variables::read(IFile* file)
{
    bool ended = false;
    return readRecords(file, ended);
}

bool Variables::readRecords(IFile* file, bool& ended)
{
    ended = false;
    if (!file)
        return false;
    for (;;) {
        uint8_t type = 0;
        if (!file->read(&type, 1))
            return true;
        if (type == kEndOfRecords) {
            ended = true;
            return true;
        }
        if (type != ZnVariable::kTypeInt && type != ZnVariable::kTypeStr)
            return false;
        if (!readRecord(file, type))
            return false;
    }
}

bool Variables::flush(IFile* file)
{
    if (!file)
        return false;
    bool written = true;
    walkVariables(persistent.getRoot(), [&](ZnVariable* variable) {
        if (!written)
            return;
        const uint8_t type = variable->getType();
        written = file->write(&type, 1) && writeText(file, variable->getName());
        if (written)
            written = type == ZnVariable::kTypeInt ? file->writeLong(variable->getValueInt())
                                                   : writeText(file, variable->getValueStr());
    });
    return written && file->write(&kEndOfRecords, 1);
}
