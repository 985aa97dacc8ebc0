#include <mediacore/ScreenPrint.h>

#include "FrameCopy.h"

#include <mediacore/ImagePrint.h>

bool printScreen(RDisplay* display)
{
    if (display == nullptr)
        return false;
    PRBasic<RBitmap> copy = copyFrame(*display);
    if (!copy)
        return false;
    ImagePrint print;
    print.setImage(copy);
    if (!print.useDefaultPrinter("Bildschirm"))
        return false;
    return print.print(0, MSPoint(0, 0), 0.0f);
}
