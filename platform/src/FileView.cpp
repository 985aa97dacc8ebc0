#include <platform/FileView.h>

#include <platform/FileApi.h>

#include "DiskFileDescriptor.h"

#include <sys/mman.h>

namespace platform {

bool FileView::map(HANDLE file, size_t size)
{
    unmap();
    const int fd = detail::descriptorOf(file, GENERIC_READ);
    if (fd < 0 || size == 0)
        return false;
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    m_data = static_cast<const uint8_t*>(mapped);
    m_size = size;
    return true;
}

void FileView::unmap()
{
    if (m_data)
        munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace platform
