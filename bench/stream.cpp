// Streamed playback and background fetches beside their yardsticks, on one
// animation file of 200 JPEG frames (320 x 240) in a temporary folder:
// - playback: every frame requested with the next 8 ahead, fetched by the
//   job worker through FileObject and decoded by takeImages, beside
//   libjpeg-turbo decoding the same 200 JPEG byte strings from memory;
// - fetches: the 200 byte ranges of the frames opened as FileObjects at
//   once and polled until all are in memory, beside pread of the same
//   ranges from the same file.
// Rates count decoded pixel bytes (playback) and fetched bytes (fetches).
#include <mediacore/FileObject.h>
#include <mediacore/StreamAnimation.h>

#include "../mediacore/anim/tests/StreamFixtures.h"

#include <corelib/RPostEvent.h>

#include <vaultfs/RDiskFile.h>

#include <platform/Clock.h>
#include <platform/Drives.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LibjpegYardstick.h"

namespace {

constexpr int kFrames = 200;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kAhead = 8;
constexpr int64_t kFrameBytes = int64_t{3} * kWidth * kHeight;

// A photo-like frame: gradients that move with the frame, a little noise.
std::vector<uint8_t> makeJpeg(int frame)
{
    std::mt19937 random(static_cast<unsigned>(frame));
    const std::string bytes = benchjpeg::encodeRgb(kWidth, kHeight, 85, [&](int x, int y, uint8_t* rgb) {
        rgb[0] = static_cast<uint8_t>((x + 2 * frame) / 2 + random() % 8);
        rgb[1] = static_cast<uint8_t>(y + frame + random() % 8);
        rgb[2] = static_cast<uint8_t>((x + y) / 3);
    });
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The animation file on drive T:, its frames and where they lie.
struct Movie {
    std::string folder;
    std::string path;
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<std::string> jpegStrings;
    std::vector<std::pair<int32_t, int32_t>> ranges;  // offsets in "AIMG", lengths
    int64_t aimgAt = 0;

    Movie()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-stream-XXXXXX";
        if (mkdtemp(pattern.data()))
            folder = pattern;
        platform::addDrive('T', folder, DRIVE_FIXED);
        std::vector<streamtest::ImageRecord> images;
        std::vector<uint32_t> cells;
        int32_t offset = 0;
        for (int f = 0; f < kFrames; ++f) {
            jpegs.push_back(makeJpeg(f));
            jpegStrings.emplace_back(jpegs.back().begin(), jpegs.back().end());
            images.push_back({f + 1, jpegs.back()});
            cells.push_back(static_cast<uint32_t>(f + 1));
            ranges.emplace_back(offset, static_cast<int32_t>(jpegs.back().size()));
            offset += static_cast<int32_t>(jpegs.back().size());
        }
        const std::vector<uint8_t> file = streamtest::aniFile(images, 1, cells);
        // "AIMG" holds the frames back to back; the first one starts there.
        const auto first = std::search(file.begin(), file.end(), jpegs[0].begin(), jpegs[0].end());
        aimgAt = first - file.begin();
        path = folder + "/movie.ani";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                   static_cast<std::streamsize>(file.size()));
    }
    ~Movie() { std::filesystem::remove_all(folder); }
};

Movie& movie()
{
    static Movie instance;
    return instance;
}

PRBasic<IFile> openMovie()
{
    movie();
    PRBasic<RDiskFile> file = new RDiskFile;
    if (!file->open("T:\\movie.ani", RDiskFile::kModeRead))
        return {};
    return PRBasic<IFile>(static_cast<IFile*>(file));
}

void StreamPlayback_Kulisse(benchmark::State& state)
{
    globalFetchScheduler->setMode(FetchScheduler::Mode::kThreaded);
    PRBasic<IFile> file = openMovie();
    StRBasic<StreamAnimation> animation;
    if (!file || !animation.loadAnimation(static_cast<IFile*>(file))) {
        state.SkipWithError("not loaded");
        return;
    }
    constexpr int32_t kUntil = std::numeric_limits<int32_t>::max();
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const auto now = static_cast<int32_t>(GetTickCount());
            animation.startRequest(true);
            for (int a = f; a < std::min(f + kAhead, kFrames); ++a)
                animation.requestImage(a + 1, now + 40 * (a - f), kUntil);
            animation.endRequest();
            StreamAnimImage* shown = animation.getStreamImage(f + 1);
            for (animation.takeImages(); !shown->isLoaded(); animation.takeImages())
                std::this_thread::yield();
            benchmark::DoNotOptimize(shown->getBitmap()->getMemPtr());
        }
        // The worker's finished-job notices, as an idle step delivers them.
        globalPostEvents.processAll();
    }
    state.SetBytesProcessed(state.iterations() * kFrames * kFrameBytes);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void StreamPlayback_YardstickLibjpeg(benchmark::State& state)
{
    const Movie& m = movie();
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameBytes));
    for (auto _ : state) {
        for (const std::string& bytes : m.jpegStrings) {
            benchjpeg::decodeRgb(bytes, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * kFrames * kFrameBytes);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

int64_t rangeBytes()
{
    int64_t total = 0;
    for (const auto& r : movie().ranges)
        total += r.second;
    return total;
}

// Through the disk file itself, at the frames' offsets in the file.
void Fetch_KulisseFileObject(benchmark::State& state)
{
    globalFetchScheduler->setMode(FetchScheduler::Mode::kThreaded);
    PRBasic<IFile> file = openMovie();
    const Movie& m = movie();
    if (!file) {
        state.SkipWithError("not opened");
        return;
    }
    std::vector<PRBasic<FileObject>> fetches(m.ranges.size());
    for (auto _ : state) {
        const auto now = static_cast<int32_t>(GetTickCount());
        for (size_t i = 0; i < m.ranges.size(); ++i) {
            fetches[i] = new FileObject;
            fetches[i]->open(file, static_cast<int32_t>(m.aimgAt) + m.ranges[i].first, m.ranges[i].second,
                             now + static_cast<int32_t>(i), -1, 0, 50);
        }
        for (PRBasic<FileObject>& fetch : fetches) {
            while (!fetch->getFileInRAMFlag())
                std::this_thread::yield();
            fetch->close();
        }
        globalPostEvents.processAll();
    }
    state.SetBytesProcessed(state.iterations() * rangeBytes());
}

void Fetch_YardstickPread(benchmark::State& state)
{
    const Movie& m = movie();
    const int fd = ::open(m.path.c_str(), O_RDONLY);
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        for (const auto& [offset, length] : m.ranges) {
            buffer.resize(static_cast<size_t>(length));
            if (pread(fd, buffer.data(), buffer.size(), m.aimgAt + offset) != length)
                state.SkipWithError("short read");
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * rangeBytes());
}

} // namespace

BENCHMARK(StreamPlayback_Kulisse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StreamPlayback_YardstickLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Fetch_KulisseFileObject)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Fetch_YardstickPread)->Unit(benchmark::kMicrosecond)->UseRealTime();
