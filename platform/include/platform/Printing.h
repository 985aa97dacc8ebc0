// Printers: the spooler calls, printer DCs and the default printer of the
// profile. A printer DC is a DC of platform/Gdi.h whose pages the mini-GDI
// draws into bitmaps at the device resolution; cairo writes each document
// as a PDF, which goes to a CUPS destination (cupsPrintFile) or, for the
// PDF printer, into a folder.
//
// Printers are named "PDF" (the PDF printer, always there) and by their
// CUPS destination. Every page is A4 at 300 dots per inch (2480 x 3508
// pixels, turned for landscape); the printable area leaves 50 pixels on
// each side. The PDF printer saves "<document name>.pdf" (characters a
// file name cannot hold become '_'; " (2)", " (3)" and so on keep earlier
// files) in the folder named by the REG_SZ value "PdfFolder" of HKCU
// Software\kulisse\Printing, a Windows path, by default "C:\" (the home);
// the file appears whole or not at all.
//
// With the headless back-end no printer is ever contacted: the CUPS
// destinations are the ones a test sets, a document printed to one is
// recorded and dropped, and every printer call is recorded.
#pragma once

#include <platform/Gdi.h>

#include <string>
#include <vector>

constexpr int CCHDEVICENAME = 32;
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_A4 = 9;

struct _devicemodeA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPrintQuality;  // dots per inch
};
using DEVMODEA = _devicemodeA;
using DEVMODE = DEVMODEA;

// DocumentPropertiesA modes.
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_BUFFER = 8;

// `name` must be a printer; `defaults` must be null.
BOOL OpenPrinterA(LPSTR name, HANDLE* printer, void* defaults);
// With mode 0 answers the size of the printer's DEVMODE; with DM_OUT_BUFFER
// fills `out` with its settings (taking the orientation of `in` with
// DM_IN_BUFFER) and answers IDOK. Negative on failure.
LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, DEVMODEA* out, const DEVMODEA* in, DWORD mode);
BOOL ClosePrinter(HANDLE printer);

// A printer DC for the printer `device` (the driver and port are not
// needed); the DEVMODE may turn the page to landscape. Null for an unknown
// printer.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);

struct _DOCINFOA {
    int cbSize;  // sizeof(DOCINFOA)
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;  // not supported: must be null
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using DOCINFOA = _DOCINFOA;
using DOCINFO = DOCINFOA;

constexpr int SP_ERROR = -1;
// A job number above 0, or SP_ERROR (also for a document already begun or
// a PDF folder that cannot be written).
int StartDocA(HDC dc, const DOCINFOA* info);
// The page starts white; drawing on a printer DC outside a page does nothing.
int StartPage(HDC dc);
int EndPage(HDC dc);
// Writes the document and hands it on: above 0 when it was delivered.
int EndDoc(HDC dc);

// GetProfileStringA("windows", "device", …) answers the default printer as
// "<destination>,kulisse,CUPS" for the default CUPS destination, else
// "PDF,kulisse,FILE". Every other key answers the default. The answer is
// cut to size - 1 bytes; answers its length.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size);

namespace platform {

// The name of the PDF printer.
constexpr const char* kPdfPrinter = "PDF";

// Every printer, the PDF printer last.
std::vector<std::string> printerNames();

// One printer call as the headless back-end recorded it: the call's name,
// its printer, document or file name, and for StretchDIBits the target and
// source rectangles (right and bottom are x + width, y + height) and the
// stretch mode.
struct PrintCall {
    std::string call;
    std::string text;
    RECT target{};
    RECT source{};
    int stretchMode = 0;
};
std::vector<PrintCall> recordedPrintCalls();
void clearRecordedPrintCalls();

// The headless back-end's CUPS destinations and its default one (empty: none).
void setHeadlessPrinters(std::vector<std::string> destinations, std::string defaultDestination);

} // namespace platform
