// JPEG through libjpeg: the reader (to 24-bit RGB lines), the header reader
// and the baseline writer. libjpeg reports errors through its error exit,
// which here jumps back to the call that started the work, so a damaged file
// or a failed write answers false. Between setjmp and the jump only libjpeg
// runs, and the functions that call setjmp hold no objects with destructors.

#include <mediacore/RBitmap.h>

#include "ImageLimits.h"
#include "ImageReaders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr int32_t kBufferSize = 4096;

// The libjpeg part has to stay the first member: errorExit gets a pointer to it and casts that to
// the whole structure to reach the jump buffer.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    // libjpeg requires that the error exit does not return. The jump buffer must have been filled
    // by a setjmp in a function that is still running, which is why decode, decodeHeader and
    // encode each call setjmp before their first libjpeg call.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void outputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    WMSG("(jpeg) %s", text);
}

void installErrors(ErrorManager& errors, jpeg_common_struct& info)
{
    // jpeg_std_error fills in all the handlers, so the two replacements have to be set after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.manager.output_message = outputMessage;
}

// The manager comes first, as in ErrorManager, so that info->src can be cast back. The structure
// and its buffer live in libjpeg's pool, and the file is only borrowed.
struct Source {
    jpeg_source_mgr manager;
    IFile* file;
    JOCTET* buffer;
};

// Nothing to do at either end: startReading sets the buffer state, and the pool frees the memory.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<Source*>(info->src);
    // Limits the last read to what remains: a file of 10000 bytes is read as 4096, 4096 and 1808.
    const int32_t left = source->file->getLength() - source->file->getPos();
    int32_t n = std::min(kBufferSize, left);
    // A failed read is treated like the end of the file, so a truncated picture can still decode,
    // with a warning, instead of being refused.
    if (n <= 0 || !source->file->read(source->buffer, n)) {
        // The data end early: an end-of-image marker ends the picture.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        n = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = static_cast<size_t>(n);
    // TRUE promises at least one byte in the buffer; FALSE would ask libjpeg to suspend, which the
    // calling code does not handle by resuming.
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long n)
{
    auto* source = reinterpret_cast<Source*>(info->src);
    if (n <= 0)
        return;
    if (static_cast<size_t>(n) > source->manager.bytes_in_buffer) {
        // The file position is already behind the buffered bytes, so only the rest is skipped in
        // the file: a skip of 5000 with 1000 bytes buffered seeks 4000 further.
        const long beyond = n - static_cast<long>(source->manager.bytes_in_buffer);
        const int64_t target = int64_t(source->file->getPos()) + beyond;
        // The 64-bit target is capped at the file's length, so a huge skip cannot overflow the
        // position; the next fill then finds no data and supplies the end marker.
        source->file->goPos(static_cast<int32_t>(std::min<int64_t>(target, source->file->getLength())),
                            IFile::kFromStart);
        // An empty buffer makes libjpeg call fillInputBuffer before it reads on, from the new
        // position.
        source->manager.bytes_in_buffer = 0;
    } else {
        source->manager.next_input_byte += n;
        source->manager.bytes_in_buffer -= static_cast<size_t>(n);
    }
}

// A compressor or decompressor with its error manager, destroyed with the
// owner once created.
template <class Info, void (*destroy)(Info*)>
struct Codec {
    // The owner creates this object outside the function that calls setjmp. A jump therefore does
    // not pass over its destructor, and the libjpeg memory is released on success and failure
    // alike.
    Info info{};
    ErrorManager errors{};
    // Stays false until the create call has returned, so the destructor does not destroy a
    // structure that was not set up.
    bool created = false;
    // The handlers are in place before the create call, since that call can already report an
    // error.
    Codec() { installErrors(errors, *reinterpret_cast<jpeg_common_struct*>(&info)); }
    ~Codec()
    {
        if (created)
            destroy(&info);
    }
    // info holds a pointer to errors in the same object; a copy would still point into the
    // original.
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
};
using Decoder = Codec<jpeg_decompress_struct, jpeg_destroy_decompress>;
using Encoder = Codec<jpeg_compress_struct, jpeg_destroy_compress>;

