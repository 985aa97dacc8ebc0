/*
 * Copies the frame's bitmap first, because present ends the borrow.
 */
#include "FrameCopy.h"

PRBasic<RBitmap> copyFrame(RDisplay& display)
{
    DisplayFrame frame(display);
    if (!frame)
        return nullptr;
    PRBasic<RBitmap> copy(new RBitmap(*frame.bitmap()));
    frame.present(MSRect());
    return copy;
}
