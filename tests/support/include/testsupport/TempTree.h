// A private folder below the test's home (which is drive C:), with helpers
// to build a tree of files and folders in it and to name them the Windows way.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

class TempTree {
public:
    TempTree()
    {
        std::string pattern = std::string(std::getenv("HOME")) + "/tree-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_root = pattern;
    }
    ~TempTree()
    {
        std::error_code ignored;
        // Read-only folders made by a test must become writable to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(m_root, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (!it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The Linux path of `relative` ('/' separated) inside the tree.
    std::string path(std::string_view relative = {}) const
    {
        return relative.empty() ? m_root.string() : (m_root / relative).string();
    }
    // The tree's Windows path on C: followed by `relative` ('\' separated).
    std::string windows(std::string_view relative = {}) const
    {
        std::string result = "C:\\" + m_root.filename().string();
        if (!relative.empty())
            result += "\\" + std::string(relative);
        return result;
    }

    void folder(std::string_view relative) const { std::filesystem::create_directories(m_root / relative); }
    void file(std::string_view relative, std::string_view content = {}) const
    {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << content;
    }
    std::string read(std::string_view relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void readOnly(std::string_view relative) const
    {
        std::filesystem::permissions(m_root / relative,
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
    bool exists(std::string_view relative) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(m_root / relative, ignored));
    }

private:
    std::filesystem::path m_root;
};
