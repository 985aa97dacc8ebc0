// A private home folder for a fuzz target: HOME and XDG_CONFIG_HOME point
// into a fresh temporary folder, so drive C: (the home) and the per-user
// registry are the target's own, and the folder goes when the process ends.
#pragma once

#include <platform/Drives.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class FuzzHome {
public:
    FuzzHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kulisse-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_home = pattern;
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        unsetenv("KULISSE_HKLM");
        platform::reloadDrives();
    }
    ~FuzzHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    FuzzHome(const FuzzHome&) = delete;
    FuzzHome& operator=(const FuzzHome&) = delete;

    const std::string& home() const { return m_home; }

private:
    std::string m_home;
};
