#include "SdlMessageSink.h"

#include "SdlThread.h"

#include <platform/TextCodec.h>

#include <array>
#include <string>

namespace platform::detail {

namespace {

constexpr UINT kButtonMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

Uint32 iconFlags(UINT type)
{
    switch (type & kIconMask) {
    case MB_ICONSTOP:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The buttons of a box type, the first one the default; Escape answers the last.
int showBox(const MessageBoxRecord& box)
{
    const std::string title = cp1252ToUtf8(box.caption);
    const std::string text = cp1252ToUtf8(box.text);
    const Uint32 flags = iconFlags(box.type);
    constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    std::array<SDL_MessageBoxButtonData, 2> buttons{};
    int count = 0;
    switch (box.type & kButtonMask) {
    case MB_OKCANCEL:
        buttons = {{{kEnter, IDOK, "OK"}, {kEscape, IDCANCEL, "Abbrechen"}}};
        count = 2;
        break;
    case MB_YESNO:
        buttons = {{{kEnter, IDYES, "Ja"}, {kEscape, IDNO, "Nein"}}};
        count = 2;
        break;
    default:
        if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) != 0)
            return 0;
        return IDOK;
    }
    const SDL_MessageBoxData data{flags, nullptr, title.c_str(), text.c_str(), count, buttons.data(), nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0)
        return 0;
    // Closing the box without a button answers as Escape does.
    return answer < 0 ? buttons[count - 1].buttonid : answer;
}

} // namespace

int SdlMessageSink::show(const MessageBoxRecord& box)
{
    const int recorded = m_recorder.show(box);
    int answer = 0;
    m_thread.run([&] { answer = showBox(box); });
    // A box SDL could not show answers as the recording sink did.
    return answer != 0 ? answer : recorded;
}

} // namespace platform::detail
