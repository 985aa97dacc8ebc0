// Video decoding beside the ffmpeg command, named <Work>_Kulisse<Variant> and
// <Work>_Yardstick<Tool>.
//
// Mpeg1To565: a 640 x 480 MPEG-1 video of 10 s at 25 fps (250 frames) with
// MP2 stereo sound at 44100 Hz, made by the ffmpeg command when the program
// starts. The Kulisse variant opens it in an AviSprite with its sound, plays
// it and steps the manual clock one frame per drawing walk, so that every
// frame is decoded, converted to 5-6-5 into the video surface and taken, and
// the sound decoded, converted to 16-bit stereo and played on the null
// device. Beside it, `ffmpeg -benchmark -threads 1 -i <file> -pix_fmt
// rgb565le -f null -` decodes and converts the same file, its sound to
// 16-bit PCM as well; its reported real time ("rtime") is the iteration's
// time. Both decode on one thread. Rates count frames.

#include <mediacore/AviSprite.h>
#include <mediacore/RDisplayDDraw.h>

#include <platform/Clock.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 250;

// The output of a program run with an argument vector (never a shell), or
// "" when it fails.
std::string runForOutput(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output;
}

// The film below the home folder (drive C:), made once.
struct Film {
    std::string folder;
    std::string linuxPath;
    std::string windowsPath;
    bool made = false;

    Film()
    {
        std::string pattern = std::string(std::getenv("HOME")) + "/bench-video-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        linuxPath = folder + "/film.mpg";
        windowsPath = "C:\\" + std::filesystem::path(folder).filename().string() + "\\film.mpg";
        made = !runForOutput({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                              "testsrc2=s=640x480:r=25:d=10", "-f", "lavfi", "-i",
                              "sine=frequency=1000:sample_rate=44100:duration=10", "-c:v", "mpeg1video", "-b:v",
                              "4M", "-c:a", "mp2", "-ac", "2", "-f", "mpeg", linuxPath})
                    .empty() ||
               std::filesystem::exists(linuxPath);
    }
    ~Film()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const Film& film()
{
    static const Film instance;
    return instance;
}

void Mpeg1To565_KulisseAviSprite(benchmark::State& state)
{
    if (!film().made) {
        state.SkipWithError("the ffmpeg command could not make the film");
        return;
    }
    platform::enableManualClock(0);
    PRBasic<RDisplayDDraw> display = new RDisplayDDraw();
    for (auto _ : state) {
        PRBasic<AviSprite> sprite = new AviSprite;
        sprite->setDDrawDisplay(display);
        if (!sprite->loadAvi(film().windowsPath.c_str(), false)) {
            state.SkipWithError("the film does not load");
            break;
        }
        sprite->play();
        int taken = 0;
        LayerCopyData data;
        for (int frame = 0; frame < kFrames; ++frame) {
            sprite->precopy(&data);
            taken += sprite->getBitmap()->isChanged() ? 1 : 0;
            sprite->getBitmap()->setChanged(false);
            platform::advanceClock(40);
        }
        if (taken != kFrames) {
            state.SkipWithError("not every frame was taken");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    platform::disableManualClock();
}
BENCHMARK(Mpeg1To565_KulisseAviSprite)->Unit(benchmark::kMillisecond)->UseRealTime();

void Mpeg1To565_YardstickFfmpeg(benchmark::State& state)
{
    if (!film().made) {
        state.SkipWithError("the ffmpeg command could not make the film");
        return;
    }
    for (auto _ : state) {
        const std::string output = runForOutput({"ffmpeg", "-nostdin", "-benchmark", "-threads", "1", "-i",
                                                 film().linuxPath, "-pix_fmt", "rgb565le", "-f", "null", "-"});
        const size_t at = output.find("rtime=");
        if (at == std::string::npos) {
            state.SkipWithError("ffmpeg reported no rtime");
            break;
        }
        state.SetIterationTime(std::strtod(output.c_str() + at + 6, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(Mpeg1To565_YardstickFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
