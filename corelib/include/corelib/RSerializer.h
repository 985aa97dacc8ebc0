// Reads or writes plain values on an IFile with one set of calls: serialize(x)
// writes x while writing and fills x while reading. The stream is the values'
// little-endian bytes back to back, with no header, tags or lengths; the
// engine's long is 4 bytes. A serializer belongs to one thread at a time.
#pragma once

#include <corelib/IFile.h>
#include <corelib/ISerializable.h>
#include <corelib/RBasic.h>

#include <cstdint>

class RSerializer : public virtual RBasic {
public:
    RSerializer() = default;
    ~RSerializer() override { stop(); }

    // Each ends a run in progress; a null file leaves the serializer idle.
    void startSerialize(IFile* f);
    void startDeserialize(IFile* f);
    void stop();

    bool isWrite() const { return mode == kWriting; }
    bool isRead() const { return mode == kReading; }

    // Reading: a failed read sets the value to 0. Idle: false, value untouched.
    bool serialize(bool& v);
    bool serialize(char& v);
    bool serialize(signed char& v);
    bool serialize(unsigned char& v);
    bool serialize(int16_t& v);
    bool serialize(uint16_t& v);
    bool serialize(int32_t& v);
    bool serialize(uint32_t& v);
    bool serialize(float& v);
    bool serialize(double& v);
    // n raw bytes; a failed read zeroes the whole buffer.
    bool serialize(void* buffer, uint32_t n);
    // Lets the object describe itself; false when idle.
    bool serialize(ISerializable& object);

    void setVersion(uint16_t v, uint16_t sub)
    {
        version = v;
        subVersion = sub;
    }
    uint16_t getVersion() const { return version; }
    uint16_t getSubVersion() const { return subVersion; }

private:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kReading = 1;
    static constexpr int32_t kWriting = 2;

    template <class T>
    bool value(T& v);
    void start(IFile* f, int32_t newMode);

    PRBasic<IFile> file;
    int32_t mode = kIdle;
    uint16_t version = 0xFFFF;
    uint16_t subVersion = 0xFFFF;
};
