/*
 * Collects what is drawn on a printer DC as page bitmaps and turns each document into one PDF,
 * which is either saved under the document's name or sent to CUPS. Calls run startDocument, then
 * startPage and endPage for each page, then endDocument. m_document is set while a document is
 * open and m_page is non-empty while a page is open; these two are the whole state, and a call
 * that does not fit it fails. Drawing reaches m_page through surface.
 */
#include "PrinterDevice.h"

#include "PdfDocument.h"
#include "Printers.h"

#include <platform/TextCodec.h>

#include <atomic>
#include <cstdlib>

namespace platform::detail {

namespace {

constexpr int32_t kDotsPerInch = 300;
// 210 / 25.4 * 300 is 2480.3, rounded to whole pixels; the height is worked out in the same way.
constexpr int32_t kA4Width = 2480;  // 210 mm
constexpr int32_t kA4Height = 3508; // 297 mm
constexpr int32_t kMargin = 50;
constexpr uint32_t kWhite = 0x00FFFFFF;
// 0.24, so the 2480 pixels of the short side become 595.2 points.
constexpr double kPointsPerPixel = 72.0 / kDotsPerInch;

// A file name stem from a document name: characters no file name holds
// become '_'; an empty name becomes "Dokument".
std::string fileStem(const std::string& documentName)
{
    // Cut while the text still has one byte per character, so the conversion at the end cannot
    // meet half a character.
    std::string stem = documentName.substr(0, 120);
    for (char& c : stem) {
        // Where char is signed, a letter such as 0xE4 would be negative and pass for a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    }
    // A leading dot would make the file hidden, so ".x" becomes "Dokument.x".
    if (stem.empty() || stem.front() == '.')
        stem.insert(0, "Dokument");
    return cp1252ToUtf8(stem);
}

std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, as it would depend on the current directory.
    return folder && folder[0] == '/' ? folder : "/tmp";
}

} // namespace

PrinterDevice::PrinterDevice(std::string printer, bool landscape) : m_printer(std::move(printer)), m_landscape(landscape)
{
}

PrinterDevice::~PrinterDevice()
{
    recordPrintCall({"DeleteDC", m_printer});
}

int32_t PrinterDevice::pageWidth() const { return m_landscape ? kA4Height : kA4Width; }
int32_t PrinterDevice::pageHeight() const { return m_landscape ? kA4Width : kA4Height; }

Surface PrinterDevice::surface()
{
    Surface s;
    // Without an open page there are no pixels to point to. The pointer given out below is valid
    // only until endPage.
    if (m_page.empty())
        return s;
    s.bits = reinterpret_cast<uint8_t*>(m_page.data());
    s.width = pageWidth();
    s.height = pageHeight();
    s.stride = pageWidth() * static_cast<int32_t>(sizeof(uint32_t));
    s.kind = PixelKind::Xrgb32;
    return s;
}

int PrinterDevice::caps(int index) const
{
    switch (index) {
    case HORZRES:
        return pageWidth() - 2 * kMargin;
    case VERTRES:
        return pageHeight() - 2 * kMargin;
    case HORZSIZE:
        // Millimetres in whole numbers: 2380 printable pixels * 254 / 3000 gives 201, rounded
        // down.
        return (pageWidth() - 2 * kMargin) * 254 / (kDotsPerInch * 10);
    case VERTSIZE:
        return (pageHeight() - 2 * kMargin) * 254 / (kDotsPerInch * 10);
    case PHYSICALWIDTH:
        return pageWidth();
    case PHYSICALHEIGHT:
        return pageHeight();
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        return kMargin;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDotsPerInch;
    case BITSPIXEL:
        return 24;
    default:
        return 0;
    }
}

void PrinterDevice::stretched(const RECT& target, const RECT& source, int stretchMode)
{
    recordPrintCall({"StretchDIBits", m_printer, target, source, stretchMode});
}

int PrinterDevice::startDocument(const std::string& name)
{
    if (m_document)
        return SP_ERROR;
    // For the PDF printer the temporary file is made in the target folder itself, so keepAs can
    // rename it without crossing file systems.
    const std::string folder = m_printer == kPdfPrinter ? pdfFolder() : temporaryFolder();
    if (folder.empty())
        return SP_ERROR;
    m_document = PdfDocument::create(folder, pageWidth() * kPointsPerPixel, pageHeight() * kPointsPerPixel);
    if (!m_document)
        return SP_ERROR;
    m_documentName = name;
    // Shared by all printer devices, hence atomic. The first job is number 1.
    static std::atomic<int> jobs{0};
    return ++jobs;
}

bool PrinterDevice::startPage()
{
    if (!m_document || !m_page.empty())
        return false;
    m_page.assign(static_cast<size_t>(pageWidth()) * static_cast<size_t>(pageHeight()), kWhite);
    return true;
}

bool PrinterDevice::endPage()
{
    if (!m_document || m_page.empty())
        return false;
    const bool added = m_document->addPage(m_page.data(), pageWidth(), pageHeight(), kPointsPerPixel);
    // An empty m_page is also the mark that no page is open. Shrinking asks for the memory back,
    // about 35 MB a page.
    m_page.clear();
    m_page.shrink_to_fit();
    return added;
}

bool PrinterDevice::endDocument()
{
    if (!m_document)
        return false;
    if (!m_page.empty())
        endPage();
    // Taken out of the member first, so the device can start a new document whatever happens
    // below, and the temporary file goes when this function returns unless it was kept.
    std::unique_ptr<PdfDocument> document = std::move(m_document);
    if (!document->finish())
        return false;
    if (m_printer == kPdfPrinter) {
        if (!document->keepAs(fileStem(m_documentName)))
            return false;
        recordPrintCall({"saved", document->path()});
        return true;
    }
    // The file exists only until this function returns, so sendToCups has to be done with the path
    // by then.
    return sendToCups(m_printer, document->path(), m_documentName);
}

} // namespace platform::detail
