/*
 * Computes a checksum of a 5-6-5 screen image and writes such an image as a BMP file. Both
 * functions work on the image's rows by its pitch and leave the caller's image unchanged.
 */
#include "FrameOutput.h"

#include <mediacore/GfxFormat.h>
#include <mediacore/RBitmap.h>

#include <vaultfs/RDiskFile.h>

#include <zlib.h>

uint32_t frameChecksum(const platform::ScreenImage& image)
{
    if (image.format != platform::ScreenFormat::Rgb565 || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.pitch) * static_cast<size_t>(image.height))
        return 0;
    uLong crc = crc32(0, nullptr, 0);
    // Each row continues the running value, so the result equals one CRC over the rows joined
    // together. A 640-pixel row adds 1280 bytes, whatever the pitch.
    for (int32_t y = 0; y < image.height; ++y)
        crc = crc32(crc, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.pitch),
                    static_cast<uInt>(image.width) * 2);
    return static_cast<uint32_t>(crc);
}

bool writeFrameBmp(const platform::ScreenImage& image, const MCString& path)
{
    if (image.format != platform::ScreenFormat::Rgb565)
        return false;
    // The writer converts a copy to 24 bits; the image's rows stay as they are.
    platform::ScreenImage rows = image;
    // Declared after rows and so destroyed before it: the pixel memory outlives the bitmap that is
    // pointed at it.
    PRBasic<RBitmap> frame(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(6);
    format.setStruct(2, 0, 0, kStructLineTable);
    frame->setFormat(format);
    frame->setBaseSize(MSPoint(image.width, image.height));
    if (!frame->setExternalMemory(rows.pixels.data(), static_cast<uint32_t>(image.pitch), nullptr, 0, nullptr, 0))
        return false;
    PRBasic<RDiskFile> file(new RDiskFile);
    return file->open(path, RDiskFile::kModeCreate) && frame->saveImageAsBMP(file) && file->close();
}
