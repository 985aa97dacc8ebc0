/*
 * Reads and writes files of nested chunks, RIFF with low byte first or FORM with high byte first,
 * through a stack of levels. Level 0 is the form, each further level lies inside the one before
 * it, and the last is the current chunk that reads, writes and seeks work on. When reading, moves
 * drop the last level and read the next header through its parent. When writing, new chunks go at
 * the end of the enclosing list, all enclosing lengths grow with the data, and a level's length
 * field is filled in only when that level is finished, at the latest by close().
 */
#include <vaultfs/RiffFile.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int32_t kIdSize = ChunkPos::kIdSize;
constexpr int32_t kLengthSize = sizeof(uint32_t);
constexpr int32_t kHeaderSize = kIdSize + kLengthSize;
constexpr int64_t kMaxLong = std::numeric_limits<int32_t>::max();
constexpr char kPlaceholderName[kIdSize] = {'.', '.', '.', '.'};

bool sameId(char const* a, char const* b) { return std::memcmp(a, b, kIdSize) == 0; }

// Chunks with these ids begin their data with a four-character type, followed by child chunks.
bool isListId(char const* id) { return sameId(id, "LIST") || sameId(id, "RIFF") || sameId(id, "FORM"); }

// The first four characters, padded with blanks as chunk ids are.
void toId(MCString const& text, char* id)
{
    // A short name such as "fmt" becomes "fmt " and a longer one is cut.
    for (int32_t i = 0; i < kIdSize; ++i)
        id[i] = i < text.strLen() ? text.getChr(i) : ' ';
}

} // namespace

RiffFile::~RiffFile()
{
    if (source)
        close();
}

ChunkPos* RiffFile::levelAt(int32_t index) { return levels.getElemAt(index); }

ChunkPos* RiffFile::current() { return levelAt(depth() - 1); }

// Takes 64 bits so that sums like dataPos + pos can be checked before they are narrowed. No seek
// is made when the source is already there.
bool RiffFile::moveSource(int64_t offset)
{
    if (offset < 0 || offset > kMaxLong)
        return false;
    return source->getPos() == offset || source->goPos(static_cast<int32_t>(offset), kFromStart);
}

// Takes the most significant byte first in either order. The bytes 10 00 00 00 (hex) give 16 in a
// RIFF file and 268435456 in a FORM file.
int32_t RiffFile::decodeLength(unsigned char const* bytes) const
{
    uint32_t value = 0;
    for (int32_t i = 0; i < kLengthSize; ++i) {
        const int32_t byte = bigEndian ? i : kLengthSize - 1 - i;
        value = (value << 8) | bytes[byte];
    }
    // Lengths beyond the engine's long cannot fit in any source; -1 is refused
    // by every bound check.
    return value > static_cast<uint32_t>(kMaxLong) ? -1 : static_cast<int32_t>(value);
}

// Reads all n bytes or fails, and level.pos moves only on success. The bound is the level's own
// length, so a read cannot run on into the next chunk.
bool RiffFile::readData(ChunkPos& level, void* out, int32_t n)
{
    if (n < 0 || n > static_cast<int64_t>(level.length) - level.pos)
        return false;
    if (n == 0)
        return true;
    if (level.buffer)
        std::memcpy(out, level.buffer + level.pos, n);
    else if (!moveSource(static_cast<int64_t>(level.dataPos) + level.pos) || !source->read(out, n))
        return false;
    level.pos += n;
    return true;
}

// ---- opening and closing ------------------------------------------------

