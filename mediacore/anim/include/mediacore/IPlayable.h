// The common face of everything that plays along time. It is a base part of
// an engine object (the object's count is the implementing RBasic's) and
// carries the object's playback producer, on which playback ends are posted
// as kMsgPlayEnded with a PlayNotify; destroying it sends
// kMsgProducerDestroyed to the callbacks attached there. Positions and
// lengths are milliseconds of the object's own timeline. Used on the thread
// that runs the idle step.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/IFile.h>
#include <corelib/MCString.h>

#include <cstdint>

class IPlayable {
public:
    IPlayable() = default;
    IPlayable(const IPlayable&) = delete;
    IPlayable& operator=(const IPlayable&) = delete;
    virtual ~IPlayable() = default;

    virtual int32_t getPos() = 0;
    virtual int32_t getLength() = 0;
    virtual void setPos(int32_t ms) = 0;
    virtual bool isPlaying() = 0;
    virtual void play() = 0;
    // What the argument means belongs to the implementor.
    virtual void stop(bool silent) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Loading content: an implementor without loadable content keeps these,
    // which load nothing and answer false.
    virtual bool setData(IFile*) { return false; }
    virtual bool setData(MCString const&) { return false; }
    virtual bool extension1(int32_t) { return false; }
    virtual bool extension2(int32_t) { return false; }

    CBProducer producer;
};
