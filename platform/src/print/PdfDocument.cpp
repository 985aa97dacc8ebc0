/*
 * Builds a PDF through cairo in a temporary file and makes it permanent only on request. create
 * makes the file and its surface, addPage paints one bitmap per call, and finish closes the
 * surface and flushes the file. keepAs has to come after finish, since it moves the file as it
 * stands. m_surface is null once finish has run, which makes later addPage and finish calls return
 * false, and m_kept tells the destructor whether to remove the file.
 */
#include "PdfDocument.h"

#include "../UniqueFd.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform::detail {

namespace {

struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

bool flushToDisk(const std::string& path, int flags)
{
    // A fresh descriptor will do, because fsync acts on the file and not on what was written
    // through this descriptor. The same works for a folder.
    const UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
    return fd && ::fsync(fd.get()) == 0;
}

// Renames without ever replacing: EEXIST when `to` is taken.
bool renameNew(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A taken name returns here with errno still EEXIST, which keepAs reads to go on to the next
    // number.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails on a taken name too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

std::unique_ptr<PdfDocument> PdfDocument::create(const std::string& folder, double width, double height)
{
    std::string path = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + ".kulisse-print-XXXXXX";
    // mkostemp writes the final name into path and creates the file, so the name is taken before
    // cairo opens it.
    const UniqueFd fd(::mkostemp(path.data(), O_CLOEXEC));
    if (!fd)
        return nullptr;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    // cairo reports failure through an error surface, not a null pointer, so the status is what
    // counts.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ::unlink(path.c_str());
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    return std::unique_ptr<PdfDocument>(new PdfDocument(path.substr(0, slash), path, surface));
}

PdfDocument::PdfDocument(std::string folder, std::string path, cairo_surface_t* surface)
    : m_folder(std::move(folder)), m_path(std::move(path)), m_surface(surface)
{
}

PdfDocument::~PdfDocument()
{
    // The surface goes before the file, because destroying an unfinished surface can still write
    // to it.
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (!m_kept)
        ::unlink(m_path.c_str());
}

bool PdfDocument::addPage(uint32_t* pixels, int32_t width, int32_t height, double scale)
{
    if (m_surface == nullptr)
        return false;
    // The image borrows the pixels without copying them, so they must stay valid during the call.
    const std::unique_ptr<cairo_surface_t, CairoDeleter> image(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height,
        static_cast<int>(width * sizeof(uint32_t))));
    const std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(m_surface));
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), image.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_show_page(cr.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::finish()
{
    if (m_surface == nullptr)
        return false;
    cairo_surface_finish(m_surface);
    // Read after finishing, which writes the rest of the file and can fail, and before the surface
    // is destroyed.
    const bool written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return written && flushToDisk(m_path, O_RDONLY);
}

bool PdfDocument::keepAs(const std::string& stem)
{
    for (int n = 1; n < 1000 && !m_kept; ++n) {
        const std::string name = m_folder + "/" + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
        if (renameNew(m_path, name)) {
            m_path = name;
            m_kept = true;
        } else if (errno != EEXIST) {
            // Other errors would not go away with another number, so the search ends.
            return false;
        }
    }
    // The new name is an entry in the folder, so the folder is flushed for the rename to survive a
    // crash.
    return m_kept && flushToDisk(m_folder, O_RDONLY | O_DIRECTORY);
}

} // namespace platform::detail