bool RiffFile::readRiff(IFile* file)
{
    if (!close() || !file)
        return false;
    source = file;
    unsigned char header[kHeaderSize + kIdSize];
    if (!moveSource(0) || !source->read(header, sizeof header)) {
        close();
        return false;
    }
    char const* id = reinterpret_cast<char const*>(header);
    if (sameId(id, "RIFF")) {
        // Alignment 2 means that a chunk of odd length is followed by one padding byte; with
        // alignment 1 the remainder is always 0 and nothing is skipped.
        alignment = 2;
        bigEndian = false;
    } else if (sameId(id, "FORM")) {
        alignment = 1;
        bigEndian = true;
    } else {
        close();
        return false;
    }
    const int32_t length = decodeLength(header + kIdSize);
    // The length field counts what follows the 8 header bytes, the form type included. A file of
    // 12 bytes therefore has room for 4, the smallest length accepted.
    const int64_t room = static_cast<int64_t>(source->getLength()) - kHeaderSize;
    if (length < kIdSize || length > room) {
        close();
        return false;
    }
    if (!pushForm(header + kHeaderSize, 0, length)) {
        close();
        return false;
    }
    return true;
}

bool RiffFile::createRiff(IFile* file, MCString const& formType)
{
    if (!close() || !file)
        return false;
    // The form starts at the file's current position, so it may follow other data.
    const int32_t start = file->getPos();
    if (start < 0)
        return false;
    source = file;
    writing = true;
    alignment = 2;
    bigEndian = false;

    unsigned char header[kHeaderSize + kIdSize] = {'R', 'I', 'F', 'F'};
    toId(formType, reinterpret_cast<char*>(header + kHeaderSize));
    // Pushed before the header is written because fitsOuterLength() looks at level 0. The length
    // starts at 4 for the type alone, while the length field on file stays zero until the form is
    // finished.
    if (!pushForm(header + kHeaderSize, start, kIdSize)) {
        close();
        return false;
    }
    if (!fitsOuterLength(0) || !source->write(header, sizeof header)) {
        // With the levels gone, close() has nothing to finish and does not patch a header that was
        // never written.
        levels.clearAll();
        close();
        return false;
    }
    return true;
}

bool RiffFile::close()
{
    bool finished = true;
    if (writing && source) {
        // Innermost level first, since its padding still changes the lengths of the levels around
        // it. finishCurrent() stands left of the && so that it runs even after an earlier failure.
        while (depth() > 0)
            finished = finishCurrent() && finished;
    }
    levels.clearAll();
    PRBasic<IFile>::release(source);
    writing = false;
    alignment = 2;
    bigEndian = false;
    return finished;
}

// ---- reading headers and navigating -----------------------------------

bool RiffFile::pushForm(unsigned char const* formType, int32_t headerPos, int32_t length)
{
    PRBasic<ChunkPos> form(new ChunkPos);
    std::memcpy(form->name, formType, kIdSize);
    form->headerPos = headerPos;
    form->dataPos = headerPos + kHeaderSize;
    form->length = length;
    // The type has already been read or prepared, so the position starts at the first child.
    form->pos = kIdSize;
    form->isList = true;
    return levels.addTail(form);
}

// Stands for the place where no chunk could be read. It keeps the depth as if a child were there,
// so goUp() and goHead() still work at the end of a list.
void RiffFile::pushPlaceholder(ChunkPos& parent, int64_t headerPos)
{
    PRBasic<ChunkPos> end(new ChunkPos);
    end->isPlaceholder = true;
    // Never past the parent's data, so the numbers stay inside the source.
    end->headerPos = static_cast<int32_t>(std::min<int64_t>(headerPos, static_cast<int64_t>(parent.dataPos) + parent.length));
    end->dataPos = end->headerPos;
    levels.addTail(end);
}

