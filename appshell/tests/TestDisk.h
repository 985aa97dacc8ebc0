// A private folder below the test's home (drive C: in tests) and a file
// manager in globalFileManagement while the fixture lives.
#pragma once

#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

class TestDisk : public ::testing::Test {
protected:
    TestDisk()
    {
        std::string pattern = std::string(std::getenv("HOME")) + "/appshell-XXXXXX";
        if (mkdtemp(pattern.data()))
            root = pattern;
        globalFileManagement = new FileManager((windows("save") + "\\").c_str(), "C:\\", "C:\\Prog\\", nullptr);
        folder("save");
    }
    ~TestDisk() override
    {
        globalFileManagement = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The Windows path of the folder on C:, then `relative` ('\' separated).
    std::string windows(std::string_view relative = {}) const
    {
        std::string result = "C:\\" + root.filename().string();
        if (!relative.empty())
            result += "\\" + std::string(relative);
        return result;
    }
    std::filesystem::path path(std::string_view relative) const { return root / relative; }
    void folder(std::string_view relative) const { std::filesystem::create_directories(root / relative); }
    void file(std::string_view relative, std::string_view content) const
    {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }
    bool exists(std::string_view relative) const { return std::filesystem::exists(root / relative); }
    std::string read(std::string_view relative) const
    {
        std::ifstream in(root / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root;
};
