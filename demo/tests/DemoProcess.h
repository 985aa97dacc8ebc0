// The demo tests' view of kulisse-demo: the program run as a child process
// with its standard output in a file in the test's private home, and the
// frames it writes read back in 5-6-5 bits.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class DemoProcess {
public:
    DemoProcess() = default;
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    // Starts the demo with these options and KULISSE_BACKEND=backend; false
    // when it could not be started.
    bool start(const std::string& backend, const std::vector<std::string>& options);
    // Waits until the output holds `text` (true) or `patience` passed.
    bool waitForOutput(const std::string& text, std::chrono::seconds patience);
    // Waits for the end: the exit status, -1 when it did not exit by itself
    // within `patience` (the destructor then kills it).
    int finish(std::chrono::seconds patience);
    std::string output() const;

private:
    pid_t child = -1;
    std::string outputPath;
};

// A 24-bit BMP frame taken back to the 5-6-5 bits it was expanded from.
struct Frame565 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;  // row by row, top row first
    uint16_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// False when the file is no bottom-up 24-bit BMP.
bool readFrame(const std::string& path, Frame565& frame);
// The CRC-32 the demo prints for a frame: over the 5-6-5 rows, little-endian.
uint32_t frameCrc(const Frame565& frame);
// The checksum the demo printed for `frame`, or empty.
std::string printedChecksum(const std::string& output, int32_t frame);
