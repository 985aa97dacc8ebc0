#include "HiveFile.h"

#include "AtomicFile.h"
#include "FileLock.h"

#include <platform/Diagnostics.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class ReadResult { Read, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& contents)
{
    contents.clear();
    const platform::detail::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadResult::Failed;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || contents.size() + static_cast<size_t>(got) > platform::kRegistryMaxFileSize)
            return ReadResult::Failed;
        if (got == 0)
            return ReadResult::Read;
        contents.append(buffer, static_cast<size_t>(got));
    }
}

void reportSkippedLines(const std::string& path, const platform::RegistryFileReport& report, bool kept)
{
    std::string lines;
    for (const size_t number : report.firstSkippedLines)
        lines += (lines.empty() ? "" : ", ") + std::to_string(number);
    if (report.skippedLines > report.firstSkippedLines.size())
        lines += ", ...";
    platform::printWarning("(Registry) %s: %zu unsound lines skipped (line %s)%s", path.c_str(),
                           report.skippedLines, lines.c_str(),
                           kept ? "; the next change keeps the file as it was in .bak" : "");
}

} // namespace

namespace platform::detail {

RegistryKey HiveFile::load(std::string path, bool writable)
{
    m_path = std::move(path);
    m_dropped.reset();
    // A clean start changes nothing, not even by creating the lock file.
    if (writable && !m_path.empty() && !temporaryFiles(m_path).empty()) {
        const UniqueFd alone = tryLockExclusive(m_path + ".lock");
        if (alone)
            removeTemporaryFiles(m_path);
    }
    std::string contents;
    const ReadResult read = m_path.empty() ? ReadResult::Missing : readFile(m_path, contents);
    m_savable = writable && !m_path.empty() && read != ReadResult::Failed;
    if (read != ReadResult::Read)
        return RegistryKey();

    RegistryFileReport report;
    RegistryKey root = parseRegistryFile(contents, &report);
    if (m_savable && (report.skippedLines != 0 || report.comments != 0))
        m_dropped = std::move(contents);
    if (report.skippedLines != 0)
        reportSkippedLines(m_path, report, m_savable);
    return root;
}

bool HiveFile::save(const RegistryKey& root)
{
    if (!m_savable)
        return false;
    const std::string text = formatRegistryFile(root);
    if (text.size() > kRegistryMaxFileSize || !createParentFolder(m_path))
        return false;
    // Without the lock (a file system that has none) a start elsewhere may
    // remove this save's temporary file; the rename then fails and so does
    // the save, leaving the old file.
    const UniqueFd shared = lockShared(m_path + ".lock");
    if (m_dropped) {
        if (!replaceFileAtomically(m_path + ".bak", *m_dropped, m_path))
            return false;
        m_dropped.reset();
    }
    return replaceFileAtomically(m_path, text, m_path);
}

} // namespace platform::detail
