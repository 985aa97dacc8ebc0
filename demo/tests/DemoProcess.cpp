/*
 * Runs the demo program as a child process whose standard output goes to a temporary file, and
 * turns its BMP frames into values a test can compare. start() leaves the pid and the file's path
 * in the object; the waiting methods poll against a steady-clock deadline, and the destructor ends
 * a child that was not reaped and removes the file. The free functions work on frames and output
 * text alone and need no running process.
 */
#include "DemoProcess.h"

#include <testsupport/Rgb565.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

DemoProcess::~DemoProcess()
{
    // The pid is -1 before a start, after a failed fork and once finish() has reaped the child;
    // kill() with -1 would signal every process it may reach.
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (!outputPath.empty())
        unlink(outputPath.c_str());
}

bool DemoProcess::start(const std::string& backend, const std::vector<std::string>& options)
{
    std::string pattern = std::string(std::getenv("HOME")) + "/demo-output-XXXXXX";
    const int out = mkstemp(pattern.data());
    if (out < 0)
        return false;
    // mkstemp has replaced the X's in place, so this is the real file name.
    outputPath = pattern;
    std::vector<std::string> arguments{KULISSE_DEMO_PROGRAM};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // These pointers go into the strings of `arguments`, which must not change before execv.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string choice = "KULISSE_BACKEND=" + backend;
    child = fork();
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        // putenv keeps the pointer instead of copying; `choice` lives until execv, and only the
        // child's environment changes.
        putenv(const_cast<char*>(choice.c_str()));
        execv(argv[0], argv.data());
        // Reached only when execv fails. start() has still returned true in the parent, and
        // finish() then reports 127.
        _exit(127);
    }
    close(out);
    return child > 0;
}

std::string DemoProcess::output() const
{
    std::ifstream in(outputPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DemoProcess::waitForOutput(const std::string& text, std::chrono::seconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        if (output().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int DemoProcess::finish(std::chrono::seconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (child > 0 && std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child) {
            // Forgets the reaped pid, which the system may give to another process, so the
            // destructor does not signal it.
            child = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool readFrame(const std::string& path, Frame565& frame)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    // The size is tested first, so the header reads below stay inside the file.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 24)
        return false;
    const uint32_t offset = u32(10);
    frame.width = static_cast<int32_t>(u32(18));
    frame.height = static_cast<int32_t>(u32(22));
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 has 15 bytes of pixels and a
    // pitch of 16.
    const size_t pitch = (static_cast<size_t>(frame.width) * 3 + 3) / 4 * 4;
    if (frame.width <= 0 || frame.height <= 0 || file.size() < offset + pitch * static_cast<size_t>(frame.height))
        return false;
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    for (int32_t y = 0; y < frame.height; ++y) {
        // The file stores the bottom row first, so y = 0 reads its last row.
        const uint8_t* row = file.data() + offset + pitch * static_cast<size_t>(frame.height - 1 - y);
        for (int32_t x = 0; x < frame.width; ++x)
            frame.pixels[static_cast<size_t>(y) * frame.width + x] =
                to565(static_cast<uint32_t>(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]));
    }
    return true;
}

uint32_t frameCrc(const Frame565& frame)
{
    std::vector<uint8_t> bytes;
    for (uint16_t pixel : frame.pixels) {
        // Low byte first whatever the host's byte order: 0xF800 adds 00, then F8.
        bytes.push_back(static_cast<uint8_t>(pixel));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    }
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

std::string printedChecksum(const std::string& output, int32_t frame)
{
    // The text after the number keeps frame 4 from matching the line of frame 40.
    const std::string key = "frame " + std::to_string(frame) + " checksum ";
    const size_t at = output.find(key);
    return at == std::string::npos ? std::string() : output.substr(at + key.size(), 8);
}
