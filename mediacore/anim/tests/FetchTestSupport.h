// Helpers of the fetch tests: a memory file that logs the reads of its
// clones and counts the clones alive, and a guard that sets the fetch
// scheduler's mode for one test and puts the threaded mode back.
#pragma once

#include <mediacore/FetchScheduler.h>

#include <vaultfs/RMemFile.h>

#include <testsupport/IdleStep.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fetchtest {

struct ProbeLog {
    std::mutex lock;
    std::vector<int32_t> readOffsets;  // where each clone read started
    int32_t clonesAlive = 0;
    int32_t clonesMade = 0;
};

class ProbeFile : public RMemFile {
public:
    explicit ProbeFile(std::shared_ptr<ProbeLog> log, bool isClone = false) : log(std::move(log)), isClone(isClone) {}
    ~ProbeFile() override
    {
        if (isClone) {
            std::lock_guard<std::mutex> guard(log->lock);
            --log->clonesAlive;
        }
    }

    IFile* clone() override
    {
        auto* copy = new ProbeFile(log, true);
        copy->write(getMemPtr(), getLength());
        std::lock_guard<std::mutex> guard(log->lock);
        ++log->clonesAlive;
        ++log->clonesMade;
        return copy;
    }
    bool goPos(int32_t offset, uint16_t origin) override
    {
        if (isClone) {
            std::lock_guard<std::mutex> guard(log->lock);
            log->readOffsets.push_back(offset);
        }
        return RMemFile::goPos(offset, origin);
    }

    std::shared_ptr<ProbeLog> log;

private:
    bool isClone;
};

// A file of `size` bytes, byte i being i % 251.
inline PRBasic<ProbeFile> probeFile(int32_t size, std::shared_ptr<ProbeLog> log = std::make_shared<ProbeLog>())
{
    PRBasic<ProbeFile> file = new ProbeFile(std::move(log));
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i % 251);
    file->write(bytes.data(), size);
    file->goStart();
    return file;
}

class FetchMode {
public:
    explicit FetchMode(FetchScheduler::Mode mode)
    {
        globalFetchScheduler->setMode(mode);
        globalFetchScheduler->clearRecords();
        globalFetchScheduler->setRecording(true);
    }
    ~FetchMode()
    {
        globalFetchScheduler->runPending();
        globalFetchScheduler->setRecording(false);
        globalFetchScheduler->clearRecords();
        globalFetchScheduler->setMode(FetchScheduler::Mode::kThreaded);
        deliverIdleStepEvents();
    }
};

} // namespace fetchtest
