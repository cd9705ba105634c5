/*
 * Turns a terminal's flat list of entries into rows of icons for a listbox. FillItemGrid walks the
 * entries with one OpenRow as its working state: a heading or item closes the previous row and
 * opens a new one, AddIcon adds the pictures, and CloseRow positions them and hands the row to the
 * data source. Positions have to wait for the close, since icons are laid out from the right and
 * the last one must be known. The screens' differences come in through ItemGridRules.
 */
#include "knclient/terminals/TerminalItemGrid.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kIconsPerRow = 9;
constexpr int32_t kIconGap = 5;

std::u16string Decimal(int32_t value) {
    return ToWideString(std::to_string(value));
}

std::string NumberedKey(const char* prefix, int32_t number, const char* suffix = "") {
    return std::string(prefix) + std::to_string(number) + suffix;
}

// The row being built and the icons it has got so far.
struct OpenRow {
    UIRef<UIData> row;
    bool listed = false;
    int32_t counter = 0;  // the icon number the next icon takes
    int32_t highest = 0;  // the highest icon number used
    std::array<int32_t, kIconsPerRow + 1> width{};
    std::array<bool, kIconsPerRow + 1> present{};
};

// Lays the icons out from the right edge; a number without an icon takes
// no room.
int32_t CloseRow(OpenRow& open, UIDataSource& rows, int32_t listboxWidth) {
    if (!open.row) {
        return 0;
    }
    // With a width of 300 and icons 1 and 2 of widths 25 and 40, the start is 295. Icon 2 gets x =
    // 255, the position moves to 250, and icon 1 gets x = 225.
    int32_t position = listboxWidth - kIconGap;
    for (int32_t n = open.highest; n >= 1; --n) {
        if (!open.present[n]) {
            continue;
        }
        (void)open.row->SetProperty(NumberedKey("item", n, ".x"),
                                    Decimal(position - open.width[n]));
        position -= open.width[n] + kIconGap;
    }
    int32_t listed = 0;
    // An unlisted row is built like any other but dropped by the reset below. The row counts only
    // when the data source accepts it.
    if (open.listed) {
        listed = rows.AddChild(open.row.Get()) ? 1 : 0;
    }
    // The reset also clears the widths and present marks; otherwise the next row would reserve
    // room for icons it does not have.
    open = OpenRow();
    return listed;
}

