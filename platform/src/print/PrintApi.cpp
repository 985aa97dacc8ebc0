// The spooler calls, printer DCs and the profile's default printer.

#include "PrinterDevice.h"
#include "Printers.h"

#include <platform/MessageBox.h>
#include <platform/Printing.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>

namespace {

using namespace platform::detail;

constexpr int32_t kDotsPerInch = 300;

// Open printer handles: numbers, never addresses.
struct PrinterHandles {
    // Guards both open and next.
    std::mutex lock;
    std::map<uintptr_t, std::string> open;
    // Only counts up, so the number of a closed handle is not handed out again and a stale handle
    // finds nothing.
    uintptr_t next = 0x5000;
};

PrinterHandles& printerHandles()
{
    static PrinterHandles handles;
    return handles;
}

bool printerOf(HANDLE printer, std::string& name)
{
    // The name is copied out under the lock, so the caller's string stays valid if another thread
    // closes the handle. name is left untouched when the handle is unknown.
    PrinterHandles& h = printerHandles();
    const std::lock_guard guard(h.lock);
    const auto found = h.open.find(reinterpret_cast<uintptr_t>(printer));
    if (found == h.open.end())
        return false;
    name = found->second;
    return true;
}

PrinterDevice* printerDevice(HDC hdc, DeviceContext** dcOut = nullptr)
{
    DeviceContext* dc = findDc(hdc);
    if (dcOut)
        *dcOut = dc;
    // Null for an unknown DC and also for a DC whose device is not a printer, so the page calls
    // can test one pointer for both.
    return dc ? dynamic_cast<PrinterDevice*>(dc->device.get()) : nullptr;
}

// Null becomes an empty string, since constructing a std::string from a null pointer is undefined.
std::string textOf(LPCSTR text) { return text ? text : ""; }

} // namespace

BOOL OpenPrinterA(LPSTR name, HANDLE* printer, void* defaults)
{
    const std::string printerName = textOf(name);
    // Recorded before the checks, so refused calls are recorded too.
    recordPrintCall({"OpenPrinterA", printerName});
    if (printer == nullptr || defaults != nullptr || !isPrinter(printerName))
        return FALSE;
    PrinterHandles& h = printerHandles();
    const std::lock_guard guard(h.lock);
    const uintptr_t handle = h.next++;
    h.open.emplace(handle, printerName);
    *printer = reinterpret_cast<HANDLE>(handle);
    return TRUE;
}

LONG DocumentPropertiesA(HWND, HANDLE printer, LPSTR, DEVMODEA* out, const DEVMODEA* in, DWORD mode)
{
    std::string name;
    recordPrintCall({"DocumentPropertiesA", printerOf(printer, name) ? name : ""});
    // name starts empty and is filled only for an open handle, so empty stands for an unknown one.
    if (name.empty())
        return -1;
    // Mode 0 asks for the buffer size and is answered before out is tested, so out may be null
    // here.
    if (mode == 0)
        return sizeof(DEVMODEA);
    if ((mode & DM_OUT_BUFFER) == 0 || out == nullptr)
        return -1;
    DEVMODEA settings{};
    // At most CCHDEVICENAME - 1 characters are copied into a zeroed structure, so a long name is
    // cut but still terminated.
    std::strncpy(reinterpret_cast<char*>(settings.dmDeviceName), name.c_str(), CCHDEVICENAME - 1);
    settings.dmSize = sizeof settings;
    settings.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    settings.dmOrientation = DMORIENT_PORTRAIT;
    settings.dmPaperSize = DMPAPER_A4;
    settings.dmPrintQuality = kDotsPerInch;
    // Orientation is the only setting taken from the caller; paper and resolution stay as set
    // above. Since in is read before out is written, both may point to the same structure.
    if ((mode & DM_IN_BUFFER) != 0 && in != nullptr && (in->dmFields & DM_ORIENTATION) != 0
        && in->dmOrientation == DMORIENT_LANDSCAPE)
        settings.dmOrientation = DMORIENT_LANDSCAPE;
    *out = settings;
    return IDOK;
}

BOOL ClosePrinter(HANDLE printer)
{
    std::string name;
    // printerOf takes the same lock, which is not recursive, so it has to return before the guard
    // below is made.
    recordPrintCall({"ClosePrinter", printerOf(printer, name) ? name : ""});
    PrinterHandles& h = printerHandles();
    const std::lock_guard guard(h.lock);
    return h.open.erase(reinterpret_cast<uintptr_t>(printer)) == 1 ? TRUE : FALSE;
}

HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR, const DEVMODEA* mode)
{
    const std::string name = textOf(device);
    recordPrintCall({"CreateDCA", name});
    if (!isPrinter(name))
        return nullptr;
    // dmOrientation counts only if its bit in dmFields is set; otherwise the page is portrait.
    const bool landscape = mode != nullptr && (mode->dmFields & DM_ORIENTATION) != 0
                           && mode->dmOrientation == DMORIENT_LANDSCAPE;
    auto dc = std::make_unique<DeviceContext>();
    // The DC owns its device and the table owns the DC, so the printer device lives as long as the
    // DC does.
    dc->device = std::make_unique<PrinterDevice>(name, landscape);
    return static_cast<HDC>(GdiTable::instance().add(std::move(dc)));
}

int StartDocA(HDC hdc, const DOCINFOA* info)
{
    PrinterDevice* printer = printerDevice(hdc);
    const std::string name = info ? textOf(info->lpszDocName) : "";
    recordPrintCall({"StartDocA", name});
    // Printing to a named output file is refused, as is a structure of another size.
    if (printer == nullptr || info == nullptr || info->cbSize != static_cast<int>(sizeof(DOCINFOA))
        || info->lpszOutput != nullptr)
        return SP_ERROR;
    return printer->startDocument(name);
}

int StartPage(HDC hdc)
{
    recordPrintCall({"StartPage", ""});
    PrinterDevice* printer = printerDevice(hdc);
    return printer && printer->startPage() ? 1 : SP_ERROR;
}

int EndPage(HDC hdc)
{
    recordPrintCall({"EndPage", ""});
    PrinterDevice* printer = printerDevice(hdc);
    return printer && printer->endPage() ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    recordPrintCall({"EndDoc", ""});
    PrinterDevice* printer = printerDevice(hdc);
    return printer && printer->endDocument() ? 1 : SP_ERROR;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size)
{
    std::string answer = textOf(defaultValue);
    // The only entry answered with a real value, matched without regard to case. Any other section
    // or key gives the caller's default.
    if (section && key && strcasecmp(section, "windows") == 0 && strcasecmp(key, "device") == 0) {
        const std::string destination = defaultDestination();
        // The value has the usual form of device, driver and port, separated by commas. The PDF
        // printer stands in when there is no default destination.
        answer = destination.empty() ? std::string(platform::kPdfPrinter) + ",kulisse,FILE"
                                     : destination + ",kulisse,CUPS";
    }
    if (out == nullptr || size == 0)
        return 0;
    // One byte is kept for the terminator, which the result does not count: a size of 8 and an
    // answer of 20 characters copy 7 and return 7.
    const size_t length = std::min<size_t>(answer.size(), size - 1);
    std::memcpy(out, answer.data(), length);
    out[length] = '\0';
    return static_cast<DWORD>(length);
}
