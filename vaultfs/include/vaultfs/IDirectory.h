// The one folder abstraction: folders on disk (RDirectoryDisk) and folders
// inside a container volume both answer these eleven operations, so callers
// never learn which kind they hold. Folders are engine objects shared by
// reference count.
//
// The list text of getFileList is an interface of its own: each taken entry
// is its name, one blank and "<Dir>" or "<File>", written back to back with
// nothing between entries ("a.txt <File>maps <Dir>"). An empty or missing
// folder lists as the empty string.
//
// Names given to getFileInfo, createDir, remove, rename, openFile and
// createFile are single components: empty, ".", "..", and names holding
// '\', '/', '*', '?' or NUL are refused. remove never expands wildcards.
#pragma once

#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <vaultfs/FInfo.h>

#include <cstdint>

class RFSystem;

class IDirectory : public virtual RBasic {
public:
    // Values of getFileList's `select` (with any pattern but "*.*").
    static constexpr int32_t kSelectAll = 0;
    static constexpr int32_t kSelectFolders = 1;
    static constexpr int32_t kSelectFiles = 2;

    virtual MTempString getFullPath() = 0;
    // The folder that contains this one, or null.
    virtual IDirectory* getParent() = 0;
    // A folder object for `name` (its meaning depends on the folder kind);
    // `volume` names the container volume a container folder works in.
    virtual PRBasic<IDirectory> openDir(MCString const& name, RFSystem* volume) = 0;
    virtual bool closeDir(uint32_t) = 0;
    // Entries whose names match `pattern` and are of the selected kind;
    // the pattern "*.*" takes every entry whatever `select` says.
    virtual MTempString getFileList(MCString const& pattern, int32_t select) = 0;
    // Fills `info` for one entry; false (info untouched) when it is missing.
    virtual bool getFileInfo(MCString const& name, FInfo* info) = 0;
    // The new subfolder with no reference held, or null.
    virtual IDirectory* createDir(MCString const& name, RFSystem* volume) = 0;
    // Deletes a file or an empty folder; with `recursive` a folder and all it
    // holds.
    virtual bool remove(MCString const& name, bool recursive) = 0;
    virtual bool rename(MCString const& oldName, MCString const& newName) = 0;
    // An existing file opened in `mode` (1 read, 2 read-write, 3 create).
    virtual PRBasic<IFile> openFile(MCString const& name, uint32_t mode) = 0;
    // A file created (or emptied) and open for writing, with no reference
    // held, or null.
    virtual IFile* createFile(MCString const& name) = 0;
    // Puts the file `tmpName` of this folder in place of the file `name`
    // (which need not exist), so that a kill at any moment leaves the old or
    // the new file under `name`, whole; `tmpName` is gone afterwards. The
    // temporary file must be closed. False when `tmpName` is missing or the
    // step fails before the new file is in place.
    virtual bool replaceFile(MCString const& tmpName, MCString const& name) = 0;
};