// Reads the header at the parent's position, which moves past it. When the header is cut off or
// does not fit, a placeholder takes the chunk's place and the result is false.
bool RiffFile::pushHeader(ChunkPos& parent)
{
    const int64_t headerPos = static_cast<int64_t>(parent.dataPos) + parent.pos;
    unsigned char header[kHeaderSize];
    if (!readData(parent, header, kHeaderSize)) {
        pushPlaceholder(parent, headerPos);
        return false;
    }
    PRBasic<ChunkPos> chunk(new ChunkPos);
    std::memcpy(chunk->name, header, kIdSize);
    chunk->length = decodeLength(header + kIdSize);
    chunk->isList = isListId(chunk->name);
    // The chunk must lie inside its parent's data, and a list must hold its type.
    const bool fits = chunk->length >= (chunk->isList ? kIdSize : 0) &&
                      chunk->length <= static_cast<int64_t>(parent.length) - parent.pos;
    // For a list, the type read here replaces the id as the level's name.
    if (!fits || (chunk->isList && !readData(parent, chunk->name, kIdSize))) {
        pushPlaceholder(parent, headerPos);
        return false;
    }
    chunk->headerPos = static_cast<int32_t>(headerPos);
    chunk->dataPos = chunk->headerPos + kHeaderSize;
    chunk->pos = chunk->isList ? kIdSize : 0;
    // The child points into the parent's buffer without owning it; the parent stays below it on
    // the stack and so outlasts it.
    if (parent.buffer)
        chunk->buffer = parent.buffer + (chunk->dataPos - parent.dataPos);
    return levels.addTail(chunk);
}

// An empty list gets a placeholder and counts as success, while a bad first header returns false.
bool RiffFile::enterCurrentList()
{
    ChunkPos& list = *current();
    list.pos = kIdSize;
    if (list.length <= kIdSize) {
        pushPlaceholder(list, static_cast<int64_t>(list.dataPos) + kIdSize);
        return true;
    }
    return pushHeader(list);
}

bool RiffFile::goDown()
{
    if (!canRead() || !current()->isList)
        return false;
    return enterCurrentList();
}

// When reading, this drops one level. When writing, it finishes the open chunk and the list around
// it: with form, list and chunk on the stack, the form is left. The form itself cannot be left
// this way; close() finishes it.
bool RiffFile::goUp()
{
    if (canRead()) {
        if (depth() < 2)
            return false;
        dropCurrent();
        return true;
    }
    if (!canWrite())
        return false;
    const bool inChunk = !current()->isList;
    const int32_t list = depth() - (inChunk ? 2 : 1);
    if (list < 1)
        return false;
    if (inChunk && !finishCurrent())
        return false;
    return finishCurrent();
}

bool RiffFile::goNext()
{
    if (!canRead() || depth() < 2 || current()->isPlaceholder)
        return false;
    ChunkPos& chunk = *current();
    ChunkPos& list = *levelAt(depth() - 2);
    // Position of the next header within the list. A chunk with data at 20 and length 5, in a list
    // with data at 8 and alignment 2, gives 20 + 5 + 1 - 8 = 18.
    const int64_t next = static_cast<int64_t>(chunk.dataPos) + chunk.length + chunk.length % alignment - list.dataPos;
    // Padding may be missing after the last chunk, so the position is held at the list's end,
    // where pushHeader() then finds no header. Everything needed from the chunk is taken before it
    // is dropped.
    list.pos = static_cast<int32_t>(std::min<int64_t>(next, list.length));
    dropCurrent();
    return pushHeader(list);
}

// Zero or a negative count moves nothing and returns true.
bool RiffFile::goNext(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (!goNext())
            return false;
    }
    return true;
}

// The search starts after the current chunk. A list is found by its type, not by "LIST". Without a
// match, the placeholder at the end of the list becomes current.
bool RiffFile::goNext(MCString const& name)
{
    char id[kIdSize];
    toId(name, id);
    while (goNext()) {
        if (sameId(current()->name, id))
            return true;
    }
    return false;
}

bool RiffFile::goHead()
{
    if (!canRead() || depth() < 2)
        return false;
    dropCurrent();
    return enterCurrentList();
}

bool RiffFile::goHead(int32_t n) { return goHead() && goNext(n); }

bool RiffFile::goHead(MCString const& name)
{
    if (!goHead())
        return false;
    char id[kIdSize];
    toId(name, id);
    // The first chunk is compared here because goNext(name) would begin with the second.
    return sameId(current()->name, id) || goNext(name);
}

