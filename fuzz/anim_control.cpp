// Feeds arbitrary bytes to the readers of the editor's anim control. As a
// control file ("ANC2") from a memory file: a refused file leaves the
// control not loaded; an accepted one is saved into another memory file,
// which must read back to the same tracks and elements and save to the same
// bytes. The same bytes go to the old-form reader ("ANCT") as the file
// T:\anims\scene.anc, on a test drive whose folder holds one small sound,
// voice.wav, for the sound names of the file to reach; what it accepts must
// save and read back alike (up to a few thousand tracks).

#include <mediacore/EditAnimControl.h>

#include "../mediacore/anim/tests/AnimControlDescribe.h"
#include "../mediacore/anim/tests/AnimTestSupport.h"

#include <platform/Drives.h>
#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include "support/FuzzCheck.h"
#include "support/FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kAncPath[] = "T:\\anims\\scene.anc";
// Two bytes of the old form make up to 65535 tracks; round trips of that
// many repeat those of fewer and would take most of the fuzzer's time.
constexpr int kMostOldTracksRoundTripped = 4096;

// 8-bit mono at 8000 Hz, 16 samples.
void writeSound(const std::string& path)
{
    const std::vector<uint8_t> samples(16, 128);
    std::string fmt("\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00", 16);
    std::string body = "WAVEfmt " + std::string("\x10\0\0\0", 4) + fmt + "data" + std::string("\x10\0\0\0", 4) +
                       std::string(samples.begin(), samples.end());
    const auto n = static_cast<uint32_t>(body.size());
    const char size[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                          static_cast<char>(n >> 24)};
    std::ofstream(path, std::ios::binary) << "RIFF" << std::string(size, 4) << body;
}

void setUpOnce()
{
    static const FuzzHome home;
    static const bool done = [] {
        setenv("KULISSE_AUDIO", "null", 1);
        platform::discardMessageBoxes();
        const std::string drive = home.home() + "/drive";
        std::filesystem::create_directories(drive + "/anims");
        writeSound(drive + "/anims/voice.wav");
        writeSound(drive + "/voice.wav");
        check(platform::addDrive('T', drive, DRIVE_FIXED));
        return true;
    }();
    (void)done;
}

std::vector<uint8_t> saved(EditAnimControl& control, size_t inputSize)
{
    // Room for what the input can grow to (texts the old form leaves out,
    // up to 65535 track headers of it), so that the save does not spend its
    // time growing the memory file a kilobyte at a time.
    const int64_t room = 4096 + 2 * static_cast<int64_t>(inputSize) + 64 * animtest::countOf(control.getTracks());
    PRBasic<RMemFile> file = new RMemFile;
    file->setMemLen(static_cast<int32_t>(room));
    check(control.saveAnimControl(static_cast<IFile*>(file)));
    return std::vector<uint8_t>(file->getMemPtr(), file->getMemPtr() + file->getLength());
}

// Saved and read back: the same control, and the same bytes once more.
void checkRoundTrip(EditAnimControl& control, size_t inputSize)
{
    std::vector<uint8_t> bytes = saved(control, inputSize);
    PRBasic<RMemFile> file = new RMemFile;
    file->setExternalMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
    StRBasic<EditAnimControl> again;
    check(again.loadAnimControl(static_cast<IFile*>(file), true));
    check(animtest::describeControl(again) == animtest::describeControl(control));
    check(saved(again, inputSize) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    setUpOnce();
    PRBasic<RMemFile> file = new RMemFile;
    file->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));

    StRBasic<EditAnimControl> control;
    if (control.loadAnimControl(static_cast<IFile*>(file), true))
        checkRoundTrip(control, size);
    else
        check(!control.isLoaded());

    file->goStart();
    StRBasic<RiffFile> riff;
    StRBasic<EditAnimControl> old;
    if (riff.readRiff(file) && riff.goDown() && old.loadOldFormat(&riff, MCString(kAncPath)) &&
        animtest::countOf(old.getTracks()) <= kMostOldTracksRoundTripped)
        checkRoundTrip(old, size);
    return 0;
}
