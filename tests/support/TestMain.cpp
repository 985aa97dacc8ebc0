// Runs the tests of one program in a private temporary home.
//
// CTest starts one process per test, so every test sees its own HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR: no test touches the real home folder
// or another test's registry, and the headless back-end is forced. A child
// started by a crash sweep (testsupport/CrashSweep.h) keeps its parent's home,
// so the parent can look at what the child left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>

namespace {

std::string makePrivateHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kulisse-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    const std::filesystem::path home(pattern);
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "run");
    chmod((home / "run").c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    setenv("KULISSE_BACKEND", "headless", 1);
    unsetenv("KULISSE_HKLM");
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("KULISSE_CRASH_CHILD") != nullptr) {
        testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    const std::string home = makePrivateHome();
    if (home.empty())
        return 2;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
