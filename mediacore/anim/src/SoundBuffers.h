// Making and filling the static sound buffers of the static sound and the
// sound object, the same way for both.
#pragma once

#include <platform/DirectSound.h>

#include <cstdint>
#include <functional>

namespace soundbuffers {

// DSBCAPS_STATIC | LOCSOFTWARE | CTRLFREQUENCY | CTRLPAN | CTRLVOLUME | GETCURRENTPOSITION2.
constexpr DWORD kStaticCaps = 0x000100EA;

// A static buffer of `bytes` bytes in `format` on `device`; DSERR_GENERIC
// without a device.
HRESULT create(IDirectSound* device, const WAVEFORMATEX& format, DWORD bytes, PCom<IDirectSoundBuffer>& out);

// Receives one locked region: its bytes and the offset of its first byte in
// the buffer.
using RegionWriter = std::function<void(uint8_t* region, DWORD bytes, DWORD offset)>;

// Locks the whole buffer (a lost buffer is restored and locked once more),
// hands the regions to `write` and unlocks. False when locking failed.
bool fill(IDirectSoundBuffer* buffer, DWORD bytes, const RegionWriter& write);

} // namespace soundbuffers
