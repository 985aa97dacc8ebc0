#include "Printers.h"

#include "../WindowBackend.h"

#include <platform/Registry.h>
#include <platform/TextCodec.h>
#include <platform/WinPath.h>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <strings.h>

namespace platform::detail {

namespace {

constexpr const char* kPrintingKey = "Software\\kulisse\\Printing";
constexpr const char* kPdfFolderValue = "PdfFolder";
constexpr const char* kDefaultPdfFolder = "C:\\";

struct HeadlessPrinters {
    std::mutex lock;
    std::vector<std::string> destinations;
    std::string defaultDestination;
    std::vector<PrintCall> calls;
};

HeadlessPrinters& headless()
{
    static HeadlessPrinters printers;
    return printers;
}

struct CupsDests {
    int count = 0;
    cups_dest_t* dests = nullptr;
    CupsDests() { count = cupsGetDests(&dests); }
    ~CupsDests() { cupsFreeDests(count, dests); }
    CupsDests(const CupsDests&) = delete;
    CupsDests& operator=(const CupsDests&) = delete;
};

// A destination name the profile string can carry: no ',' and Windows-1252.
bool usableName(const std::string& name)
{
    return !name.empty() && name.find(',') == std::string::npos && name != kPdfPrinter;
}

} // namespace

bool printingHeadless()
{
    return std::string_view(windowBackend().name()) != "sdl";
}

std::vector<std::string> cupsDestinations()
{
    if (printingHeadless()) {
        HeadlessPrinters& h = headless();
        const std::lock_guard guard(h.lock);
        return h.destinations;
    }
    std::vector<std::string> names;
    const CupsDests cups;
    for (int i = 0; i < cups.count; ++i) {
        const std::string name = utf8ToCp1252(cups.dests[i].name);
        if (cups.dests[i].instance == nullptr && usableName(name))
            names.push_back(name);
    }
    return names;
}

std::string defaultDestination()
{
    if (printingHeadless()) {
        HeadlessPrinters& h = headless();
        const std::lock_guard guard(h.lock);
        return h.defaultDestination;
    }
    const CupsDests cups;
    for (int i = 0; i < cups.count; ++i) {
        const std::string name = utf8ToCp1252(cups.dests[i].name);
        if (cups.dests[i].is_default && cups.dests[i].instance == nullptr && usableName(name))
            return name;
    }
    return {};
}

bool isPrinter(const std::string& name)
{
    if (name == kPdfPrinter)
        return true;
    const std::vector<std::string> names = cupsDestinations();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void recordPrintCall(PrintCall call)
{
    if (!printingHeadless())
        return;
    HeadlessPrinters& h = headless();
    const std::lock_guard guard(h.lock);
    h.calls.push_back(std::move(call));
}

bool sendToCups(const std::string& destination, const std::string& file, const std::string& title)
{
    if (printingHeadless()) {
        recordPrintCall({"cupsPrintFile", destination});
        return true;
    }
    return cupsPrintFile(cp1252ToUtf8(destination).c_str(), file.c_str(), cp1252ToUtf8(title).c_str(), 0, nullptr) > 0;
}

std::string pdfFolder()
{
    std::string windows = kDefaultPdfFolder;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kPrintingKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueEx(key, kPdfFolderValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ
            && size > 1) {
            std::string value(size, '\0');
            if (RegQueryValueEx(key, kPdfFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size)
                    == ERROR_SUCCESS
                && strnlen(value.c_str(), value.size()) > 0)
                windows.assign(value.c_str(), strnlen(value.c_str(), value.size()));
        }
        RegCloseKey(key);
    }
    std::string folder;
    if (!linuxPath(windows.c_str(), folder))
        return {};
    return folder;
}

} // namespace platform::detail

namespace platform {

std::vector<std::string> printerNames()
{
    std::vector<std::string> names = detail::cupsDestinations();
    names.emplace_back(kPdfPrinter);
    return names;
}

std::vector<PrintCall> recordedPrintCalls()
{
    detail::HeadlessPrinters& h = detail::headless();
    const std::lock_guard guard(h.lock);
    return h.calls;
}

void clearRecordedPrintCalls()
{
    detail::HeadlessPrinters& h = detail::headless();
    const std::lock_guard guard(h.lock);
    h.calls.clear();
}

void setHeadlessPrinters(std::vector<std::string> destinations, std::string defaultDestination)
{
    detail::HeadlessPrinters& h = detail::headless();
    const std::lock_guard guard(h.lock);
    h.destinations = std::move(destinations);
    h.defaultDestination = std::move(defaultDestination);
}

} // namespace platform
