/*
 * Creates a DirectSound buffer and copies sample data into it through a caller's writer.
 */
#include "SoundBuffers.h"

namespace soundbuffers {

HRESULT create(IDirectSound* device, const WAVEFORMATEX& format, DWORD bytes, PCom<IDirectSoundBuffer>& out)
{
    // Cleared first, so out is null after any failure.
    out = nullptr;
    if (!device)
        return DSERR_GENERIC;
    // The description needs a non-const format pointer.
    WAVEFORMATEX copy = format;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kStaticCaps, bytes, 0, &copy};
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT result = device->CreateSoundBuffer(&desc, &buffer, nullptr);
    if (SUCCEEDED(result))
        out.attach(buffer);
    return result;
}

bool fill(IDirectSoundBuffer* buffer, DWORD bytes, const RegionWriter& write)
{
    LPVOID region1 = nullptr;
    DWORD bytes1 = 0;
    LPVOID region2 = nullptr;
    DWORD bytes2 = 0;
    HRESULT result = buffer->Lock(0, bytes, &region1, &bytes1, &region2, &bytes2, 0);
    if (result == DSERR_BUFFERLOST) {
        buffer->Restore();
        result = buffer->Lock(0, bytes, &region1, &bytes1, &region2, &bytes2, 0);
    }
    if (FAILED(result))
        return false;
    write(static_cast<uint8_t*>(region1), bytes1, 0);
    // A lock may come back in two parts: with 600 and 400 bytes, the second write gets offset 600.
    if (region2 && bytes2 > 0)
        write(static_cast<uint8_t*>(region2), bytes2, bytes1);
    // Unlock needs the same pointers and sizes that Lock returned.
    buffer->Unlock(region1, bytes1, region2, bytes2);
    return true;
}

} // namespace soundbuffers
