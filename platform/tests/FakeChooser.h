// A fixture that puts fake external choosers first on PATH, for the tests
// of the dialogs that run `zenity` or `kdialog`.
#pragma once

#include <platform/FileDialog.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

inline std::string home() { return std::getenv("HOME"); }

// Puts fake choosers first on PATH: each records its arguments in a file
// and prints FAKE_ANSWER, exiting with FAKE_EXIT.
class ExternalChooser : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = std::getenv("PATH");
        m_bin = home() + "/fakebin";
        m_args = home() + "/chooser-args";
        std::filesystem::create_directories(m_bin);
        std::filesystem::create_directories(home() + "/Spiele");
        setenv("PATH", (m_bin + ":" + m_savedPath).c_str(), 1);
        setenv("FAKE_ARGS", m_args.c_str(), 1);
        setenv("FAKE_EXIT", "0", 1);
        platform::useExternalFileChooser(true);
    }
    void TearDown() override
    {
        platform::useExternalFileChooser(false);
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_bin, ignored);
        std::filesystem::remove(m_args, ignored);
    }

    void installFake(const std::string& name)
    {
        const std::string path = m_bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\036' \"$a\"; done > \"$FAKE_ARGS\"\n"
                               "printf '%s\\n' \"$FAKE_ANSWER\"\n"
                               "exit \"$FAKE_EXIT\"\n";
        ::chmod(path.c_str(), 0755);
    }

    // The arguments the fake received, its own name first.
    std::vector<std::string> recordedArguments() const
    {
        std::ifstream in(m_args, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> args;
        std::string arg;
        for (const char c : all.str()) {
            if (c == '\036') {
                args.push_back(arg);
                arg.clear();
            } else {
                arg += c;
            }
        }
        return args;
    }

    std::string m_savedPath;
    std::string m_bin;
    std::string m_args;
};

