// Reading and writing a 16 MiB file through a container file beside a plain
// disk file (RDiskFile) and POSIX read/write on the same disk, in calls of
// 4 KiB and 64 KiB. The files stay in the page cache and nothing is synced.
// Writing starts from a fresh container (and an emptied plain file) each
// time, so container blocks are appended; the reset is not timed.
#include <vaultfs/RDiskFile.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>

#include <platform/Drives.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Times moving the same 16 MiB through three routes: a file inside a container, an RDiskFile and
// raw POSIX calls. The shared Disk supplies the bytes and a temporary folder registered as drive
// T. The first two routes open paths on that drive and go through writeAll and readAll, while the
// POSIX loops use the folder's path directly. The read benchmarks first write their file, then
// open it again for the timed passes.
constexpr int32_t kFileSize = 16 << 20;

struct Disk {
    std::string folder;
    std::vector<uint8_t> data;

    Disk() : data(size_t(kFileSize))
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; folder is set only when the directory was made.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-container-XXXXXX";
        if (mkdtemp(pattern.data()))
            folder = pattern;
        platform::addDrive('T', folder, DRIVE_FIXED);
        // Keeps bits 24 to 31 of the product as the byte: i = 1 gives 0x9E, i = 2 gives 0x3C.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 2654435761u >> 24);
    }
    ~Disk() { std::filesystem::remove_all(folder); }
};

Disk& disk()
{
    // Built on the first call and destroyed at program exit, which is when the temporary folder
    // and everything in it are removed.
    static Disk instance;
    return instance;
}

PRBasic<RDiskFile> openDisk(char const* name, unsigned short mode)
{
    // Called for its effect: drive T must be registered before a path on it is opened.
    disk();
    PRBasic<RDiskFile> file = new RDiskFile;
    if (!file->open(name, mode))
        return {};
    return file;
}

// A fresh container "T:\bench.fsy" and its root folder.
struct Mounted {
    PRBasic<RFSystem> volume = new RFSystem;
    PRBasic<IDirectory> root;

    // Creates the container when format is true, otherwise opens the existing one. If the file or
    // the volume cannot be opened, root stays null, and callers test for that.
    explicit Mounted(bool format)
    {
        PRBasic<RDiskFile> file = openDisk("T:\\bench.fsy", format ? RDiskFile::kModeCreate : RDiskFile::kModeUpdate);
        bool const ok = file && (format ? volume->createNewFSystem(file, "bench") : volume->openOldFSystem(file));
        PRBasic<RFSystemDir> mount = new RFSystemDir;
        if (ok)
            root = mount->openDir(RFSystemDir::kRootName, volume);
    }
};

// The chunk must divide kFileSize evenly, because each call transfers a whole chunk: 65536 takes
// 256 calls, 4096 takes 4096. With any other size the last call would run past the end of the
// data.
bool writeAll(IFile* file, int64_t chunk)
{
    uint8_t const* in = disk().data.data();
    for (int32_t done = 0; done < kFileSize; done += int32_t(chunk))
        if (!file->write(in + done, int32_t(chunk)))
            return false;
    return true;
}

// Rewinds first, so one open file can serve every iteration.
bool readAll(IFile* file, int64_t chunk, std::vector<uint8_t>& out)
{
    if (!file->goStart())
        return false;
    for (int32_t done = 0; done < kFileSize; done += int32_t(chunk))
        if (!file->read(out.data() + done, int32_t(chunk)))
            return false;
    return true;
}

void ContainerWrite_Kulisse(benchmark::State& state)
{
    for (auto _ : state) {
        // Only building the container is excluded. Creating the file is timed, and so is releasing
        // file and mounted, which happens at the end of the loop body with the clock running.
        state.PauseTiming();
        Mounted mounted(true);
        state.ResumeTiming();
        PRBasic<IFile> file = mounted.root ? mounted.root->createFile("data.bin") : nullptr;
        if (!file || !writeAll(file, state.range(0))) {
            state.SkipWithError("container write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void ContainerWrite_YardstickDiskFile(benchmark::State& state)
{
    for (auto _ : state) {
        PRBasic<RDiskFile> file = openDisk("T:\\plain.bin", RDiskFile::kModeCreate);
        if (!file || !writeAll(file, state.range(0))) {
            state.SkipWithError("disk write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void ContainerWrite_YardstickPosix(benchmark::State& state)
{
    std::string const path = disk().folder + "/posix.bin";
    for (auto _ : state) {
        // Truncating makes each pass extend an empty file; open and close are inside the timing.
        int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int32_t done = 0; done < kFileSize; done += int32_t(state.range(0)))
            if (::write(fd, disk().data.data() + done, size_t(state.range(0))) != state.range(0))
                state.SkipWithError("posix write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void ContainerRead_Kulisse(benchmark::State& state)
{
    {
        // The inner scope releases the writer's handles before the container is opened again
        // below.
        Mounted mounted(true);
        PRBasic<IFile> file = mounted.root ? mounted.root->createFile("data.bin") : nullptr;
        if (!file || !writeAll(file, 65536)) {
            state.SkipWithError("container set-up failed");
            return;
        }
    }
    Mounted mounted(false);
    PRBasic<IFile> file = mounted.root ? mounted.root->openFile("data.bin", 1) : PRBasic<IFile>();
    std::vector<uint8_t> out(static_cast<size_t>(kFileSize));
    for (auto _ : state)
        if (!file || !readAll(file, state.range(0), out)) {
            state.SkipWithError("container read failed");
            break;
        }
    // Compared once after the loop, so it covers the last pass and adds no measured time.
    if (out != disk().data)
        state.SkipWithError("container read other bytes");
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void ContainerRead_YardstickDiskFile(benchmark::State& state)
{
    {
        PRBasic<RDiskFile> file = openDisk("T:\\plain.bin", RDiskFile::kModeCreate);
        if (!file || !writeAll(file, 65536)) {
            state.SkipWithError("disk set-up failed");
            return;
        }
    }
    PRBasic<RDiskFile> file = openDisk("T:\\plain.bin", RDiskFile::kModeRead);
    std::vector<uint8_t> out(static_cast<size_t>(kFileSize));
    for (auto _ : state)
        if (!file || !readAll(file, state.range(0), out)) {
            state.SkipWithError("disk read failed");
            break;
        }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void ContainerRead_YardstickPosix(benchmark::State& state)
{
    std::string const path = disk().folder + "/posix.bin";
    {
        int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // One call writes the whole file; a short write counts as failure.
        if (::write(fd, disk().data.data(), size_t(kFileSize)) != kFileSize)
            state.SkipWithError("posix set-up failed");
        ::close(fd);
    }
    int const fd = ::open(path.c_str(), O_RDONLY);
    std::vector<uint8_t> out(static_cast<size_t>(kFileSize));
    // Each pass starts by seeking to 0, since the previous one left the offset at the end, where
    // read returns 0.
    for (auto _ : state) {
        ::lseek(fd, 0, SEEK_SET);
        for (int32_t done = 0; done < kFileSize; done += int32_t(state.range(0)))
            if (::read(fd, out.data() + done, size_t(state.range(0))) != state.range(0))
                state.SkipWithError("posix read failed");
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

BENCHMARK(ContainerWrite_Kulisse)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerWrite_YardstickDiskFile)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerWrite_YardstickPosix)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerRead_Kulisse)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerRead_YardstickDiskFile)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerRead_YardstickPosix)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
