// Test drives standing in for media: a folder of the test's home made a
// drive of the platform's drive table, with or without a "cd.key". The drive
// table is reloaded when the fixture ends, so each test starts from C: alone.
#pragma once

#include <testsupport/TempTree.h>

#include <platform/Drives.h>

#include <string>
#include <string_view>

class MediumDrives {
public:
    MediumDrives() { platform::reloadDrives(); }
    ~MediumDrives() { platform::reloadDrives(); }
    MediumDrives(MediumDrives const&) = delete;
    MediumDrives& operator=(MediumDrives const&) = delete;

    // Makes `letter` a drive of `type` over the folder `name` of the tree,
    // holding `keyFile` as its "cd.key" unless that is null.
    void add(char letter, std::string_view name, UINT type, char const* keyFile)
    {
        tree.folder(name);
        if (keyFile)
            tree.file(std::string(name) + "/cd.key", keyFile);
        platform::addDrive(letter, tree.path(name), type);
    }

    static std::string root(char letter) { return std::string(1, letter) + ":\\"; }

    TempTree tree;
};
