/*
 * Moves values and raw byte blocks between memory and an IFile, in the direction set by the
 * current mode. One sequence of calls can therefore serve both saving and loading: the typed
 * overloads go through value() to the buffer overload, which alone reads or writes the file. After
 * stop(), calls return false until the next start with a file.
 */
#include <corelib/RSerializer.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "the stream holds values in their in-memory form");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE single and double");

void RSerializer::start(IFile* f, int32_t newMode)
{
    // Gives up the file of an earlier session first, so a null f leaves the serializer idle.
    stop();
    if (!f)
        return;
    file = f;
    mode = newMode;
}

void RSerializer::startSerialize(IFile* f) { start(f, kWriting); }
void RSerializer::startDeserialize(IFile* f) { start(f, kReading); }

void RSerializer::stop()
{
    PRBasic<IFile>::release(file);
    mode = kIdle;
}

bool RSerializer::serialize(void* buffer, uint32_t n)
{
    // The count below is signed, so 0x80000000 bytes would turn negative; such a size is refused
    // with the buffer untouched.
    if (mode == kIdle || n > static_cast<uint32_t>(INT32_MAX))
        return false;
    int32_t count = static_cast<int32_t>(n);
    if (mode == kWriting)
        return file->write(buffer, count);
    if (file->read(buffer, count))
        return true;
    // A failed read leaves zeros, not a partly filled buffer.
    std::memset(buffer, 0, n);
    return false;
}

template <class T>
bool RSerializer::value(T& v)
{
    if (mode == kIdle)
        return false;
    // A bool is read through a byte, so any stored value gives a valid bool.
    if constexpr (std::is_same_v<T, bool>) {
        unsigned char byte = v ? 1 : 0;
        bool ok = serialize(&byte, sizeof byte);
        // Writing leaves v alone; a failed read has zeroed the byte, so v becomes false.
        if (mode == kReading)
            v = byte != 0;
        return ok;
    } else {
        return serialize(&v, sizeof v);
    }
}

bool RSerializer::serialize(ISerializable& object)
{
    if (mode == kIdle)
        return false;
    return object.serialize(this);
}

bool RSerializer::serialize(bool& v) { return value(v); }
bool RSerializer::serialize(char& v) { return value(v); }
bool RSerializer::serialize(signed char& v) { return value(v); }
bool RSerializer::serialize(unsigned char& v) { return value(v); }
bool RSerializer::serialize(int16_t& v) { return value(v); }
bool RSerializer::serialize(uint16_t& v) { return value(v); }
bool RSerializer::serialize(int32_t& v) { return value(v); }
bool RSerializer::serialize(uint32_t& v) { return value(v); }
bool RSerializer::serialize(float& v) { return value(v); }
bool RSerializer::serialize(double& v) { return value(v); }
