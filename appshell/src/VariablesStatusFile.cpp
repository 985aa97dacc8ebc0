// The status file on disk or in a container, through the file manager.
#include <appshell/Variables.h>

#include <vaultfs/FileManager.h>
#include <vaultfs/IDirectory.h>
#include <vaultfs/RMemFile.h>

namespace {

// The new state is written under this name beside the status file first.
constexpr char const* kTemporarySuffix = ".tmp";

// Splits a path after its last backslash; false when it has none or ends
// there.
bool splitPath(MString const& path, MString& folder, MString& file)
{
    int32_t slash = -1;
    for (int32_t i = 0; i < path.strLen(); ++i)
        if (path.getChr(i) == '\\')
            slash = i;
    if (slash < 0 || slash == path.strLen() - 1)
        return false;
    folder.setN(path, slash + 1);
    file = MCString(path.getStr() + slash + 1, path.strLen() - slash - 1);
    return true;
}


} // namespace

bool Variables::setPersistencyFile(MCString const& name)
{
    persistencyFile = name;
    if (!globalFileManagement || persistencyFile.strLen() == 0)
        return false;
    PRBasic<IFile> file = globalFileManagement->openFile(persistencyFile);
    if (!file) {
        // A flush that stopped between removing the old file and renaming the
        // complete new one left the new state under the temporary name.
        MString temporary = persistencyFile;
        temporary += kTemporarySuffix;
        file = globalFileManagement->openFile(temporary);
    }
    return file && read(file);
}

bool Variables::flush()
{
    MString folderPath;
    MString fileName;
    if (!globalFileManagement || !splitPath(persistencyFile, folderPath, fileName))
        return false;
    // openDir translates the folder's aliases and keys itself.
    PRBasic<IDirectory> folder = globalFileManagement->openDir(folderPath.getStr(), true);
    if (!folder)
        return false;

    PRBasic<RMemFile> content = new RMemFile;
    if (!flush(content))
        return false;
    MString temporary = fileName;
    temporary += kTemporarySuffix;
    folder->remove(temporary, false);
    bool written = false;
    {
        PRBasic<IFile> file = folder->createFile(temporary);
        if (!file) {
            EMSG("cannot write status file -> critical!");
            return false;
        }
        written = content->writeToFile(file);
    }
    // The old file goes only once the new one is complete and closed.
    if (!written) {
        folder->remove(temporary, false);
        EMSG("cannot write status file -> critical!");
        return false;
    }
    folder->remove(fileName, false);
    if (!folder->rename(temporary, fileName)) {
        EMSG("cannot write status file -> critical!");
        return false;
    }
    return true;
}
