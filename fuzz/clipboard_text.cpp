// Feeds outside bytes to the clipboard reader as another program's CF_TEXT:
// the headless clipboard holds them, the clipboard behaviour lists the
// formats, and the text element reads them in place. The text must be the
// bytes up to the first NUL, never more than the block holds.

#include <mediacore/BehaviourClipboard.h>

#include <platform/OleData.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

BehaviourClipboard& clipboard()
{
    // The simulated foreign owner exists only on the headless back-end.
    static BehaviourClipboard* behaviour = [] {
        setenv("KULISSE_BACKEND", "headless", 1);
        auto* b = new BehaviourClipboard;
        b->addRef();
        return b;
    }();
    return *behaviour;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BehaviourClipboard& behaviour = clipboard();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!platform::takeClipboardAsForeignOwner({{CF_TEXT, bytes}}))
        std::abort();
    PRBasic<ClipboardList> list(behaviour.getClipboard());
    ClipboardElement* element = list ? list->findExternalElement(CF_TEXT) : nullptr;
    if (!element)
        std::abort();
    MString text = element->getText();
    const size_t expected = strnlen(bytes.data(), size);
    if (static_cast<size_t>(text.strLen()) != expected
        || (expected != 0 && std::memcmp(text.getStrPtr(), bytes.data(), expected) != 0))
        std::abort();
    return 0;
}
