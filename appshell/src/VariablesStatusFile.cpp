// The status file on disk or in a container, through the file manager.
#include <appshell/Variables.h>

#include <vaultfs/FileManager.h>
#include <vaultfs/IDirectory.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RSaveFile.h>

namespace {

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

MString temporaryOf(MCString const& name)
{
    MString temporary(name);
    temporary += RSaveFile::kTemporarySuffix;
    return temporary;
}

PRBasic<IFile> openForReading(MCString const& path)
{
    PRBasic<IFile> file = globalFileManagement->openFile(path);
    return file;
}

} // namespace

bool Variables::setPersistencyFile(MCString const& name)
{
    persistencyFile = name;
    MString folderPath;
    MString fileName;
    if (!globalFileManagement || !splitPath(persistencyFile, folderPath, fileName))
        return false;
    MString const temporaryPath = temporaryOf(persistencyFile);
    bool readable = false;
    {
        PRBasic<IFile> file = openForReading(persistencyFile);
        if (!file)
            return readLeftTemporary(folderPath, fileName);
        readable = read(file);
    }
    // What a broken-off flush left beside the file that was read goes.
    if (readable && PRBasic<IFile>(openForReading(temporaryPath))) {
        PRBasic<IDirectory> folder = globalFileManagement->openDir(folderPath.getStr(), true);
        if (folder)
            folder->remove(temporaryOf(fileName), false);
    }
    return readable;
}

bool Variables::readLeftTemporary(MString const& folderPath, MString const& fileName)
{
    MString const temporary = temporaryOf(fileName);
    {
        PRBasic<IFile> file = openForReading(temporaryOf(persistencyFile));
        if (!file)
            return false;
        // Checked on a scratch store first, so a cut-off file reads nothing.
        PRBasic<Variables> scratch = new Variables;
        bool ended = false;
        if (!scratch->readRecords(file, ended) || !ended || !file->isEof())
            return false;
    }
    if (PRBasic<IDirectory> folder = globalFileManagement->openDir(folderPath.getStr(), true))
        folder->replaceFile(temporary, fileName);
    PRBasic<IFile> file = openForReading(persistencyFile);
    if (!file)
        file = openForReading(temporaryOf(persistencyFile));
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
    PRBasic<RSaveFile> save = new RSaveFile;
    if (!save->open(folder, fileName) || !content->writeToFile(save) || !save->commit()) {
        EMSG("cannot write status file -> critical!");
        return false;
    }
    return true;
}
