// What a printer DC draws on: one A4 page at a time as a 32-bit bitmap at
// 300 dots per inch, each finished page added to a PDF that cairo writes
// (cairo runs only while a document prints). Used by the thread that owns
// the DC.
#pragma once

#include "../gdi/GdiObjects.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::detail {

class PdfDocument;

class PrinterDevice final : public DeviceTarget {
public:
    PrinterDevice(std::string printer, bool landscape);
    ~PrinterDevice() override;

    Surface surface() override;
    int caps(int index) const override;
    void stretched(const RECT& target, const RECT& source, int stretchMode) override;

    const std::string& printer() const { return m_printer; }
    // SP_ERROR or a job number.
    int startDocument(const std::string& name);
    bool startPage();
    bool endPage();
    bool endDocument();

private:
    int32_t pageWidth() const;
    int32_t pageHeight() const;

    std::string m_printer;
    bool m_landscape;
    std::string m_documentName;
    std::unique_ptr<PdfDocument> m_document;
    std::vector<uint32_t> m_page;  // white 0x00RRGGBB pixels while a page is open
};

} // namespace platform::detail