MString RiffFile::getChunkName()
{
    char const* name = canRead() ? current()->name : kPlaceholderName;
    return MString(MCString(name, kIdSize));
}

bool RiffFile::isChunkList() { return source && depth() > 0 && current()->isList; }

// Loads the whole chunk, so that later reads of it and of the chunks inside it come from memory.
// The position in the chunk is kept.
bool RiffFile::bufferChunk()
{
    if (!canRead())
        return false;
    ChunkPos& chunk = *current();
    if (chunk.buffer || chunk.length == 0)
        return true;
    // Headers were bounded by the source when they were read; the source may
    // have shrunk since, so the size is checked again before allocating.
    if (static_cast<int64_t>(chunk.dataPos) + chunk.length > source->getLength())
        return false;
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[chunk.length]);
    if (!block || !moveSource(chunk.dataPos) || !source->read(block.get(), chunk.length))
        return false;
    // The pointer is taken before the move empties block. ownedBuffer frees the memory together
    // with the level, while buffer alone may also point into a parent's memory.
    chunk.buffer = block.get();
    chunk.ownedBuffer = std::move(block);
    return moveSource(static_cast<int64_t>(chunk.dataPos) + chunk.pos);
}

// ---- the file operations on the current chunk ---------------------------

IFile* RiffFile::clone()
{
    // Only a file being read can be cloned, since two writers would each patch the same headers.
    if (!source || writing)
        return nullptr;
    IFile* sourceCopy = source->clone();
    if (!sourceCopy)
        return nullptr;
    RiffFile* copy = new RiffFile;
    copy->source = sourceCopy;
    copy->alignment = alignment;
    copy->bigEndian = bigEndian;
    for (int32_t i = 0; i < depth(); ++i) {
        ChunkPos const& from = *levelAt(i);
        PRBasic<ChunkPos> level(new ChunkPos);
        // The buffers are left out because they belong to this object's levels; the copy reads
        // from its own source instead.
        std::memcpy(level->name, from.name, kIdSize);
        level->headerPos = from.headerPos;
        level->dataPos = from.dataPos;
        level->length = from.length;
        level->pos = from.pos;
        level->isList = from.isList;
        level->isPlaceholder = from.isPlaceholder;
        if (!copy->levels.addTail(level)) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// A target outside the chunk is refused and the position stays where it was. The end itself,
// target equal to length, is allowed.
bool RiffFile::goPos(int32_t offset, uint16_t origin)
{
    if (!source || depth() == 0)
        return false;
    ChunkPos& chunk = *current();
    int64_t base;
    switch (origin) {
    case kFromStart: base = 0; break;
    case kFromCurrent: base = chunk.pos; break;
    case kFromEnd: base = chunk.length; break;
    default: return false;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > chunk.length)
        return false;
    if (!chunk.buffer && !moveSource(static_cast<int64_t>(chunk.dataPos) + target))
        return false;
    chunk.pos = static_cast<int32_t>(target);
    return true;
}

int32_t RiffFile::getPos() { return source && depth() > 0 ? current()->pos : 0; }

int32_t RiffFile::getLength() { return source && depth() > 0 && !current()->isList ? current()->length : 0; }

bool RiffFile::isEof() { return !source || depth() == 0 || current()->pos >= current()->length; }

bool RiffFile::read(void* buffer, int32_t n)
{
    if (!canRead() || (!buffer && n > 0))
        return false;
    return readData(*current(), buffer, n);
}

// ---- writing -------------------------------------------------------------

bool RiffFile::fitsOuterLength(int64_t extra)
{
    // One byte is kept in reserve for the padding of the chunk being written.
    ChunkPos const& form = *levelAt(0);
    // dataPos + length of the form is the end of all that was written, because every growth is
    // passed up to level 0. One check here thus bounds the inner levels as well.
    return static_cast<int64_t>(form.dataPos) + form.length + extra + 1 <= kMaxLong;
}

// Adds n to level 0 up to and including last. The caller has made sure through fitsOuterLength()
// that the sums fit.
void RiffFile::growLengths(int32_t last, int64_t n)
{
    for (int32_t i = 0; i <= last; ++i)
        levelAt(i)->length += static_cast<int32_t>(n);
}

bool RiffFile::write(void const* buffer, int32_t n)
{
    if (!canWrite() || n < 0 || current()->isList)
        return false;
    if (n == 0)
        return true;
    if (!buffer)
        return false;
    ChunkPos& chunk = *current();
    const int64_t end = static_cast<int64_t>(chunk.pos) + n;
    // Only bytes beyond the chunk's end make it grow: with length 10 and position 8, writing 5
    // bytes ends at 13 and adds 3.
    const int64_t excess = std::max<int64_t>(0, end - chunk.length);
    if (!fitsOuterLength(excess) || !moveSource(static_cast<int64_t>(chunk.dataPos) + chunk.pos) ||
        !source->write(buffer, n))
        return false;
    chunk.pos = static_cast<int32_t>(end);
    if (excess > 0)
        growLengths(depth() - 1, excess);
    return true;
}

bool RiffFile::createChunk(MCString const& id) { return startLevel(id, nullptr); }

bool RiffFile::createList(MCString const& type) { return startLevel("LIST", &type); }

// A null type starts a plain chunk, any other a list with that type. An open plain chunk is
// finished first, so the new one becomes its sibling.
bool RiffFile::startLevel(MCString const& id, MCString const* type)
{
    if (!canWrite())
        return false;
    if (!current()->isList && !finishCurrent())
        return false;
    // Fetched only now, because finishing the chunk above drops a level and its padding may have
    // lengthened this list.
    ChunkPos& list = *current();
    const int32_t headerSize = kHeaderSize + (type ? kIdSize : 0);
    if (!fitsOuterLength(headerSize))
        return false;
    unsigned char header[kHeaderSize + kIdSize] = {};
    toId(id, reinterpret_cast<char*>(header));
    if (type)
        toId(*type, reinterpret_cast<char*>(header + kHeaderSize));

    const int64_t headerPos = static_cast<int64_t>(list.dataPos) + list.length;
    if (!moveSource(headerPos) || !source->write(header, headerSize))
        return false;
    // Done before the new level is pushed, so the header counts in the enclosing lengths but not
    // in its own. A new list adds 12 to each level around it and starts with length 4.
    growLengths(depth() - 1, headerSize);

    PRBasic<ChunkPos> level(new ChunkPos);
    std::memcpy(level->name, header + (type ? kHeaderSize : 0), kIdSize);
    level->headerPos = static_cast<int32_t>(headerPos);
    level->dataPos = level->headerPos + kHeaderSize;
    level->length = type ? kIdSize : 0;
    level->pos = level->length;
    level->isList = type != nullptr;
    return levels.addTail(level);
}

// Patches the length field behind the id, then pads at the end of the data. The level is dropped
// even when writing fails, which is what lets the loop in close() end.
bool RiffFile::finishCurrent()
{
    ChunkPos& level = *current();
    unsigned char bytes[kLengthSize];
    for (int32_t i = 0; i < kLengthSize; ++i) {
        const int32_t shift = 8 * (bigEndian ? kLengthSize - 1 - i : i);
        bytes[i] = static_cast<unsigned char>(static_cast<uint32_t>(level.length) >> shift);
    }
    // The length stored is the unpadded one. With alignment 2, a chunk of 5 bytes stores 5 but
    // takes up 6 in the levels around it.
    const int32_t padding = level.length % alignment;
    bool written = moveSource(static_cast<int64_t>(level.headerPos) + kIdSize) && source->write(bytes, kLengthSize) &&
                   moveSource(static_cast<int64_t>(level.dataPos) + level.length);
    if (written && padding > 0) {
        static constexpr unsigned char kZero[1] = {0};
        written = source->write(kZero, padding);
        if (written)
            growLengths(depth() - 2, padding);
    }
    dropCurrent();
    return written;
}
