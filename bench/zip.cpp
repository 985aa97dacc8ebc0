// Reading a deflated zip entry through ZipIOFile beside minizip called
// directly, on the same archive in the same run: each iteration opens the
// entry, reads it whole in calls of the given size and closes it.
#include <vaultfs/ZipArchive.h>

#include <platform/Drives.h>

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace {

// 4 << 20 is 4194304 bytes. The text is cut to exactly this length, and both benchmarks multiply
// it by their iterations to get their byte rate.
constexpr int32_t kEntrySize = 4 << 20;
constexpr char kEntryName[] = "maps/room.dat";

// A private folder made drive Y: holding one archive with one entry of
// word-like text, which deflates about as well as a game's scripts.
class BenchArchive {
public:
    BenchArchive()
    {
        // mkdtemp writes the final name over the X characters in place, so pattern must be a
        // writable string and names the real folder only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-zip-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || !platform::addDrive('Y', pattern, DRIVE_FIXED))
            std::abort();
        folder = pattern;
        // The fixed seed feeds the same generator sequence into the text on every run.
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> wordLength(2, 9);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::string text;
        while (static_cast<int32_t>(text.size()) < kEntrySize) {
            // The remainder folds 26 letters onto a to h: 'a' is 97, 97 % 8 is 1, giving 'b'; 'h'
            // is 104, giving 'a'.
            for (int n = wordLength(rng); n > 0; --n)
                text += static_cast<char>(letter(rng) % 8 + 'a');
            text += ' ';
        }
        // The last word and its blank can overshoot the target by up to 9 bytes.
        text.resize(kEntrySize);
        zipFile zip = zipOpen(linuxPath().c_str(), APPEND_STATUS_CREATE);
        zip_fileinfo info{};
        // The || chain runs these steps in order and stops at the first failure. zipClose must
        // come last: it writes the central directory, without which the archive cannot be opened.
        if (!zip || zipOpenNewFileInZip(zip, kEntryName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) != ZIP_OK ||
            zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK || zipClose(zip, nullptr) != ZIP_OK)
            std::abort();
    }
    ~BenchArchive()
    {
        // With an error_code, a failed removal is reported there instead of thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string linuxPath() const { return folder + "/bench.zip"; }
    static constexpr char windowsPath[] = "Y:\\bench.zip";

private:
    std::string folder;
};

BenchArchive const& archiveFile()
{
    // Built on the first call and destroyed at program exit, so both benchmarks share one archive.
    static BenchArchive const archive;
    return archive;
}

void ZipEntryRead_Kulisse(benchmark::State& state)
{
    // Called for its side effect: drive Y: and the archive must exist before openZip uses the
    // Windows path.
    archiveFile();
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    ZipArchive archive;
    if (!archive.openZip(BenchArchive::windowsPath))
        std::abort();
    for (auto _ : state) {
        ZipIOFile* entry = archive.openFileInZip(kEntryName);
        int32_t left = entry->getLength();
        while (left > 0) {
            // The last read is cut to what is left. A 4096-byte buffer takes 1024 reads, a
            // 65536-byte one 64.
            int32_t n = left < static_cast<int32_t>(buffer.size()) ? left : static_cast<int32_t>(buffer.size());
            if (!entry->read(buffer.data(), n))
                std::abort();
            left -= n;
        }
        benchmark::DoNotOptimize(buffer.data());
        archive.closeFileInZip();
    }
    state.SetBytesProcessed(state.iterations() * kEntrySize);
}

void ZipEntryRead_YardstickMinizip(benchmark::State& state)
{
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    // Opened once outside the timed loop, so iterations measure only work on the entry.
    unzFile unzip = unzOpen(archiveFile().linuxPath().c_str());
    if (!unzip)
        std::abort();
    for (auto _ : state) {
        unz_file_info info{};
        // The 1 asks for a case-sensitive name match.
        if (unzLocateFile(unzip, kEntryName, 1) != UNZ_OK || unzOpenCurrentFile(unzip) != UNZ_OK ||
            unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            std::abort();
        // A return of 0 marks the end of the entry, so 4096-byte reads take 1024 calls with data
        // and one more.
        while (unzReadCurrentFile(unzip, buffer.data(), static_cast<unsigned>(buffer.size())) > 0)
            ;
        benchmark::DoNotOptimize(buffer.data());
        unzCloseCurrentFile(unzip);
    }
    unzClose(unzip);
    state.SetBytesProcessed(state.iterations() * kEntrySize);
}

} // namespace

// Arg becomes state.range(0), the buffer size in bytes.
BENCHMARK(ZipEntryRead_Kulisse)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipEntryRead_YardstickMinizip)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);
