// The registry tests' fixture: each test gets a private folder for the user
// hive (XDG_CONFIG_HOME) and the machine hive (KULISSE_HKLM), and helpers
// that read values the way the application does.
#pragma once

#include <platform/Registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry_test {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, just like an empty one.
inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, std::string_view text)
{
    // Replaces what the file held. The stream is a temporary, so the file is closed at the end of
    // this statement and a reload right after it sees the whole text. The folder must exist.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<BYTE> bytes(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

// Asks for type and size, then reads the data, as the application does.
inline std::optional<std::vector<BYTE>> queryValue(HKEY key, const char* name, DWORD& type)
{
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> data(size);
    DWORD got = size;
    // A second answer of another length counts as a failure. An existing value of zero bytes gives
    // an empty vector, not nullopt, so callers can tell it from a missing one.
    if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS || got != size)
        return std::nullopt;
    return data;
}

// The application's number reader: only a REG_DWORD of exactly four bytes counts.
inline std::optional<DWORD> readStrictDword(HKEY key, const char* name)
{
    DWORD type = 0;
    DWORD size = 0;
    // A REG_DWORD of two bytes and a REG_BINARY of four are both refused.
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_DWORD
        || size != sizeof(DWORD))
        return std::nullopt;
    DWORD value = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Stores the bytes as given; for a REG_SZ the caller adds the terminator.
inline LONG setValue(HKEY key, const char* name, DWORD type, const std::vector<BYTE>& data)
{
    return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Remembers an environment variable on construction and puts it back on destruction. An empty
// optional stands for a variable that wasn't set, which is then unset again instead of being left
// as an empty string.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the fixture passes literals.
    const char* m_name;
    std::optional<std::string> m_value;
};

class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X characters, so it needs a buffer it
        // may change.
        std::string pattern = (fs::temp_directory_path() / "kulisse-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        setenv("KULISSE_HKLM", (m_dir / "hklm").c_str(), 1);
        // Comes after both variables are set, so that the hives are read from the private folder.
        platform::registryReload();
    }

    void TearDown() override
    {
        // Runs while the variables still name the private folder: the ScopedEnvironment members
        // restore them later, when the fixture is destroyed.
        platform::registryReload();
        fs::remove_all(m_dir);
    }

    fs::path userFile() const { return m_dir / "config" / "kulisse" / "hkcu"; }
    fs::path machineFile() const { return m_dir / "hklm"; }

    void installMachineFile(std::string_view text)
    {
        writeFile(machineFile(), text);
        platform::registryReload();
    }

    // The caller closes the key. A failure is recorded but doesn't end the test, and disposition
    // may be null.
    HKEY createUserKey(const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    // Bare names, sorted because a directory listing comes in no fixed order. The user file's
    // folder must exist, or the iterator throws.
    std::vector<fs::path> filesBesideUserFile() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(userFile().parent_path()))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    ScopedEnvironment m_config{"XDG_CONFIG_HOME"};
    ScopedEnvironment m_machine{"KULISSE_HKLM"};
    // The fixture doesn't change HOME itself; saving it lets a test do so.
    ScopedEnvironment m_home{"HOME"};
    fs::path m_dir;

protected:
    const fs::path& dir() const { return m_dir; }
};

} // namespace registry_test
