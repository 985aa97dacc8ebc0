// Type detection and the dispatch of loadImage and getImageData to the
// reader of each type (ImageFiles.h).

#include <mediacore/ImageFiles.h>
#include <mediacore/RBitmap.h>

#include "ImageReaders.h"

#include <corelib/MCString.h>
#include <vaultfs/FileManager.h>

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// Seeks from the start of the file, so the type tests do not depend on where an earlier test left
// the position. A failed seek or read is an ordinary "no match", not an error.
bool bytesAt(IFile& file, int32_t offset, void* out, int32_t n)
{
    return file.goPos(offset, IFile::kFromStart) && file.read(out, n);
}

bool textAt(IFile& file, int32_t offset, const char* text)
{
    // Four bytes bound the text: a longer signature would overrun the buffer. The length comes
    // from strlen, so the terminating zero is not compared.
    char found[4];
    const auto n = static_cast<int32_t>(std::strlen(text));
    return bytesAt(file, offset, found, n) && std::memcmp(found, text, static_cast<size_t>(n)) == 0;
}

// Big-endian, or little-endian ("Intel") where the test says so.
bool u32At(IFile& file, int32_t offset, bool intel, uint32_t expected)
{
    uint8_t b[4];
    if (!bytesAt(file, offset, b, 4))
        return false;
    // The casts come before the shifts because a plain byte would be promoted to int, and a value
    // from 0x80 up would be shifted into the sign bit. The bytes 01 00 09 00 give 0x00090001 when
    // intel is true and 0x01000900 when it is false.
    const uint32_t value = intel ? uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24
                                 : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return value == expected;
}

bool u16At(IFile& file, int32_t offset, uint16_t expected)
{
    uint8_t b[2];
    return bytesAt(file, offset, b, 2) && (b[0] << 8 | b[1]) == expected;
}

bool nameEndsWithRla(const MCString& name)
{
    const int32_t n = name.strLen();
    // Without this test the tail would start before the name. A name that is just ".rla" has
    // length 4 and passes.
    if (n < 4)
        return false;
    const char* tail = name.getStartAdr() + n - 4;
    // toupper is defined for unsigned char values only, so a name byte above 0x7F has to be cast
    // before the call.
    return tail[0] == '.' && std::toupper(static_cast<unsigned char>(tail[1])) == 'R'
        && std::toupper(static_cast<unsigned char>(tail[2])) == 'L'
        && std::toupper(static_cast<unsigned char>(tail[3])) == 'A';
}

struct TypeTest {
    int32_t type;
    // A plain function pointer, which lambdas without captures convert to; a lambda with a capture
    // would not fit the table. The RLA test alone looks at the name.
    bool (*matches)(IFile& file, const MCString& name);
};

// In the order they run; the first that matches decides.
constexpr TypeTest kTypeTests[] = {
    {ImageType::kMpic, [](IFile& f, const MCString&) { return textAt(f, 0, "RIFF") && textAt(f, 8, "MPIC"); }},
    {ImageType::kMypx, [](IFile& f, const MCString&) { return textAt(f, 0, "FORM") && textAt(f, 8, "MYPX"); }},
    {ImageType::kMclk, [](IFile& f, const MCString&) { return textAt(f, 0, "FORM") && textAt(f, 8, "MCLK"); }},
    {ImageType::kJpeg, [](IFile& f, const MCString&) { return textAt(f, 6, "JFIF"); }},
    {ImageType::kJpeg, [](IFile& f, const MCString&) { return u16At(f, 0, 0xFFD8); }},
    {ImageType::kWindowsMetafile, [](IFile& f, const MCString&) { return u32At(f, 0, false, 0xD7CDC69A); }},
    {ImageType::kWindowsMetafile, [](IFile& f, const MCString&) { return u32At(f, 0, true, 0x00090001); }},
    {ImageType::kEnhancedMetafile, [](IFile& f, const MCString&) { return u32At(f, 40, true, 0x464D4520); }},
    {ImageType::kPhotoshop,
     [](IFile& f, const MCString&) {
         // textAt leaves the position just behind the signature, so this reads bytes 4 and 5.
         // Their values are not compared; they only have to be readable.
         char rest[2];
         return textAt(f, 0, "8BPS") && f.read(rest, 2);
     }},
    {ImageType::kBmp, [](IFile& f, const MCString&) { return u16At(f, 0, 0x424D); }},
    {ImageType::kPcx,
     [](IFile& f, const MCString&) {
         // One byte decides here, and the test runs before the RLA one: a file named "x.rla" that
         // starts with 0x0A is reported as PCX.
         uint8_t first;
         return bytesAt(f, 0, &first, 1) && first == 0x0A;
     }},
    {ImageType::kRla, [](IFile& f, const MCString& name) { return nameEndsWithRla(name) && u16At(f, 26, 0xFFFE); }},
};

