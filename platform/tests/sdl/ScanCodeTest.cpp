// The SDL scancode table against the keyboard layouts: every key it names is
// a key the layouts know, and no two SDL keys share a set-1 code except the
// two that are one physical key on ISO and ANSI keyboards.
#include <platform/Keyboard.h>

#include "src/sdl/ScanCodes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(SdlScanCodes, EveryKeyIsKnownToBothLayoutsOnce)
{
    std::map<uint16_t, int> uses;
    for (const auto layout : {platform::KeyboardLayout::German, platform::KeyboardLayout::US}) {
        platform::setKeyboardLayout(layout);
        for (const platform::detail::ScanCodePair& pair : platform::detail::kScanCodePairs) {
            EXPECT_NE(platform::virtualKeyOfScanCode(pair.set1), 0) << "SDL scancode " << pair.sdl;
            if (layout == platform::KeyboardLayout::German)
                ++uses[pair.set1];
        }
    }
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    for (const auto& [set1, count] : uses)
        EXPECT_EQ(count, set1 == 0x2B ? 2 : 1) << std::hex << set1;
}

} // namespace
