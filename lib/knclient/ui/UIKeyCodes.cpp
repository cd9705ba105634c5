/*
 * Finds the UI key of a scan code by searching a short table of named keys and then four character
 * rows whose scan codes are consecutive. Modifier keys have their own lookup; their scan codes
 * appear in neither the table nor the rows, so UIKeyFromScanCode returns 0 for them.
 */
#include "knclient/ui/UIKeyCodes.h"

#include <array>
#include <utility>

#include "ui/UIMessage.h"

namespace {
namespace FILE_LOCAL {

struct KeyRow {
    uint8_t scanCode;
    uint16_t key;
};

// Keyboard rows of letters by scan code, then the keys with codes of their own.
constexpr char kTopRow[] = "QWERTYUIOP";    // 0x10 to 0x19
constexpr char kHomeRow[] = "ASDFGHJKL";    // 0x1E to 0x26
constexpr char kBottomRow[] = "ZXCVBNM";    // 0x2C to 0x32
constexpr char kDigitRow[] = "1234567890";  // 0x02 to 0x0B

constexpr std::array<KeyRow, 16> kNamedKeys = {{
    {0x01, UIKey::Escape},
    {0x0E, UIKey::Backspace},
    {0x0F, UIKey::Tab},
    {0x1C, UIKey::Enter},
    {0x39, UIKey::Space},
    {0x9C, UIKey::Enter},  // keypad Enter
    {0xC7, UIKey::Home},
    {0xC8, UIKey::Up},
    {0xC9, UIKey::PageUp},
    {0xCB, UIKey::Left},
    {0xCD, UIKey::Right},
    {0xCF, UIKey::End},
    {0xD0, UIKey::Down},
    {0xD1, UIKey::PageDown},
    {0xD2, UIKey::Insert},
    {0xD3, UIKey::Delete},
}};

// The position in the row is the distance from its first scan code: with first 0x1E, scan code
// 0x20 reaches index 2 of the home row, 'D'. The terminator ends the search, so 0 can only mean a
// miss.
uint16_t FromRow(const char* row, uint8_t first, uint8_t scanCode) {
    for (uint8_t i = 0; row[i] != '\0'; ++i) {
        if (scanCode == first + i) {
            return static_cast<uint16_t>(row[i]);
        }
    }
    return 0;
}

}  // namespace FILE_LOCAL
}  // namespace

uint16_t UIKeyFromScanCode(uint8_t scanCode) {
    using namespace FILE_LOCAL;
    for (const KeyRow& row : kNamedKeys) {
        if (row.scanCode == scanCode) {
            return row.key;
        }
    }
    // std::pair deduces const char* for each row, which lets arrays of different lengths share one
    // initializer list.
    for (const auto& [row, first] :
         {std::pair{kTopRow, uint8_t{0x10}}, std::pair{kHomeRow, uint8_t{0x1E}},
          std::pair{kBottomRow, uint8_t{0x2C}}, std::pair{kDigitRow, uint8_t{0x02}}}) {
        // The rows' ranges do not overlap, so their order does not affect the result.
        if (const uint16_t key = FromRow(row, first, scanCode)) {
            return key;
        }
    }
    return 0;
}

UIModifierKey UIModifierFromScanCode(uint8_t scanCode) {
    switch (scanCode) {
        case 0x2A:
            return UIModifierKey::LeftShift;
        case 0x36:
            return UIModifierKey::RightShift;
        case 0x1D:
            return UIModifierKey::LeftControl;
        case 0x9D:
            return UIModifierKey::RightControl;
        case 0x38:
            return UIModifierKey::LeftAlt;
        case 0xB8:
            return UIModifierKey::RightAlt;
        default:
            return UIModifierKey::None;
    }
}