// Creates the decompressor, attaches the file and reads the header; the
// caller has set the jump target.
bool startReading(Decoder& d, IFile& file)
{
    jpeg_create_decompress(&d.info);
    d.created = true;
    // The permanent pool lasts until the decompressor is destroyed, so neither the source nor its
    // buffer is freed by hand.
    auto* source = static_cast<Source*>(
        (*d.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_PERMANENT, sizeof(Source)));
    source->buffer = static_cast<JOCTET*>(
        (*d.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_PERMANENT, kBufferSize));
    source->file = &file;
    source->manager.init_source = initSource;
    source->manager.fill_input_buffer = fillInputBuffer;
    source->manager.skip_input_data = skipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termSource;
    // Zero bytes make the first access call fillInputBuffer.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    d.info.src = &source->manager;
    // TRUE demands a picture: a file that holds only tables is an error.
    if (!file.goStart() || jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked before any bitmap memory is requested. Both sides may be 16384, but not together:
    // 16384 * 16384 * 3 is 805306368 bytes, above the 268435456 allowed. The product is 64-bit, so
    // it cannot wrap.
    return d.info.image_width <= kMaxImageSide && d.info.image_height <= kMaxImageSide
        && uint64_t(d.info.image_width) * d.info.image_height * 3 <= kMaxImageBytes;
}

// The decoder writes the pixels of every line; the block is not cleared
// first, only the bytes between and after them (alignment tails, the
// block's end). A line table at the block's start stays as written.
bool prepareBitmap(RBitmap& bitmap, JDIMENSION width, JDIMENSION height)
{
    GfxFormat format;
    format.setStdGfxFormat(4);
    bitmap.setFormat(format);
    bitmap.setBaseSize(MSPoint(static_cast<LONG>(width), static_cast<LONG>(height)));
    // Memory that is still there after the format and size are set is reused as it is, and the
    // clearing below is skipped.
    const bool kept = bitmap.isCreated();
    bitmap.createMemForOverwrite();
    if (!bitmap.isCreated())
        return false;
    if (kept)
        return true;
    uint8_t* const start = bitmap.getMemPtr();
    uint8_t* const end = start + bitmap.getMemSize();
    const bool table = (bitmap.getFormat().getStruct() & kStructLineTable) != 0;
    // cursor marks the end of what is already accounted for. With a line table it starts at the
    // first line, so the clearing does not wipe the table.
    uint8_t* cursor = table ? bitmap.getLineAdr(0, kChannelColor, 0) : start;
    for (JDIMENSION y = 0; y < height; ++y) {
        uint8_t* line = bitmap.getLineAdr(y, kChannelColor, 0);
        // The loop expects ascending lines inside the block. A line before cursor would make the
        // memset length below wrap to a huge value.
        if (line < cursor || line + size_t(3) * width > end) {
            // Lines out of order: the plain zero-filled block.
            bitmap.releaseMem();
            bitmap.createMem();
            return bitmap.isCreated();
        }
        std::memset(cursor, 0, static_cast<size_t>(line - cursor));
        cursor = line + size_t(3) * width;
    }
    std::memset(cursor, 0, static_cast<size_t>(end - cursor));
    return true;
}

bool decode(Decoder& d, RBitmap& bitmap, IFile& file)
{
    // setjmp returns 0 when called directly and 1 after errorExit has jumped. loadImage then
    // empties the bitmap, whatever was decoded so far.
    if (setjmp(d.errors.jump))
        return false;
    if (!startReading(d, file))
        return false;
    // Must lie between reading the header, which sets a default, and the start of decompression,
    // which fixes the conversion.
    d.info.out_color_space = JCS_RGB;
    if (!jpeg_start_decompress(&d.info) || d.info.output_components != 3
        || !prepareBitmap(bitmap, d.info.output_width, d.info.output_height))
        return false;
    while (d.info.output_scanline < d.info.output_height) {
        // libjpeg decodes straight into the bitmap line and advances output_scanline itself, which
        // ends the loop.
        JSAMPROW row = bitmap.getLineAdr(d.info.output_scanline, kChannelColor, 0);
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
    }
    return jpeg_finish_decompress(&d.info);
}

bool decodeHeader(Decoder& d, IFile& file, ImageHeader& header)
{
    if (setjmp(d.errors.jump))
        return false;
    if (!startReading(d, file))
        return false;
    // Set only after startReading has succeeded, so a jump leaves the header untouched.
    header.width = static_cast<int32_t>(d.info.image_width);
    header.height = static_cast<int32_t>(d.info.image_height);
    // The depth is that of the bitmap loadJPEG would make, not of the file: a greyscale JPEG
    // reports 24 as well.
    header.depth = 24;
    header.extra = 10;
    return true;
}

struct Destination {
    jpeg_destination_mgr manager;
    IFile* file;
    JOCTET* buffer;
};

void initDestination(j_compress_ptr info)
{
    auto* d = reinterpret_cast<Destination*>(info->dest);
    // jpeg_start_compress calls this. The image pool is enough, because jpeg_finish_compress calls
    // termDestination before it frees that pool.
    d->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kBufferSize));
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    auto* d = reinterpret_cast<Destination*>(info->dest);
    // libjpeg calls this when the buffer is full, so the whole buffer is written without looking
    // at free_in_buffer.
    if (!d->file->write(d->buffer, kBufferSize))
        ERREXIT(info, JERR_FILE_WRITE);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    auto* d = reinterpret_cast<Destination*>(info->dest);
    // The last, partly filled buffer: with 1096 bytes free, 3000 are written. After an error this
    // does not run, and blocks already written stay in the file.
    const auto used = static_cast<int32_t>(kBufferSize - d->manager.free_in_buffer);
    if (used > 0 && !d->file->write(d->buffer, used))
        ERREXIT(info, JERR_FILE_WRITE);
}