// Joins a detected type to its functions. Detection knows more types than this table: Photoshop
// and PCX files are recognised but have no entry, so readerFor logs them and returns null.
struct Reader {
    int32_t type;
    bool (*load)(RBitmap& bitmap, IFile& file);
    // Null where the type has no header reader.
    bool (*header)(IFile& file, ImageHeader& header);
};

constexpr Reader kReaders[] = {
    {ImageType::kMypx, loadMYPX, nullptr},
    {ImageType::kBmp, loadBMP, readBMPHeader},
    {ImageType::kMpic, loadMPIC, readMPICHeader},
    {ImageType::kRla, loadRLA, nullptr},
    {ImageType::kWindowsMetafile, loadMetafile, readMetafileHeader},
    {ImageType::kEnhancedMetafile, loadMetafile, readMetafileHeader},
    {ImageType::kJpeg, loadJPEG, readJPEGHeader},
};

// The reader of a type, or null after logging why there is none.
const Reader* readerFor(int32_t type)
{
    if (type == ImageType::kUnknown) {
        EMSG("(RBitmap::loadImage) unknown image type\n");
        return nullptr;
    }
    for (const Reader& reader : kReaders) {
        if (reader.type == type)
            return &reader;
    }
    if (type == 4 || type > ImageType::kJpeg)
        EMSG("(RBitmap::loadImage) image type %d not known\n", type);
    else
        EMSG("(RBitmap::loadImage) no reader for image type %d\n", type);
    return nullptr;
}

// Null without a global file manager; the callers that open by name test the result before they go
// on.
IFile* openByName(const MCString& name)
{
    PRBasic<FileManager> manager = globalFileManagement;
    return manager ? manager->openFile(name) : nullptr;
}

} // namespace

int32_t RBitmap::getImageType(const MCString& name, IFile& file)
{
    // The tests move the file position, so it is unspecified afterwards and a reader has to go
    // back to the start itself.
    for (const TypeTest& test : kTypeTests) {
        if (test.matches(file, name))
            return test.type;
    }
    return ImageType::kUnknown;
}

bool RBitmap::loadImage(const MCString& name)
{
    PRBasic<IFile> file(openByName(name));
    // A file that cannot be opened ends here, before the overload below runs, so the bitmap keeps
    // its former picture.
    return file && loadImage(file, name);
}

bool RBitmap::loadImage(IFile* file, const MCString& name)
{
    PRBasic<IFile> held(file);
    if (!held)
        return false;
    const Reader* reader = readerFor(getImageType(name, *held));
    if (reader && reader->load(*this, *held))
        return true;
    // A reader can fail after it has allocated and partly filled the bitmap, as a JPEG that breaks
    // off in its lines does. Freeing the memory and setting the size to zero keeps a half-read
    // picture from being used. An unknown type ends here too.
    releaseMem();
    setBaseSize(MSPoint(0, 0));
    return false;
}

bool RBitmap::getImageData(const MCString& name, int32_t& width, int32_t& height, int32_t& depth, int32_t& extra)
{
    // Cleared before the file is opened, so the caller sees zeros after every failure.
    width = height = depth = extra = 0;
    PRBasic<IFile> file(openByName(name));
    return file && getImageData(file, name, width, height, depth, extra);
}

bool RBitmap::getImageData(IFile* file, const MCString& name, int32_t& width, int32_t& height, int32_t& depth,
                           int32_t& extra)
{
    width = height = depth = extra = 0;
    PRBasic<IFile> held(file);
    if (!held)
        return false;
    const Reader* reader = readerFor(getImageType(name, *held));
    if (!reader)
        return false;
    ImageHeader header;
    // MYPX and RLA files take this path: loadImage can read them, but their size cannot be asked
    // for without loading.
    if (!reader->header) {
        EMSG("(RBitmap::getImageData) no header reader for image type %d\n", reader->type);
        return false;
    }
    // The reader fills a local header, and the outputs are set only after it succeeds, so partial
    // values do not reach the caller.
    if (!reader->header(*held, header))
        return false;
    width = header.width;
    height = header.height;
    depth = header.depth;
    extra = header.extra;
    return true;
}
