// The readers behind RBitmap::loadImage and getImageData, one per file type,
// and the checks they share. Each reads from the file's start and leaves the
// bitmap to loadImage to empty on failure.
#pragma once

#include <mediacore/RBitmap.h>

#include <corelib/IFile.h>

#include <cstdint>

struct ImageHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t extra = 0;
};

bool loadMPIC(RBitmap& bitmap, IFile& file);
bool loadMYPX(RBitmap& bitmap, IFile& file);
bool loadBMP(RBitmap& bitmap, IFile& file);
bool loadJPEG(RBitmap& bitmap, IFile& file);
bool loadRLA(RBitmap& bitmap, IFile& file);
// Types 9 and 10, Windows and enhanced metafiles.
bool loadMetafile(RBitmap& bitmap, IFile& file);

bool readMPICHeader(IFile& file, ImageHeader& header);
bool readBMPHeader(IFile& file, ImageHeader& header);
bool readJPEGHeader(IFile& file, ImageHeader& header);
bool readMetafileHeader(IFile& file, ImageHeader& header);

// Every line-table entry of the bitmap's owned block lies after the table
// with its whole line inside the block: an unpacked line its length, a packed
// line codes that decode to exactly its length. True without a table.
bool lineTableInsideBlock(const RBitmap& bitmap);

// The lines the writers read: 24-bit pixels (red, green, blue), unpacked and
// addressable. The bitmap itself when its colour lines are such, else `copy`
// converted to `target` (a 24-bit standard format; the copy keeps the
// bitmap's zoom). Null for a bitmap without memory or of a format that does
// not convert to 24-bit colour.
const RBitmap* writerLines(const RBitmap& bitmap, const GfxFormat& target, RBitmap& copy);
