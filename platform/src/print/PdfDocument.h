// A PDF being written by cairo into a temporary file: pages are added as
// 32-bit bitmaps, and the finished file is either handed on by path or
// moved, whole, to a free name in its folder. The temporary file is
// removed unless it was kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::detail {

class PdfDocument {
public:
    // A document of pages `width` x `height` points in a new temporary file
    // in `folder`; null when it cannot be made.
    static std::unique_ptr<PdfDocument> create(const std::string& folder, double width, double height);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Paints 0x00RRGGBB pixels (`width` x `height`, scaled by `scale` points
    // per pixel) as the next page.
    bool addPage(uint32_t* pixels, int32_t width, int32_t height, double scale);
    // Ends the PDF and flushes the file to the disk; false on any error.
    bool finish();
    const std::string& path() const { return m_path; }
    // Moves the finished file to "<stem>.pdf" in its folder, or the first free
    // of "<stem> (2).pdf" to "<stem> (999).pdf"; never replaces a file.
    bool keepAs(const std::string& stem);

private:
    PdfDocument(std::string folder, std::string path, cairo_surface_t* surface);

    std::string m_folder;
    std::string m_path;
    cairo_surface_t* m_surface;
    bool m_kept = false;
};

} // namespace platform::detail
