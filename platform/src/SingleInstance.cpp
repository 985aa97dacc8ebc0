/*
 * Lets a program detect a running instance through a named mutex or a window search. CreateMutex
 * counts the open handles per name and reports an earlier one through the last error; destroying
 * the NamedMutex takes its count back. The counts live in this process's memory.
 */
#include <platform/Handle.h>
#include <platform/SingleInstance.h>

#include "WindowTable.h"

#include <map>
#include <mutex>
#include <string>
#include <strings.h>

namespace {

// Orders names without regard to case, so App and APP share one map entry.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// How many open handles each mutex name has.
struct MutexNames {
    std::mutex lock;
    std::map<std::string, int, CaseInsensitiveLess> handles;
};

MutexNames& mutexNames()
{
    static MutexNames names;
    return names;
}

class NamedMutex : public platform::KernelObject {
public:
    explicit NamedMutex(std::string name) : m_name(std::move(name)) {}
    ~NamedMutex() override
    {
        // Unnamed mutexes were not counted by CreateMutex, so there is nothing to take back.
        if (m_name.empty())
            return;
        MutexNames& names = mutexNames();
        std::lock_guard guard(names.lock);
        auto found = names.handles.find(m_name);
        if (found != names.handles.end() && --found->second <= 0)
            names.handles.erase(found);
    }

private:
    std::string m_name;
};

} // namespace

HANDLE CreateMutex(void*, BOOL, LPCSTR name)
{
    std::string key = name ? name : "";
    bool existed = false;
    if (!key.empty()) {
        MutexNames& names = mutexNames();
        std::lock_guard guard(names.lock);
        // A new name starts at 0, so the first handle yields false and leaves 1; the second sees 1
        // and yields true.
        existed = names.handles[key]++ > 0;
    }
    // Set on success too, so a caller testing for ERROR_ALREADY_EXISTS doesn't see an older error.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::toHandle(new NamedMutex(std::move(key)));
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    // A search by window name alone finds nothing; a class name is required.
    if (!className || !*className)
        return nullptr;
    return platform::detail::WindowTable::instance().findTopLevel(className, windowName);
}