// Needs an open row whose counter is at least 1, which FillItemGrid sees to when it starts a row.
void AddIcon(OpenRow& open, const TerminalItem& entry, const ItemGridRules& rules) {
    const int32_t number = open.counter;
    // The number is used up before the icon is looked up, so an item without an icon leaves a gap:
    // if the second of three has none, numbers 1 and 3 are set. After 9 the count returns to 1,
    // and a tenth icon replaces the first one's width and keys.
    open.counter = number >= kIconsPerRow ? 1 : number + 1;
    ItemIcon icon;
    if (!rules.findIcon || !rules.findIcon(entry.typeName, icon)) {
        return;
    }
    const int32_t width = IconWidth(rules.widthRule, icon.width, icon.height, number);
    open.width[number] = width;
    open.present[number] = true;
    open.highest = std::max(open.highest, number);
    UIData& row = *open.row;
    (void)row.SetProperty(NumberedKey("item", number, ".w"), Decimal(width));
    (void)row.SetProperty(NumberedKey("item", number, ".icon"), ToWideString(icon.path));
    (void)row.SetProperty(
        NumberedKey("item", number, ".name"),
        ToWideString(entry.typeName.c_str() != nullptr ? entry.typeName.c_str() : ""));
    (void)row.SetProperty(NumberedKey("HasItem", number), u"true");
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t IconWidth(IconWidthRule rule, int32_t width, int32_t height, int32_t number) {
    constexpr int32_t kFitted = 25;
    constexpr int32_t kFrameSubIcon = 30;
    if (rule == IconWidthRule::kFrameWeapons) {
        return number <= 1 ? width : kFrameSubIcon;
    }
    if (rule == IconWidthRule::kGrid) {
        // Both sides must reach 61 for the fixed width. A 64 by 64 icon takes 25, a 60 by 40 icon
        // is halved to 30, and a 60 by 35 icon keeps 60.
        if (width >= 61 && height >= 61) {
            return kFitted;
        }
        return height > 35 ? width / 2 : width;
    }
    // The general formula would give this size 67 / (67 / 25) = 67 / 2 = 33, so it has its own
    // case.
    if (width == 67 && height == 67) {
        return kFitted;
    }
    // An icon lower than 25 pixels would divide by zero: it keeps its width.
    const int32_t divisor = height / kFitted;
    return divisor > 0 ? width / divisor : width;
}

int32_t FillItemGrid(UIDataSource& rows, const std::vector<TerminalItem>& entries,
                     const ItemGridRules& rules) {
    using namespace FILE_LOCAL;
    rows.Clear();
    const terminalwidgets::AvailabilityColours colours(ColorManager::Instance());
    OpenRow open;
    int32_t listed = 0;
    for (const TerminalItem& entry : entries) {
        const bool heading = entry.Test(TerminalItem::kHeading);
        // The heading bit wins when an entry carries both bits.
        const bool subItem = !heading && entry.Test(TerminalItem::kSubItem);
        // A sub-item with no row to join opens one of its own, so that AddIcon has a row to write
        // to. It still skips the item keys further down. A sub-item right after a heading joins
        // the heading's row.
        if (!subItem || !open.row) {
            listed += CloseRow(open, rows, rules.listboxWidth);
            open.row = MakeUIRef<UIData>();
            open.row->SetName(entry.typeName.c_str() != nullptr ? entry.typeName.c_str() : "");
            open.counter = 1;
            // The entry that opens the row decides whether it is listed; the bits of sub-items
            // that join later have no say in it.
            open.listed = rules.listEveryRow || heading || entry.Test(TerminalItem::kAvailable);
            (void)open.row->SetProperty("internationalize", entry.displayName);
        }
        UIData& row = *open.row;
        if (heading) {
            (void)row.SetProperty("IsHeading", u"true");
            if (rules.purchaseKeys) {
                (void)row.SetProperty("IsNotHeading", u"false");
            }
            (void)row.SetProperty("IsItem", u"false");
            (void)row.SetProperty("IsSubitem", u"false");
            continue;
        }
        if (!subItem) {
            if (rules.headingKeys) {
                (void)row.SetProperty("IsHeading", u"false");
            }
            (void)row.SetProperty("IsItem", u"true");
            (void)row.SetProperty("IsSubitem", u"false");
            bool usable = !entry.Test(TerminalItem::kLocked);
            // The screen's rule is asked even for a locked entry, because it may add keys to the
            // row, as the equipment screen does with purchaseID.
            if (rules.available && !rules.available(entry, row)) {
                usable = false;
            }
            if (rules.purchaseKeys) {
                // A running delay changes only the text. It does not make the row unusable, so
                // colour and availability stay as decided above.
                const uint32_t left = rules.delayLeft ? rules.delayLeft(entry.typeName) : 0;
                char16_t buffer[32] = {};
                (void)row.SetProperty("time",
                                      left > 0 ? std::u16string(FormatDuration(buffer, left, true))
                                               : std::u16string());
                (void)row.SetProperty("IsNotHeading", u"true");
                // Only the negative value is written, so readers of this key have to treat a row
                // without it as available.
                if (!usable) {
                    (void)row.SetProperty("available", u"false");
                }
            }
            (void)row.SetProperty("color", usable ? colours.available : colours.unavailable);
        }
        AddIcon(open, entry, rules);
    }
    // No further entry follows to close the last row. If there were no entries at all, this adds
    // 0.
    listed += CloseRow(open, rows, rules.listboxWidth);
    return listed;
}
