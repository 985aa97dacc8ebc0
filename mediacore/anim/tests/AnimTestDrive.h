// Drive T: on a private folder for the animation tests that read and write
// files by name; the file manager saves into its folder "save". Both go when
// the test ends.
#pragma once

#include <platform/Drives.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <string>
#include <vector>

namespace animtest {

class TestDrive {
public:
    TestDrive()
    {
        tree.folder("save");
        EXPECT_TRUE(platform::addDrive('T', tree.path(), DRIVE_FIXED));
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    ~TestDrive()
    {
        PRBasic<FileManager>::release(globalFileManagement);
        platform::reloadDrives();
    }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    void put(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        tree.file(relative, std::string(bytes.begin(), bytes.end()));
    }

    TempTree tree;
};

} // namespace animtest
