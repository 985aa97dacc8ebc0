// Zip archives: ZipArchive creates an archive and adds deflated entries, or
// opens one and reads entries by name (with regard to case); each entry is
// a ZipIOFile that reads or writes it sequentially. The format is minizip's.
//
// Archive names are logical paths: the file manager translates them
// (FileManagerHooks.h) and the platform maps the result onto the disk. An
// archive has at most one open entry, its `current`. That entry and every
// clone of it are cut off when the entry is closed, when another entry is
// created or opened, and when the archive is closed or destroyed; from then
// on they answer false, 0 or end of file, and never reach minizip again.
// An archive and its entries belong to one thread at a time.
#pragma once

#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <cstdint>

class ZipIOFile : public IFile {
public:
    // An entry bound to no archive; setZLib_zf or setZLib_unzf binds it to
    // the writing or the reading side of one.
    explicit ZipIOFile(MCString const& name, int32_t length = 0);

    void setZLib_zf(void* zipHandle);
    void setZLib_unzf(void* unzipHandle);
    // Cuts this entry and all its clones off the archive.
    void invalidate();

    MString const& getName() const { return name; }

    // A new entry over the same archive state, name and length, with no
    // reference held; it is cut off together with this one.
    IFile* clone() override;
    // Entries are sequential: no seeking.
    bool goPos(int32_t, uint16_t) override { return false; }
    bool goEnd() override { return false; }
    bool goStart() override { return false; }
    // The bytes read so far (for a written entry: written so far).
    int32_t getPos() override;
    // Read: the uncompressed size; written: the bytes written so far.
    int32_t getLength() override { return length; }
    bool isEof() override;
    // True only when all `count` bytes were read; false on a written entry.
    bool read(void* buffer, int32_t count) override;
    // Deflates `count` bytes into the entry; false on a read entry.
    bool write(void const* buffer, int32_t count) override;

private:
    // The minizip handles, shared by an entry and its clones so that one
    // invalidate reaches them all. At most one is set.
    struct Binding : RBasic {
        void* zipHandle = nullptr;
        void* unzipHandle = nullptr;
    };

    ZipIOFile(ZipIOFile const& other);

    MString name;
    int32_t length;
    PRBasic<Binding> binding;
};

class ZipArchive : public RBasic {
public:
    ZipArchive() = default;
    ZipArchive(ZipArchive const&) = delete;
    ZipArchive& operator=(ZipArchive const&) = delete;
    ~ZipArchive() override;

    // Creates (or replaces) the archive `name`; what was open is closed first.
    bool createZip(char const* name);
    // Opens the archive `name` for reading; what was open is closed first.
    bool openZip(char const* name);
    // Closes the open entry and the archive. True when nothing was open or
    // minizip closed without error; the handle is gone in either case.
    bool closeZip();

    // A new deflated entry at zlib's compression `level` (-1 to 9), or null
    // for another level and unless an archive is being created. The open
    // entry is closed first, so its data is complete in the archive. The
    // archive holds the entry's reference until it closes it; a caller
    // keeping it longer takes its own.
    ZipIOFile* createFileInZip(char const* name, int32_t level);
    // The entry `name` of an archive opened for reading, or null. The open
    // entry is closed first. An entry whose size does not fit 31 bits is
    // refused.
    ZipIOFile* openFileInZip(char const* name);
    // True when no entry is open, else whether minizip closed it cleanly (a
    // read entry fails here on a checksum mismatch when it was read to its end).
    bool closeFileInZip();

private:
    void* zipHandle = nullptr;
    void* unzipHandle = nullptr;
    PRBasic<ZipIOFile> current;
};
