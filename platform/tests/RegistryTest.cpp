/*
 * Checks the registry functions against a user hive that can be written and a machine hive that
 * cannot, both kept as text files. A typical test makes a key with createUserKey, changes it
 * through setValue, calls platform::registryReload and reads again, so that the second answer has
 * to come from the file and not from memory. Some tests also read the hive file itself, because
 * its spelling and the files beside it matter too. Environment variables and process limits reach
 * beyond one call, so the order of changing, reloading and restoring them counts.
 */
#include "RegistryFixture.h"

#include <platform/TextCodec.h>

#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace registry_test;

// The stored bytes and type must come back whatever their number, while the strict read refuses
// lengths 0, 2, 3 and 8 instead of padding or cutting them.
TEST_F(Registry, DwordStoredWithAnotherSizeKeepsTypeAndSizeAndIsNoFourByteNumber)
{
    HKEY key = createUserKey("Software\\Firma\\Spiel");
    ASSERT_EQ(setValue(key, "Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}), ERROR_SUCCESS);
    const std::vector<std::vector<BYTE>> odd = {{}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (size_t i = 0; i < odd.size(); ++i)
        ASSERT_EQ(setValue(key, ("Odd" + std::to_string(i)).c_str(), REG_DWORD, odd[i]), ERROR_SUCCESS);

    // The first round reads what memory holds, the second what the file gave back. The key is
    // opened anew by name, so the second round also depends on its path having been saved.
    for (const bool reloaded : {false, true}) {
        if (reloaded) {
            RegCloseKey(key);
            platform::registryReload();
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma\\Spiel", 0, KEY_READ, &key), ERROR_SUCCESS);
        }
        EXPECT_EQ(readStrictDword(key, "Number"), std::optional<DWORD>(0x12345678)) << reloaded;
        for (size_t i = 0; i < odd.size(); ++i) {
            const std::string name = "Odd" + std::to_string(i);
            DWORD type = REG_NONE;
            EXPECT_EQ(queryValue(key, name.c_str(), type), odd[i]) << name << " reloaded " << reloaded;
            EXPECT_EQ(type, REG_DWORD);
            EXPECT_EQ(readStrictDword(key, name.c_str()), std::nullopt) << name << " reloaded " << reloaded;
        }
    }
    RegCloseKey(key);
}

TEST_F(Registry, SizeQueryThenDataAndTooSmallBuffers)
{
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Case kCases[] = {
        {"Text", REG_SZ, bytes(std::string_view("Spielst\xE4nde", 12))}, // with its NUL
        {"Number", REG_DWORD, {1, 0, 0, 0}},
        {"Blob", REG_BINARY, {0xFF, 0x00, 0x7F}},
        {"", REG_SZ, {0}}, // the default value
    };
    HKEY key = createUserKey("Software\\Firma");
    for (const Case& c : kCases)
        ASSERT_EQ(setValue(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;

    for (const Case& c : kCases) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(size, c.data.size()) << c.name;

        // The vector has the full size of the data; the size passed in is one less. For the
        // one-byte default value that means size 0 with a pointer that is not null, so the call
        // still asks for data and is no size query.
        std::vector<BYTE> small(c.data.size() - 1 + 1, 0xAA);
        DWORD smallSize = static_cast<DWORD>(c.data.size() - 1);
        EXPECT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, small.data(), &smallSize), ERROR_MORE_DATA) << c.name;
        EXPECT_EQ(smallSize, c.data.size()) << c.name;
        EXPECT_EQ(small, std::vector<BYTE>(small.size(), 0xAA)) << "buffer left untouched: " << c.name;

        // With room to spare the size comes back as the bytes written: the number is offered 12
        // and reports 4.
        std::vector<BYTE> big(c.data.size() + 8, 0xAA);
        DWORD bigSize = static_cast<DWORD>(big.size());
        ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, nullptr, big.data(), &bigSize), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(bigSize, c.data.size()) << c.name;
        EXPECT_EQ(std::vector<BYTE>(big.begin(), big.begin() + bigSize), c.data) << c.name;
    }
    DWORD size = 4;
    BYTE buffer[4];
    EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS); // nullptr: default
    EXPECT_EQ(size, 1u);
    RegCloseKey(key);
}