// libjpeg quality for the engine's quality argument.
int libjpegQuality(int32_t quality)
{
    // The argument is not a percentage: 20 gives 70 and 30 gives 30, while any other value, such
    // as 50, gives 100.
    switch (quality) {
    case 20:
        return 70;
    case 30:
        return 30;
    default:
        return 100;
    }
}

bool encode(Encoder& e, const RBitmap& bitmap, IFile& file, int32_t quality)
{
    if (setjmp(e.errors.jump))
        return false;
    jpeg_create_compress(&e.info);
    e.created = true;
    auto* d = static_cast<Destination*>(
        (*e.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&e.info), JPOOL_PERMANENT, sizeof(Destination)));
    d->file = &file;
    d->manager.init_destination = initDestination;
    d->manager.empty_output_buffer = emptyOutputBuffer;
    d->manager.term_destination = termDestination;
    e.info.dest = &d->manager;
    e.info.image_width = static_cast<JDIMENSION>(bitmap.getBitmapSize().x);
    e.info.image_height = static_cast<JDIMENSION>(bitmap.getBitmapSize().y);
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before. They also set a quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, libjpegQuality(quality), TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        JSAMPROW row = bitmap.getLineAdr(e.info.next_scanline, kChannelColor, 0);
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

bool loadJPEG(RBitmap& bitmap, IFile& file)
{
    Decoder decoder;
    return decode(decoder, bitmap, file);
}

bool readJPEGHeader(IFile& file, ImageHeader& header)
{
    Decoder decoder;
    return decodeHeader(decoder, file, header);
}

bool RBitmap::saveImageAsJPeg(IFile* file, int32_t quality)
{
    GfxFormat target;
    target.setStdGfxFormat(4);
    RBitmap converted;
    // The result may point to converted, which therefore has to live until encode has returned.
    const RBitmap* lines = file ? writerLines(*this, target, converted) : nullptr;
    // A size of zero or less stops here, before encode casts it to an unsigned type.
    if (!lines || lines->getBitmapSize().x <= 0 || lines->getBitmapSize().y <= 0) {
        EMSG("(RBitmap::saveImageAsJPeg) needs a non-empty bitmap whose pixels convert to 24-bit colour");
        return false;
    }
    Encoder encoder;
    return encode(encoder, *lines, *file, quality);
}
