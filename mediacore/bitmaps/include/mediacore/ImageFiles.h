// The image files an RBitmap reads and writes (the members are declared in
// RBitmap.h): the type numbers getImageType answers, and what each reader
// accepts and delivers. Every reader takes outside data: it refuses a picture
// wider or higher than 16384 pixels or needing more than 256 MiB, logs the
// reason (EMSG) and answers false; loadImage then empties the bitmap (no
// memory, size 0 x 0). No reader ends the process. loadImage and
// getImageData hold the file in a PRBasic while they read, so a file handed in
// with no reference held (as FileManager::openFile hands them out) is
// released when they return.
//
// Readers and their final formats:
// - 7 "MPIC" chunk image: the stored GfxFormat, accepted only when it can be
//   laid out (GfxFormat::isLoadable); "DATA" only after "IHDR" and "GFXF"
//   (and neither header after it),
//   of exactly the layout's size with unpacked lines, and with every line of
//   the line table inside the block (packed lines decoding to exactly their
//   length there), all checked once at load.
// - 1 "MYPX" older chunk image: 8-bit colour (standard palette 1) with
//   3-bit alpha lines, line-packed or not; content 3.
// - 3 Windows bitmap: 24-bit (standard format 4) or 8-bit with the file's
//   palette (standard format 2); info header of 40 to 124 bytes, at most 256
//   palette entries, pixels read at the header's pixel offset when it lies
//   after the headers and the palette and inside the file.
// - 11 JPEG (libjpeg): standard format 4; greyscale files are expanded to
//   RGB. A damaged file answers false.
// - 8 RLA: colour, matte and lettered channels of at most 8 bits per byte
//   plane (RlaImage.h); RGB with matte gives standard format 5, RGB alone 4.
// - 2 PCX, 5 "MCLK", 6 "8BPS": recognised, no reader: false.
// - 9 Windows metafile (placeable or plain), 10 enhanced metafile: played
//   by the platform's metafile player onto a white 16-bit GDI surface of the
//   render size, then standard format 6 (5-6-5). The render size: the
//   placeable box (x 72 / units per inch when its right and bottom are not
//   negative and the units are not 0), the enhanced header's bounds, 100 x 75
//   for a plain Windows metafile. Sizes of 0 or less or above 8192 a side,
//   and files above 64 MiB, are refused. getImageData reports that size
//   with depth 15 and extra 0.
//
// The writers take 24-bit colour lines as they are; a bitmap of another
// format is written from a copy converted to standard format 4 (convertFormat,
// keeping the zoom), so the caller's bitmap is never changed. A bitmap
// without memory or of a format without a conversion to 24-bit colour
// answers false. saveImageAsBMP writes a bottom-up 24-bit file,
// saveImageAsJPeg a baseline JPEG (quality 20 gives libjpeg quality 70, 30
// gives 30, every other value 100); a failed write answers false.
// saveImage(path) always writes "MPIC", through an RSaveFile on the path as
// given: the old file is replaced only by a whole new one, and a failed save
// leaves the old file and no temporary file.
#pragma once

#include <cstdint>

namespace ImageType {
constexpr int32_t kUnknown = 0;
constexpr int32_t kMypx = 1;
constexpr int32_t kPcx = 2;
constexpr int32_t kBmp = 3;
constexpr int32_t kMclk = 5;
constexpr int32_t kPhotoshop = 6;
constexpr int32_t kMpic = 7;
constexpr int32_t kRla = 8;
constexpr int32_t kWindowsMetafile = 9;
constexpr int32_t kEnhancedMetafile = 10;
constexpr int32_t kJpeg = 11;
} // namespace ImageType
