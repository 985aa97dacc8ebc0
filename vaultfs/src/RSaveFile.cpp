/*
 * Writes a new version of a file into a temporary entry beside the old one and puts it in place
 * only on commit. A set folder marks a save in progress; discard(), which the destructor and the
 * next open also run, ends it by removing the temporary entry.
 */
#include <vaultfs/RSaveFile.h>

#include <vaultfs/RDirectoryDisk.h>
#include <vaultfs/RDiskFile.h>

RSaveFile::~RSaveFile() { discard(); }

// Splits at the last backslash, which stays with the directory part. A path without one is
// refused.
bool RSaveFile::open(MCString const& path)
{
    MString const full(path);
    int32_t slash = -1;
    for (int32_t i = 0; i < full.strLen(); ++i)
        if (full.getChr(i) == '\\')
            slash = i;
    if (slash < 0)
        return false;
    PRBasic<RDirectoryDisk> disk = new RDirectoryDisk;
    disk->setRoot(MCString(full.getStr(), slash + 1));
    return open(disk, MCString(full.getStr() + slash + 1, full.strLen() - slash - 1));
}

bool RSaveFile::open(IDirectory* target, MCString const& entry)
{
    discard();
    if (!target)
        return false;
    MString tmp(entry);
    tmp += kTemporarySuffix;
    // A temporary file a killed save left is emptied and used again.
    PRBasic<IFile> created = target->createFile(tmp);
    if (!created)
        return false;
    folder = target;
    file = created;
    name = entry;
    temporary = tmp;
    return true;
}

bool RSaveFile::commit()
{
    if (!file)
        return false;
    // A disk file reaches the disk before it takes the old file's place.
    auto* disk = dynamic_cast<RDiskFile*>(static_cast<IFile*>(file));
    bool const flushed = !disk || disk->flush();
    // The file is let go before its entry is replaced or removed. Whatever the outcome, the folder
    // is released too, so a later discard() does nothing.
    PRBasic<IFile>::release(file);
    if (!flushed || !folder->replaceFile(temporary, name)) {
        folder->remove(temporary, false);
        PRBasic<IDirectory>::release(folder);
        return false;
    }
    PRBasic<IDirectory>::release(folder);
    return true;
}

void RSaveFile::discard()
{
    if (!folder)
        return;
    PRBasic<IFile>::release(file);
    folder->remove(temporary, false);
    PRBasic<IDirectory>::release(folder);
}
