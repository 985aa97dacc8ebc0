// Reads and writes chunk files: "RIFF" files (little-endian chunk lengths,
// odd data followed by one zero byte) and "FORM" files (big-endian lengths,
// no padding), both with nested "LIST" chunks. Writing always makes RIFF.
//
// While reading, the file's own IFile operations refer to the current
// chunk's data, so a chunk can be handed to any reader of files. The chunk
// file borrows its source with one reference and belongs to one thread.
//
// The bytes are treated as hostile: a chunk whose length runs past the end of
// its enclosing list (the outer chunk: past the end of the source), or a list
// too short for its type, cannot be entered and ends the walk of that list
// with the placeholder "....". Reads never leave the current chunk, so
// bufferChunk never allocates more than the source holds. Navigation from the
// placeholder goes only up (goUp) or to the list's head (goHead).
#pragma once

#include <corelib/IFile.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>
#include <corelib/ZnArray.h>

#include <cstdint>
#include <memory>

// One level of the navigation stack: a chunk, a list or the outer form.
class ChunkPos : public RDListElem {
public:
    static constexpr int32_t kIdSize = 4;

    char name[kIdSize] = {'.', '.', '.', '.'}; // the id, or the type of a list
    int32_t headerPos = 0;                     // where the id lies in the source
    int32_t dataPos = 0;                       // right after the length field
    int32_t length = 0;                        // data bytes, padding excluded
    int32_t pos = 0;                           // position inside the data
    bool isList = false;
    // The data in memory after bufferChunk: owned by the level that loaded
    // it, borrowed (pointing into that block) by the levels read below it.
    unsigned char* buffer = nullptr;
    std::unique_ptr<unsigned char[]> ownedBuffer;
    // The "...." level at the end of a list or in place of a damaged header.
    bool isPlaceholder = false;
};

class RiffFile : public IFile {
public:
    RiffFile() = default;
    RiffFile(RiffFile const&) = delete;
    RiffFile& operator=(RiffFile const&) = delete;
    ~RiffFile() override;

    // Opens the source from its start; the outer form is the current level.
    // Any outer id but "RIFF" or "FORM" leaves the file closed.
    bool readRiff(IFile* source);
    // Starts a RIFF file at the source's position with the form type (its
    // first four characters, padded with blanks like every id written here).
    bool createRiff(IFile* source, MCString const& formType);
    // While writing, finishes every open level; false when one of those
    // writes failed (the file is then incomplete). Always ends up closed.
    bool close();

    // Writing: finish the current chunk (not a list), then start a new one.
    bool createChunk(MCString const& id);
    bool createList(MCString const& type);

    // Reading: into the current list; false when it is no list or its first
    // header cannot be read. A list holding only its type gives "...." and true.
    bool goDown();
    // Reading: back to the enclosing list. Writing: finishes the current
    // chunk and the list around it. The outer form itself is never left.
    bool goUp();
    // The next chunk of the list; at the end "...." becomes current and the
    // answer is false.
    bool goNext();
    bool goNext(int32_t n);
    bool goNext(MCString const& name);
    // Back to the first chunk of the enclosing list.
    bool goHead();
    bool goHead(int32_t n);
    bool goHead(MCString const& name);
    // The current id (a list's type); "...." when there is none.
    MString getChunkName();
    bool isChunkList();
    // Reading: loads the current chunk's data into memory; later reads and
    // seeks in it and in the chunks below it use the block.
    bool bufferChunk();

    // Reading only: a new chunk file over a clone of the source, standing at
    // the same place (without buffers); no reference held.
    IFile* clone() override;
    bool goPos(int32_t offset, uint16_t origin) override;
    int32_t getPos() override;
    // 0 for a list, and without a current level.
    int32_t getLength() override;
    bool isEof() override;
    // All n bytes of the current chunk or nothing; false while writing.
    bool read(void* buffer, int32_t n) override;
    // Writing into the current chunk (not a list); the lengths of the chunk
    // and of every list around it grow with the data.
    bool write(void const* buffer, int32_t n) override;

private:
    ChunkPos* current();
    ChunkPos* levelAt(int32_t index);
    int32_t depth() { return levels.getSize(); }
    bool canRead() { return source && !writing && depth() > 0; }
    bool canWrite() { return source && writing && depth() > 0; }

    bool moveSource(int64_t offset);
    // Reads n bytes of a level's data at its pos, all or nothing.
    bool readData(ChunkPos& level, void* out, int32_t n);
    int32_t decodeLength(unsigned char const* bytes) const;
    // The outer level: the form of type `formType` whose header is at
    // `headerPos`, standing after its type.
    bool pushForm(unsigned char const* formType, int32_t headerPos, int32_t length);
    // Pushes the chunk whose header lies at the parent's pos, or the placeholder.
    bool pushHeader(ChunkPos& parent);
    void pushPlaceholder(ChunkPos& parent, int64_t headerPos);
    void dropCurrent() { levels.removeTail(); }
    // The first chunk of the current list (shared by goDown and goHead).
    bool enterCurrentList();

    // Writing: the header at the end of the current list, as a new level.
    bool startLevel(MCString const& id, MCString const* type);
    // Writing: the length into the header, the padding, then drops the level.
    bool finishCurrent();
    // Adds n bytes to the lengths of the levels 0 .. last.
    void growLengths(int32_t last, int64_t n);
    bool fitsOuterLength(int64_t extra);

    PRBasic<IFile> source;
    bool writing = false;
    int32_t alignment = 2;
    bool bigEndian = false;
    ZnArray<ChunkPos> levels;
};