// Lookup ignores case for the accented letters of Windows-1252 too, where 0xE4 pairs with 0xC4 and
// 0x9A with 0x8A. Keys and values follow the same rule.
TEST_F(Registry, KeyAndValueNamesCompareWithoutRegardToWindows1252Case)
{
    HKEY created = createUserKey("Software\\Firma\\Spielst\xE4nde");
    // The literal is split because a hexadecimal escape swallows the hex digits that follow it,
    // and the c of "chluss" is one.
    ASSERT_EQ(setValue(created, "\x8A" "chluss", REG_SZ, {'1', 0}), ERROR_SUCCESS);
    RegCloseKey(created);

    struct Case {
        const char* key;
        const char* value;
        LONG keyResult;
        LONG valueResult;
    };
    // One trailing backslash is accepted, but an empty part at the start or in the middle makes
    // the name invalid, which is a different answer from a well-formed name that is not there. A
    // letter without its accent is another letter, so "Spielstande" and "schluss" find nothing.
    constexpr Case kCases[] = {
        {"SOFTWARE\\FIRMA\\SPIELST\xC4NDE", "\x9A" "CHLUSS", ERROR_SUCCESS, ERROR_SUCCESS},
        {"software\\firma\\spielst\xE4nde\\", "\x8A" "chluss", ERROR_SUCCESS, ERROR_SUCCESS},
        {"Software\\Firma\\Spielstande", nullptr, ERROR_FILE_NOT_FOUND, 0},
        {"Software\\Firma\\Spielst\xE4nde", "schluss", ERROR_SUCCESS, ERROR_FILE_NOT_FOUND},
        {"Software\\\\Firma", nullptr, ERROR_INVALID_NAME, 0},
        {"\\Software", nullptr, ERROR_INVALID_NAME, 0},
    };
    for (const Case& c : kCases) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, c.key, 0, KEY_READ, &key), c.keyResult) << c.key;
        if (c.keyResult != ERROR_SUCCESS) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueEx(key, c.value, nullptr, nullptr, nullptr, &size), c.valueResult) << c.key;
        RegCloseKey(key);
    }

    DWORD disposition = 0;
    RegCloseKey(createUserKey("SOFTWARE\\firma\\SPIELST\xC4NDE", &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(createUserKey("Software\\Firma\\Spielst\xE4nde\\Neu", &disposition));
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The file keeps the spelling of the creation, in UTF-8.
    EXPECT_NE(readFile(userFile()).find("[Software\\Firma\\Spielst\xC3\xA4nde\\Neu]"), std::string::npos);
}

TEST_F(Registry, MachineHiveIsReadFromKulisseHklmAndStaysReadOnly)
{
    // Inside quotes a backslash is doubled, dword digits are hexadecimal (2a is 42) and hex: lists
    // single bytes. The NUL of the text is not spelled out; the reader adds it.
    const std::string text = "; written by the installer\r\n"
                             "[Software\\Firma\\Spiel\\1.0]\r\n"
                             "\"InstallPath\"=\"C:\\\\Spiele\\\\Spiel\"\r\n"
                             "\"Level\"=dword:0000002a\r\n"
                             "\"Key\"=hex:de,ad\r\n";
    installMachineFile(text);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\firma\\spiel\\1.0", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(queryValue(key, "InstallPath", type), bytes(std::string_view("C:\\Spiele\\Spiel", 16)));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(readStrictDword(key, "Level"), std::optional<DWORD>(42));
    EXPECT_EQ(queryValue(key, "Key", type), (std::vector<BYTE>{0xDE, 0xAD}));
    EXPECT_EQ(type, REG_BINARY);
    RegCloseKey(key);

    // Write access is refused whatever rights the key was opened with.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Firma\\Spiel\\1.0", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(setValue(key, "Level", REG_DWORD, {1, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(key, "Level"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyEx(key, "Neu", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    // Even a create that names an existing key is refused in this hive. In the user hive such a
    // request opens the key.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Firma\\Spiel\\1.0", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "Top", REG_SZ, {0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readStrictDword(key, "Level"), std::optional<DWORD>(42));
    RegCloseKey(key);

    // Compared byte for byte, so a rewrite that merely changed the line ends or dropped the
    // comment would fail too.
    EXPECT_EQ(readFile(machineFile()), text);
    EXPECT_FALSE(fs::exists(userFile()));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, MissingMachineFileGivesAnEmptyHiveWithSoftware)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Firma", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, EveryChangeIsSavedAtOnceAndReadBackExactly)
{
    // Bytes 1 to 255 serve as text and further down as a value name. Zero is left out because
    // names are passed through c_str() and would end there; the binary value covers it.
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    std::vector<BYTE> everyByteText = bytes(everyByte);
    everyByteText.push_back(0);
    std::vector<BYTE> binary(256);
    for (int b = 0; b < 256; ++b)
        binary[b] = static_cast<BYTE>(b);

    struct Case {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Text with no NUL, with an inner NUL or with no bytes must come back as stored, with no NUL
    // added or cut. The bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252, yet they
    // have to pass through a UTF-8 file unchanged.
    const std::vector<Case> kCases = {
        {"Text", REG_SZ, everyByteText},
        {"Empty text", REG_SZ, {0}},
        {"Text without NUL", REG_SZ, bytes("abc")},
        {"Text with inner NUL", REG_SZ, bytes(std::string_view("a\0b\0", 4))},
        {"Zero-length text", REG_SZ, {}},
        {"Number", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Short number", REG_DWORD, {7, 0, 0}},
        {"Binary", REG_BINARY, binary},
        {"Empty binary", REG_BINARY, {}},
        {"Other type", 7, bytes(std::string_view("a\0b\0\0", 5))},
        {"Name \"quoted\" \\ with \x81\x8D\x8F\x90\x9D\n\t and \xE4", REG_BINARY, {1}},
        {everyByte, REG_DWORD, {1, 2, 3, 4}},
    };
    // The file puts key paths in square brackets, so a path that holds brackets and ends in one
    // tests where the reader lets it end. The bytes C4 81 would also be a valid UTF-8 pair, but
    // here they are two separate characters.
    const char* const kKey = "Software\\Firma \xC4\x81\x9D [1]\\Spiel ]";
    HKEY key = createUserKey(kKey);
    // One handle is used across these reloads, so an open key must stay usable when the hive is
    // read anew.
    for (const Case& c : kCases) {
        ASSERT_EQ(setValue(key, c.name.c_str(), c.type, c.data), ERROR_SUCCESS) << c.name;
        // Saved at once: a fresh read of the file already holds the value.
        platform::registryReload();
        DWORD type = REG_NONE;
        EXPECT_EQ(queryValue(key, c.name.c_str(), type), c.data) << c.name;
    }
    RegCloseKey(key);

    platform::registryReload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const Case& c : kCases) {
        DWORD type = REG_NONE;
        EXPECT_EQ(queryValue(key, c.name.c_str(), type), c.data) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    RegCloseKey(key);

    const std::string file = readFile(userFile());
    EXPECT_TRUE(platform::isValidUtf8(file));
    EXPECT_NE(file.find("\"Text\"=\"\\x01\\x02"), std::string::npos);
    // The dword form has no room for a length of three, so the type number goes into hex(4) and
    // the bytes follow as they are.
    EXPECT_NE(file.find("\"Short number\"=hex(4):07,00,00\n"), std::string::npos);
    EXPECT_NE(file.find("\"Number\"=dword:ffffffff\n"), std::string::npos);
    EXPECT_EQ(filesBesideUserFile(), (std::vector<fs::path>{"hkcu", "hkcu.lock"}));
}

TEST_F(Registry, DeletedValueIsGoneAfterReload)
{
    HKEY key = createUserKey("Software\\Firma");
    ASSERT_EQ(setValue(key, "A", REG_SZ, {'x', 0}), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, "B", REG_SZ, {'y', 0}), ERROR_SUCCESS);
    // The value was stored as "A", so the delete has to ignore case as well; the repeat finds
    // nothing left.
    EXPECT_EQ(RegDeleteValue(key, "a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "a"), ERROR_FILE_NOT_FOUND);
    platform::registryReload();
    DWORD type = 0;
    EXPECT_EQ(queryValue(key, "A", type), std::nullopt);
    EXPECT_EQ(queryValue(key, "B", type), bytes(std::string_view("y", 2)));
    RegCloseKey(key);
}

// A failed save must leave file and memory agreeing on the old state. Two changes are made to
// fail, and one of them is repeated at the end to show that later saves still work.
TEST_F(Registry, FailedSaveLeavesTheOldFileTheOldValuesAndNoTemporaryFile)
{
    HKEY key = createUserKey("Software\\Firma");
    ASSERT_EQ(setValue(key, "Kept", REG_SZ, bytes(std::string_view("old", 4))), ERROR_SUCCESS);
    const std::string before = readFile(userFile());

    // A file size limit makes the write of the temporary file fail half-way,
    // as a full disk would; it works for root too.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit raises SIGXFSZ, which ends the process by default; while it is ignored,
    // the write returns an error instead.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Lowering just the soft limit lets it be raised again without privileges. The 64 spare bytes
    // are too few for either change: 4096 bytes in hex need over 8000 characters, and the last
    // part of the new key's path alone has 66.
    limited.rlim_cur = before.size() + 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::vector<BYTE> big(4096, 0x55);
    // Both results are kept and checked once limit and handler are restored, because a failing
    // ASSERT returns at once and would leave later tests under the limit.
    const LONG failed = setValue(key, "Big", REG_BINARY, big);
    HKEY created = nullptr;
    const LONG createFailedWithResult = RegCreateKeyEx(
        HKEY_CURRENT_USER, "Software\\A very long key name that does not fit under the limit, not at all", 0,
        nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(failed, ERROR_ACCESS_DENIED);
    EXPECT_EQ(createFailedWithResult, ERROR_ACCESS_DENIED);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(readFile(userFile()), before);
    EXPECT_EQ(filesBesideUserFile(), (std::vector<fs::path>{"hkcu", "hkcu.lock"}));
    DWORD type = 0;
    EXPECT_EQ(queryValue(key, "Big", type), std::nullopt) << "memory must not show what the file lacks";
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A very long key name that does not fit under the limit, "
                                              "not at all",
                           0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);

    // Once the disk has room again the same change is saved.
    EXPECT_EQ(setValue(key, "Big", REG_BINARY, big), ERROR_SUCCESS);
    platform::registryReload();
    EXPECT_EQ(queryValue(key, "Big", type), big);
    EXPECT_EQ(queryValue(key, "Kept", type), bytes(std::string_view("old", 4)));
    RegCloseKey(key);
}

// With a folder in the file's place the hive cannot be loaded. The key Software can still be
// opened, but a change is refused, since saving would replace something that was never read.
TEST_F(Registry, UnreadableUserFileIsNeverOverwritten)
{
    fs::create_directories(userFile()); // a folder where the file should be
    platform::registryReload();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(setValue(key, "A", REG_SZ, {0}), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(userFile()));
    RegCloseKey(key);
}

// Rights belong to the handle, not to the key: the value refused through the reader is written
// through the writer, and the reader then sees it.
TEST_F(Registry, OpenKeysKeepTheirRightsAndCloseOnce)
{
    RegCloseKey(createUserKey("Software\\Firma"));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_READ, &reader), ERROR_SUCCESS);
    EXPECT_EQ(setValue(reader, "A", REG_SZ, {0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(reader, "A"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyEx(reader, "Kind", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    // An empty name stands for the key itself, which exists, so the reader's missing right to
    // create does not matter.
    EXPECT_EQ(RegCreateKeyEx(reader, "", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr), ERROR_SUCCESS)
        << "opening an existing key creates nothing";
    RegCloseKey(child);

    HKEY writer = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_SET_VALUE, &writer), ERROR_SUCCESS);
    EXPECT_EQ(setValue(writer, "A", REG_SZ, {0}), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(writer, "A", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueEx(reader, "A", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);

    EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(writer), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(writer, "A", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reader), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}

// The reload follows the change of environment so that the new place is used. The save has to cope
// with folders this test does not make.
TEST_F(Registry, UserHiveFallsBackToTheHomeConfigFolder)
{
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir() / "home").c_str(), 1);
    platform::registryReload();
    RegCloseKey(createUserKey("Software\\Firma"));
    EXPECT_TRUE(fs::is_regular_file(dir() / "home" / ".config" / "kulisse" / "hkcu"));
}

// Four threads write ten values each under one key, named 0-0 to 3-9. If a save started from a
// state that lacked another thread's latest value, one of the 40 would be missing after the
// reload.
TEST_F(Registry, WritersOnManyThreadsLoseNothing)
{
    RegCloseKey(createUserKey("Software\\Firma"));
    constexpr int kThreads = 4;
    constexpr int kValues = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The lambda copies t because the loop goes on changing it. A failed open or write is not
        // reported here; it shows up below as a missing value.
        threads.emplace_back([t] {
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
                return;
            for (DWORD i = 0; i < kValues; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof(i));
            }
            RegCloseKey(key);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    platform::registryReload();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (int t = 0; t < kThreads; ++t)
        for (DWORD i = 0; i < kValues; ++i) {
            const std::string name = std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(readStrictDword(key, name.c_str()), std::optional<DWORD>(i)) << name;
        }
    RegCloseKey(key);
}

} // namespace
