#include <mediacore/ScreenPrint.h>

#include <mediacore/ImagePrint.h>
#include <mediacore/RBitmap.h>

bool printScreen(RDisplay* display)
{
    if (display == nullptr)
        return false;
    PRBasic<RBitmap> copy;
    {
        DisplayFrame frame(*display);
        if (!frame)
            return false;
        copy = new RBitmap(*frame.bitmap());
        frame.present(MSRect());
    }
    ImagePrint print;
    print.setImage(copy);
    if (!print.useDefaultPrinter("Bildschirm"))
        return false;
    return print.print(0, MSPoint(0, 0), 0.0f);
}
