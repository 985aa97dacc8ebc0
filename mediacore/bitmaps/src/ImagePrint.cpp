/*
 * Prints one bitmap on one page through GDI. choosePrinter or useDefaultPrinter sets the document
 * name, and the former also keeps the confirmed dialog. print then gets a device context from that
 * dialog, or from the profile's default printer if none is held, stores the area inside the
 * margins in printRect and opens the job. printImage fits the picture into printRect and draws it
 * as a 24-bit DIB. An image has to be set before print, which otherwise returns false.
 */
#include <mediacore/ImagePrint.h>

#include <platform/WinApp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// set-up only: no selection, no page numbers, copies through the device
// mode, no print-to-file box.
constexpr DWORD kSetupFlags = 0x14000C;

struct PrinterNames {
    std::string printer;
    std::string driver;
    std::string port;
};

// The profile's "printer,driver,port"; false without a printer.
bool defaultPrinter(PrinterNames& names)
{
    char device[256] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    const std::string text(device);
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
    names.printer = text.substr(0, first);
    // "Office,winspool,Ne00:" has its commas at 6 and 15, so the driver is the 8 characters from 7
    // and the port starts at 16. With a single comma, second is npos; the count stays huge, substr
    // cuts it at the end, and the port is empty.
    names.driver = first == std::string::npos ? "" : text.substr(first + 1, second - first - 1);
    names.port = second == std::string::npos ? "" : text.substr(second + 1);
    return !names.printer.empty();
}

CWnd* mainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// A bottom-up 24-bit DIB of a chunky 24-bit R, G, B bitmap: lines padded to
// 4 bytes, the last bitmap line first, blue and red exchanged.
std::vector<uint8_t> bottomUpDib(const RBitmap& bitmap, int32_t w, int32_t h, size_t lineBytes)
{
    // The vector starts zeroed, which leaves the padding bytes of each line at zero.
    std::vector<uint8_t> dib(lineBytes * static_cast<size_t>(h));
    for (int32_t i = 0; i < h; ++i) {
        const uint8_t* source = bitmap.getLineAdr(static_cast<uint32_t>(h - 1 - i), kChannelColor, 0);
        uint8_t* target = dib.data() + lineBytes * static_cast<size_t>(i);
        for (int32_t x = 0; x < w; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return dib;
}

} // namespace

ImagePrint::ImagePrint()
{
    docInfo.cbSize = sizeof(DOCINFOA);
    docInfo.lpszDocName = documentName.getStr();
}

ImagePrint::~ImagePrint() = default;

void ImagePrint::setDocumentName(const MCString& name)
{
    documentName = name;
    // docInfo holds a bare pointer into documentName, so it has to be fetched again after each
    // assignment; the old one may point to freed text.
    docInfo.lpszDocName = documentName.getStr();
}

bool ImagePrint::choosePrinter(const MCString& name, short)
{
    // The former dialog goes first, so after a cancelled choice createPrinterDc falls back to the
    // default printer.
    dialog.reset();
    setDocumentName(name);
    dialog = std::make_unique<CPrintDialog>(TRUE, kSetupFlags, mainWindow());
    if (dialog->DoModal() != IDOK) {
        dialog.reset();
        return false;
    }
    return true;
}

bool ImagePrint::useDefaultPrinter(const MCString& name)
{
    setDocumentName(name);
    PrinterNames names;
    return defaultPrinter(names);
}

ImagePrint::PrinterDc ImagePrint::createPrinterDc()
{
    if (dialog)
        return PrinterDc(dialog->CreatePrinterDC());
    PrinterNames names;
    if (!defaultPrinter(names))
        return nullptr;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(names.printer.data(), &printer, nullptr))
        return nullptr;
    // Called without a buffer, this returns the size the driver needs, which can exceed
    // sizeof(DEVMODEA) because drivers append private data.
    const LONG size = DocumentPropertiesA(nullptr, printer, names.printer.data(), nullptr, nullptr, 0);
    // Whole DEVMODEA elements keep the buffer aligned. The count is rounded up, so one byte more
    // than the structure gives two elements; an error or zero size still gives one.
    std::vector<DEVMODEA> mode(std::max<size_t>(1, (static_cast<size_t>(std::max<LONG>(size, 0)) + sizeof(DEVMODEA) - 1)
                                                      / sizeof(DEVMODEA)));
    const bool haveMode
        = size > 0 && DocumentPropertiesA(nullptr, printer, names.printer.data(), mode.data(), nullptr, DM_OUT_BUFFER) > 0;
    ClosePrinter(printer);
    // Without a filled mode the null pointer selects the driver's own defaults.
    return PrinterDc(CreateDCA(names.driver.c_str(), names.printer.c_str(), names.port.c_str(),
                               haveMode ? mode.data() : nullptr));
}

