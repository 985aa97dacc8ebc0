// A save of one file that a kill at any moment leaves old or new, whole. The
// new contents go to "<name>.tmp" in the same folder; commit() puts them in
// place with one IDirectory::replaceFile (on disk platform::replaceFile, a
// rename over the old file and a flush of the folder). On disk the temporary
// file is an RDiskFile in mode 3 that commit() flushes to the disk before it
// closes it; in a container folder it is a container file. Destroyed without
// a commit, the save removes its temporary file and leaves the old file as it
// was. Writers write through the IFile operations between open and commit;
// a save belongs to one thread at a time and cannot be cloned.
#pragma once

#include <vaultfs/IDirectory.h>

#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <cstdint>

class RSaveFile : public IFile {
public:
    static constexpr char const* kTemporarySuffix = ".tmp";

    RSaveFile() = default;
    RSaveFile(RSaveFile const&) = delete;
    RSaveFile& operator=(RSaveFile const&) = delete;
    ~RSaveFile() override;

    // A save of the disk file `path` (Windows form, with a folder part).
    bool open(MCString const& path);
    // A save of the file `name` in `folder`, a disk or container folder.
    // A save still open is discarded first; false when the temporary file
    // cannot be created.
    bool open(IDirectory* folder, MCString const& name);
    // Flushes and closes the temporary file and puts it in place. On failure
    // the old file stays and the temporary one is removed.
    bool commit();
    bool isOpen() const { return file; }

    IFile* clone() override { return nullptr; }
    bool goPos(int32_t offset, uint16_t origin) override { return file && file->goPos(offset, origin); }
    int32_t getPos() override { return file ? file->getPos() : 0; }
    int32_t getLength() override { return file ? file->getLength() : -1; }
    bool isEof() override { return !file || file->isEof(); }
    bool read(void* buffer, int32_t count) override { return file && file->read(buffer, count); }
    bool write(void const* buffer, int32_t count) override { return file && file->write(buffer, count); }

private:
    // Closes and removes the temporary file.
    void discard();

    PRBasic<IDirectory> folder;
    PRBasic<IFile> file;
    MString name;
    MString temporary;
};
