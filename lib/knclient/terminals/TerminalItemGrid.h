#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "knclient/objects/terminals/TerminalItem.h"

class UIData;
class UIDataSource;

// How a screen sizes the icons of its rows: the equipment screens fit big
// icons into 25 pixels and halve tall ones; the rearm and ammunition
// screens scale every icon to a height of 25; the battle-frame weapons keep
// the first icon's own width and give every further one 30.
enum class IconWidthRule { kGrid, kScaled, kFrameWeapons };

// An icon image found for an item: its UI path and its size in pixels.
struct ItemIcon {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
};

// What the screens' rows differ in, and where the fill reads what it needs.
struct ItemGridRules {
    IconWidthRule widthRule = IconWidthRule::kGrid;
    // Every row goes into the list, whatever the entry's "show" bit says.
    bool listEveryRow = false;
    // Item rows carry "time", "available" and heading rows "IsNotHeading".
    bool purchaseKeys = false;
    // Item rows carry "IsHeading" "false" (the battle-frame rows do not).
    bool headingKeys = true;
    // Icons are laid out from this edge leftwards.
    int32_t listboxWidth = 0;
    // The item's icon; false when it has none.
    std::function<bool(StringRef name, ItemIcon& icon)> findIcon;
    // Seconds of the item's purchase delay left; 0 when none.
    std::function<uint32_t(StringRef name)> delayLeft;
    // The screen's own rule: false marks the item unavailable; it may add
    // keys of its own to the row.
    std::function<bool(const TerminalItem& entry, UIData& row)> available;
};

// The width an icon of that size takes in its row as icon `number` (1-9).
int32_t IconWidth(IconWidthRule rule, int32_t width, int32_t height, int32_t number = 1);

// Rebuilds the rows of the data source from the terminal's entries: a
// heading or an item starts a row, sub-items join it as its next icons (at
// most nine; the tenth starts again at icon 1).  Answers how many rows went
// into the list.
int32_t FillItemGrid(UIDataSource& rows, const std::vector<TerminalItem>& entries,
                     const ItemGridRules& rules);
