// Rewriting the per-user registry file when it holds one chain of keys 64 to
// 511 levels deep, a value at every level: a RegSetValueEx on the deepest
// key saves the whole file (tree copy, text form, temporary file, fsync,
// rename, folder fsync) beside writing the same bytes with std::ofstream
// (no fsync). Bytes per second are the file's size per save over the calling
// thread's CPU time (waiting for the disk costs none), so a save that stays
// linear in the file's size keeps its rate as the depth grows.
#include <platform/Registry.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A private user hive folder; the benchmark's environment points at it.
class HiveFolder {
public:
    HiveFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "bench-registry-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        setenv("KULISSE_HKLM", (m_root / "hklm").c_str(), 1);
        fs::create_directories(m_root / "kulisse");
    }
    ~HiveFolder() { fs::remove_all(m_root); }
    HiveFolder(const HiveFolder&) = delete;
    HiveFolder& operator=(const HiveFolder&) = delete;

    fs::path userFile() const { return m_root / "kulisse" / "hkcu"; }
    fs::path file(const char* name) const { return m_root / name; }

private:
    fs::path m_root;
};

// Writes a hive of `depth` nested keys below Software, each with one value,
// and opens the deepest key.
HKEY openDeepHive(const HiveFolder& folder, int depth)
{
    std::string text;
    std::string path = "Software";
    for (int level = 1; level < depth; ++level) {
        path += "\\Ebene" + std::to_string(level);
        text += "[" + path + "]\n\"Wert\"=dword:" + std::to_string(level) + "\n";
    }
    std::ofstream(folder.userFile(), std::ios::binary) << text;
    platform::registryReload();
    HKEY key = nullptr;
    return RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS ? key : nullptr;
}

bool setNumber(HKEY key, DWORD value)
{
    return RegSetValueEx(key, "Wert", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value))
        == ERROR_SUCCESS;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RewriteDeepKeys_KulisseRegSetValue(benchmark::State& state)
{
    const HiveFolder folder;
    HKEY key = openDeepHive(folder, static_cast<int>(state.range(0)));
    if (key == nullptr) {
        state.SkipWithError("the deep key is missing");
        return;
    }
    DWORD value = 0;
    for (auto _ : state) {
        if (!setNumber(key, ++value)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    RegCloseKey(key);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(folder.userFile())));
    platform::registryReload();
}
BENCHMARK(RewriteDeepKeys_KulisseRegSetValue)->Arg(64)->Arg(128)->Arg(256)->Arg(511);

void RewriteDeepKeys_YardstickOfstream(benchmark::State& state)
{
    const HiveFolder folder;
    HKEY key = openDeepHive(folder, static_cast<int>(state.range(0)));
    // The bytes a save writes, read back after one save.
    if (key == nullptr || !setNumber(key, 1)) {
        state.SkipWithError("the deep key is missing");
        return;
    }
    RegCloseKey(key);
    const std::string text = contentsOf(folder.userFile());
    const fs::path target = folder.file("copy");
    for (auto _ : state) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        benchmark::DoNotOptimize(out.good());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    platform::registryReload();
}
BENCHMARK(RewriteDeepKeys_YardstickOfstream)->Arg(64)->Arg(128)->Arg(256)->Arg(511);

} // namespace
