// Prints one RBitmap as a one-page document: on the printer the user picks
// in the print set-up dialog, else on the profile's default printer. The
// image is scaled to fit the printable rectangle, centred and stretched onto
// the page. Belongs to the thread that runs the dialogs.
//
// The printable rectangle is the page's printable area at the device
// resolution (GetDeviceCaps: PHYSICALOFFSETX/Y, HORZRES, VERTRES), made
// smaller on each side by the point given to print: x device pixels on the
// left and right, y on the top and bottom (negative values count as 0). The
// short arguments of choosePrinter and print select nothing.
#pragma once

#include <mediacore/RBitmap.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MSRect.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <platform/PrintDialog.h>
#include <platform/Printing.h>

#include <memory>

class ImagePrint : public RBasic {
public:
    ImagePrint();
    ~ImagePrint() override;
    ImagePrint(const ImagePrint&) = delete;
    ImagePrint& operator=(const ImagePrint&) = delete;

    void setImage(RBitmap* bitmap) { image = bitmap; }
    // Shows the print set-up dialog; true when the user confirmed it. A
    // cancelled dialog is dropped, so printing uses the default printer.
    bool choosePrinter(const MCString& documentName, short);
    // Prints on the profile's default printer (its names are read again by
    // each print); false when the profile names none.
    bool useDefaultPrinter(const MCString& documentName);
    // Converts the image to 24-bit colour and prints it; true when the page
    // went to the printer. An image of zero width or height, or no printer,
    // prints nothing.
    bool print(short, MSPoint margin, float scale);

    // The printable rectangle of the last print, in device pixels.
    const MSRect& getPrintRect() const { return printRect; }

private:
    struct DcDeleter {
        void operator()(HDC__* dc) const { DeleteDC(dc); }
    };
    using PrinterDc = std::unique_ptr<HDC__, DcDeleter>;

    void setDocumentName(const MCString& documentName);
    // A DC for the confirmed dialog's printer, else the profile's default one.
    PrinterDc createPrinterDc();
    void printImage(HDC dc, float scale) const;

    MString documentName;
    DOCINFO docInfo{};
    PRBasic<RBitmap> image;
    PrinterDc printerDc;
    MSRect printRect;
    std::unique_ptr<CPrintDialog> dialog;
};
