/*
 * Checks the two lookups from keyboard scan codes: one to the key code a UI message carries, the
 * other to a modifier key. A code with no UI key gives 0, and one that is no modifier gives None.
 * The middle test runs the whole byte range through UIMessage's own command checks, so a new table
 * entry cannot turn into an editing command unnoticed.
 */
#include <gtest/gtest.h>

#include "knclient/ui/UIKeyCodes.h"
#include "ui/UIMessage.h"

namespace {

TEST(UIKeyCodesTest, ScanCodesGiveTheUIKeys) {
    struct Case {
        uint8_t scanCode;
        uint16_t key;
    };
    for (const Case& c :
         {Case{0x10, 'Q'}, Case{0x19, 'P'}, Case{0x1E, 'A'}, Case{0x26, 'L'}, Case{0x2C, 'Z'},
          Case{0x2E, 'C'}, Case{0x32, 'M'}, Case{0x02, '1'}, Case{0x0B, '0'},
          Case{0x1C, UIKey::Enter}, Case{0x9C, UIKey::Enter}, Case{0x01, UIKey::Escape},
          Case{0x39, UIKey::Space}, Case{0x0E, UIKey::Backspace}, Case{0x0F, UIKey::Tab},
          Case{0xC7, UIKey::Home}, Case{0xCF, UIKey::End}, Case{0xCB, UIKey::Left},
          Case{0xCD, UIKey::Right}, Case{0xC8, UIKey::Up}, Case{0xD0, UIKey::Down},
          Case{0xC9, UIKey::PageUp}, Case{0xD1, UIKey::PageDown}, Case{0xD2, UIKey::Insert},
          Case{0xD3, UIKey::Delete},
          // Keys the UI is not sent: between the letter rows, modifiers,
          // and the keys whose virtual-key codes are copy, paste, cut and
          // undo (numpad 3, F7, F9, F11).
          Case{0x1A, 0}, Case{0x2A, 0}, Case{0x1D, 0}, Case{0x51, 0}, Case{0x41, 0}, Case{0x43, 0},
          Case{0x57, 0}, Case{0x00, 0}, Case{0xFF, 0}}) {
        EXPECT_EQ(UIKeyFromScanCode(c.scanCode), c.key) << std::hex << int{c.scanCode};
    }
}

// On Windows the virtual-key codes of numpad 3, F7, F9 and F11 are 0x63, 0x76, 0x78 and 0x7A, the
// same numbers as the letters c, v, x and z. Passing them on unchanged would make a plain F7 read
// as paste.
TEST(UIKeyCodesTest, NoKeyIsReadAsAnEditingCommandWithoutControl) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        UIMessage message;
        message.kind = UIMessage::KeyDown;
        message.key = UIKeyFromScanCode(static_cast<uint8_t>(scanCode));
        EXPECT_FALSE(message.IsCopy() || message.IsPaste() || message.IsCut() ||
                     message.key == UIKey::Undo)
            << std::hex << scanCode;
    }
}

TEST(UIKeyCodesTest, ModifiersByScanCode) {
    struct Case {
        uint8_t scanCode;
        UIModifierKey modifier;
    };
    // Left and right control, and left and right alt, differ by 0x80; the shifts have unrelated
    // codes, so the sides cannot be told by that bit alone.
    for (const Case& c :
         {Case{0x2A, UIModifierKey::LeftShift}, Case{0x36, UIModifierKey::RightShift},
          Case{0x1D, UIModifierKey::LeftControl}, Case{0x9D, UIModifierKey::RightControl},
          Case{0x38, UIModifierKey::LeftAlt}, Case{0xB8, UIModifierKey::RightAlt},
          Case{0x1E, UIModifierKey::None}}) {
        EXPECT_EQ(UIModifierFromScanCode(c.scanCode), c.modifier) << std::hex << int{c.scanCode};
    }
}

}  // namespace
