/*
 * Builds the constant message table from the header's row lists and finds rows in it, by index for
 * an id and by linear search for a key.
 */
#include "knclient/hud/HUDMessageCatalogue.h"

#include <array>

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

// The lists stand in the same order as in HUDMessageId, so row n belongs to id n; GetHUDMessage
// depends on it.
constexpr std::array<HUDMessageRow, static_cast<size_t>(HUDMessageId::kCount)> kRows = {{
#define KORVANE_HUD_MESSAGE_ROW(name, key, shape, action, fade, hold, echo) \
    {HUDMessageId::k##name, key, HUDMessageShape::shape, action, fade, hold, echo},
    KORVANE_HUD_PLAIN_MESSAGES(KORVANE_HUD_MESSAGE_ROW)
        KORVANE_HUD_OBJECT_MESSAGES(KORVANE_HUD_MESSAGE_ROW)
#undef KORVANE_HUD_MESSAGE_ROW
}};

}  // namespace FILE_LOCAL
}  // namespace

std::span<const HUDMessageRow> GetHUDMessageCatalogue() {
    return FILE_LOCAL::kRows;
}

const HUDMessageRow& GetHUDMessage(HUDMessageId id) {
    return FILE_LOCAL::kRows[static_cast<size_t>(id)];
}

// An unknown or empty key runs through the whole table and gives null.
const HUDMessageRow* FindHUDMessage(std::string_view key) {
    for (const HUDMessageRow& row : FILE_LOCAL::kRows) {
        if (key == row.key) {
            return &row;
        }
    }
    return nullptr;
}