bool ImagePrint::print(short, MSPoint margin, float scale)
{
    if (!image)
        return false;
    // printImage divides by both sides, so an empty picture must stop here.
    const MSPoint size = image->getBaseSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    printerDc = createPrinterDc();
    if (!printerDc)
        return false;
    HDC dc = printerDc.get();
    const LONG left = GetDeviceCaps(dc, PHYSICALOFFSETX) + std::max<LONG>(margin.x, 0);
    const LONG top = GetDeviceCaps(dc, PHYSICALOFFSETY) + std::max<LONG>(margin.y, 0);
    // The margins are device pixels, taken off on both sides: a 4800 pixel wide page with a margin
    // of 100 leaves 4600. Negative margins count as zero.
    printRect.set(left, top, left + GetDeviceCaps(dc, HORZRES) - 2 * std::max<LONG>(margin.x, 0),
                  top + GetDeviceCaps(dc, VERTRES) - 2 * std::max<LONG>(margin.y, 0));
    // Margins that use up the page are refused before a job is opened.
    if (printRect.x2 - printRect.x1 < 1 || printRect.y2 - printRect.y1 < 1)
        return false;
    if (StartDocA(dc, &docInfo) <= 0)
        return false;
    StartPage(dc);
    printImage(dc, scale);
    const bool paged = EndPage(dc) > 0;
    // EndDoc stands first in the condition so that the job is closed even when EndPage failed.
    return EndDoc(dc) > 0 && paged;
}

void ImagePrint::printImage(HDC dc, float scale) const
{
    GfxFormat chunky;
    chunky.setStdGfxFormat(4);
    chunky.setStruct(kInterleaveChunky, 0, 0, 0);
    // This acts on the image itself, not on a copy, although the method is const.
    image->convertFormat(chunky);
    if (!image->hasPixels())
        return;

    const MSPoint size = image->getBaseSize();
    const int32_t w = size.x;
    const int32_t h = size.y;
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
    const size_t lineBytes = (3 * static_cast<size_t>(w) + 3) / 4 * 4;
    const std::vector<uint8_t> dib = bottomUpDib(*image, w, h, lineBytes);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A positive height declares the lines bottom-up, matching the order bottomUpDib writes.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(dib.size());

    // Fit the width, else the height; then the scale divides both.
    const int64_t areaWidth = printRect.x2 - printRect.x1;
    const int64_t areaHeight = printRect.y2 - printRect.y1;
    // 64-bit values keep the products below from overflowing. For an area of 4600 by 6600 and a
    // picture of 1000 by 2000, the width gives a height of 9200, too much, so the result is 3300
    // by 6600. A scale of 2 makes that 1650 by 3300, and the left offset is (4600 - 1650) / 2 =
    // 1475.
    int64_t targetWidth = areaWidth;
    int64_t targetHeight = areaWidth * h / w;
    if (targetHeight > areaHeight) {
        targetHeight = areaHeight;
        targetWidth = areaHeight * w / h;
    }
    // Zero means no scaling and avoids the division. Values above 1 shrink the picture; values
    // between 0 and 1 enlarge it, possibly past the area, still centred.
    if (scale != 0.0f) {
        targetWidth = std::lround(static_cast<float>(targetWidth) / scale);
        targetHeight = std::lround(static_cast<float>(targetHeight) / scale);
    }
    const int64_t x = printRect.x1 + (areaWidth - targetWidth) / 2;
    const int64_t y = printRect.y1 + (areaHeight - targetHeight) / 2;

    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(targetWidth),
                  static_cast<int>(targetHeight), 0, 0, w, h, dib.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}
