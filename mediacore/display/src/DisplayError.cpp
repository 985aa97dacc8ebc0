/*
 * Turns a DirectDraw or DirectShow result code into a readable message. The lookup walks a
 * constant table from the top, and a code without an entry still gets a text that carries its
 * value in hex, so the caller can print the result without testing it first.
 */
#include <mediacore/DisplayError.h>

#include <platform/DirectShow.h>

namespace {

struct ErrorText {
    HRESULT code;
    const char* text;
};

// Several of these names are general COM codes (DDERR_GENERIC is E_FAIL, DDERR_OUTOFMEMORY is
// E_OUTOFMEMORY), so the "DDraw:" prefix can also appear for a failure that another COM library
// returned.
constexpr ErrorText kTexts[] = {
    {DD_OK, "DDraw ok"},
    {DDERR_GENERIC, "DDraw: Generic failure."},
    {DDERR_INVALIDPARAMS, "DDraw: One or more of the parameters passed to the method are incorrect."},
    {DDERR_OUTOFMEMORY, "DDraw: DirectDraw does not have enough memory to perform the operation."},
    {DDERR_UNSUPPORTED, "DDraw: The operation is not supported."},
    {E_NOINTERFACE, "DDraw: The requested COM interface is not available."},
    {DDERR_INVALIDMODE, "DDraw: DirectDraw does not support the requested mode."},
    {DDERR_INVALIDPIXELFORMAT, "DDraw: The pixel format was invalid as specified."},
    {DDERR_NOEXCLUSIVEMODE, "DDraw: The operation requires the application to have exclusive mode."},
    {DDERR_SURFACEBUSY, "DDraw: Access to the surface is refused because the surface is locked."},
    {DDERR_SURFACELOST, "DDraw: Access to the surface is refused because the surface memory is gone; "
                        "the surface must be restored."},
    {DDERR_NOTFLIPPABLE, "DDraw: An attempt has been made to flip a surface that cannot be flipped."},
    {DDERR_NOTLOCKED, "DDraw: An attempt was made to unlock a surface that was not locked."},
    {DDERR_UNSUPPORTEDMODE, "DDraw: The display is currently in an unsupported mode."},
    {MS_E_SAMPLEALLOC, "DShow: The stream sample could not be allocated."},
    {MS_E_PURPOSEID, "DShow: The specified purpose ID cannot be used for the call."},
    {MS_E_NOSTREAM, "DShow: No stream can be found with the specified attributes."},
    {MS_E_INCOMPATIBLE, "DShow: The stream formats are not compatible."},
    {MS_E_WRONGSTATE, "DShow: The operation is not valid in the stream's current state."},
    {VFW_E_NOT_FOUND, "DShow: The file has no stream that can be decoded."},
    {VFW_E_INVALID_FILE_FORMAT, "DShow: The file format is invalid."},
    {VFW_E_UNKNOWN_FILE_TYPE, "DShow: The media type of this file is not recognized."},
    {VFW_E_UNSUPPORTED_STREAM, "DShow: The file cannot be played: the format is not supported."},
    {HRESULT_FILE_NOT_FOUND, "DShow: The system cannot find the file specified."},
};

} // namespace

MString getDXErr(int32_t code)
{
    // The first match wins, so an entry added with a code that is already listed further up would
    // not be reached. Success has an entry too: 0 gives "DDraw ok".
    for (const ErrorText& entry : kTexts) {
        if (entry.code == code)
            return MString(entry.text);
    }
    MString text;
    // The step through uint32_t keeps a failure code, which is negative as int32_t, from being
    // sign-extended where unsigned long is wider: -1 prints as 0xffffffff.
    text.printf("--- unknown DDraw error (0x%lx) ---", static_cast<unsigned long>(static_cast<uint32_t>(code)));
    return text;
}
