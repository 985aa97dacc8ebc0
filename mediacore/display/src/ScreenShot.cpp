#include <mediacore/ScreenShot.h>

#include "FrameCopy.h"

#include <vaultfs/RDiskFile.h>
#include <vaultfs/RSaveFile.h>

#include <platform/FileApi.h>

namespace {

constexpr int32_t kNames = 1000;

const char* extensionOf(ScreenShotFormat format)
{
    return format == ScreenShotFormat::Bmp ? "bmp" : "myp";
}

// Takes the first free name by creating it, empty; an empty answer when all
// are taken or the folder cannot take a file at all.
MString claimName(ScreenShotFormat format)
{
    for (int32_t number = 0; number < kNames; ++number) {
        MString name;
        name.printf("C:\\Screenshot%04d.%s", number, extensionOf(format));
        RDiskFile file;
        if (file.open(name, RDiskFile::kModeCreateNew))
            return file.close() ? name : MString();
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return MString();
}

// Replaces the claimed empty file by the whole picture, or removes it.
bool writeOver(const MString& name, ScreenShotFormat format, RBitmap& picture)
{
    PRBasicNew<RSaveFile> save;
    bool written = save->open(name);
    if (written)
        written = format == ScreenShotFormat::Bmp ? picture.saveImageAsBMP(save) : picture.saveImage(save);
    written = written && save->commit();
    if (!written)
        DeleteFile(name.getStr());
    return written;
}

} // namespace

bool saveScreenShot(RDisplay* display, ScreenShotFormat format, MString* written)
{
    if (display == nullptr)
        return false;
    PRBasic<RBitmap> picture = copyFrame(*display);
    if (!picture)
        return false;
    const MString name = claimName(format);
    if (name.strLen() == 0 || !writeOver(name, format, *picture))
        return false;
    if (written)
        *written = name;
    return true;
}
