#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <atomic>

namespace {

std::atomic<MStringFileOpener::Function> opener{nullptr};

} // namespace

void MStringFileOpener::set(Function function) { opener.store(function, std::memory_order_release); }

bool MString::readFile(MCString const& path)
{
    const MStringFileOpener::Function open = opener.load(std::memory_order_acquire);
    if (!open)
        return false;
    PRBasic<IFile> file(open(path));
    return readFromFile(file);
}
