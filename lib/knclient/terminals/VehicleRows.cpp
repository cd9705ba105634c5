/*
 * Builds the rows of a vehicle list and keeps their purchase delays current. VehicleRowRulesFor
 * packs the player's armour, timers and icon lookup into callbacks; FillVehicleRows uses them to
 * make the rows, and RefreshVehicleRowDelays later rewrites just the delay text in place. The
 * row's name is the vehicle type, and it is the link between the two passes, so it must not be
 * changed in between.
 */
#include "knclient/terminals/VehicleRows.h"

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "ui/UIBaseObject.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"

namespace {
namespace FILE_LOCAL {

// The colour-table entry that AvailabilityColours uses for rows that can be had.
constexpr int32_t kRowColour = 57;
constexpr int32_t kIconMargin = 25;

std::u16string Decimal(int32_t value) {
    return ToWideString(std::to_string(value));
}

}  // namespace FILE_LOCAL
}  // namespace

bool DriverAcceptsArmor(StringRef vehicle, int32_t armorType) {
    PropertiesManager* properties = PropertiesManager::Instance();
    VehicleProperties* record =
        properties != nullptr ? properties->FindVehicleProperties(vehicle) : nullptr;
    if (record == nullptr) {
        return true;
    }
    for (const auto& seat : record->seats) {
        if (seat != nullptr && seat->TestSeatFlag(VehicleAvatarMountPointProperties::kIsDriver)) {
            // The first seat flagged as the driver's decides; later seats are not consulted.
            return seat->AcceptsArmorType(armorType);
        }
    }
    return true;
}

std::u16string PurchaseDelayText(uint32_t seconds) {
    if (seconds == 0) {
        // RefreshVehicleRowDelays relies on this empty text to recognise that a delay has ended.
        return std::u16string();
    }
    char16_t buffer[32] = {};
    return FormatDuration(buffer, seconds, true);
}

// The callbacks hold bare pointers to the avatar and `root` and a reference to the context's
// clock, so the rules must not outlive any of them. Armour and time are read when a callback runs,
// not when the rules are made.
VehicleRowRules VehicleRowRulesFor(const ClientContext& context, Avatar& avatar, UIBaseObject* root,
                                   int32_t listboxWidth) {
    VehicleRowRules rules;
    rules.listboxWidth = listboxWidth;
    Avatar* player = &avatar;
    rules.armorOk = [player](StringRef type) {
        return DriverAcceptsArmor(type, player->GetArmorType());
    };
    rules.delayLeft = [player, &clock = context.clock](StringRef type) -> uint32_t {
        const uint32_t now = clock.wallSeconds;
        const uint32_t end = player->GetPurchaseTimer(type);
        // An end of 95 at time 50 leaves 45; an end already passed gives 0 instead of a wrapped
        // unsigned difference.
        return end > now ? end - now : 0;
    };
    rules.findIcon = [player, root](StringRef type, ItemIcon& icon) {
        if (root == nullptr || type.c_str() == nullptr) {
            return false;
        }
        const std::string base = std::string("/ItemIcons1GridHigh.") + type.c_str();
        std::vector<std::string> paths;
        if (const char* empire = player->GetEmpireCode()) {
            paths.push_back(base + "_" + empire);
        }
        paths.push_back(base);
        for (const std::string& path : paths) {
            if (auto* style = static_cast<UIImageStyle*>(
                    root->GetObjectFromPathTyped(path, UITypeId::ImageStyle))) {
                icon.path = path;
                icon.width = style->GetWidth();
                icon.height = style->GetHeight();
                return true;
            }
        }
        return false;
    };
    return rules;
}

int32_t FillVehicleRows(const ClientContext& context, UIDataSource& rows,
                        const std::vector<TerminalItem>& entries, const VehicleRowRules& rules) {
    rows.Clear();
    const std::u16string colour = context.colours.GetColorString(FILE_LOCAL::kRowColour);
    int32_t count = 0;
    for (const TerminalItem& entry : entries) {
        // Such entries get no row, so a row's index need not match its entry's index.
        if (entry.Test(TerminalItem::kLocked) || entry.typeName.c_str() == nullptr) {
            continue;
        }
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetName(entry.typeName.c_str());
        // An unset callback lifts its restriction: without armorOk every armour passes, without
        // delayLeft the delay is 0, and without findIcon the row has no icon.
        const bool armorOk = !rules.armorOk || rules.armorOk(entry.typeName);
        (void)row->SetProperty(
            "ValidArmor",
            armorOk ? std::u16string() : std::u16string(context.strings.Lookup("@InvalidArmor")));
        (void)row->SetProperty("armorok", armorOk ? u"true" : u"false");
        (void)row->SetProperty("internationalize", entry.displayName);
        (void)row->SetProperty(
            "time", PurchaseDelayText(rules.delayLeft ? rules.delayLeft(entry.typeName) : 0));
        (void)row->SetProperty("color", colour);
        ItemIcon icon;
        const bool hasIcon = rules.findIcon && rules.findIcon(entry.typeName, icon);
        // Without an icon the "item." properties stay unset, and "HasIcon" is what tells the two
        // cases apart. With a list 300 wide and an icon 64 wide, item.x is 300 - 64 - 25 = 211.
        if (hasIcon) {
            (void)row->SetProperty("item.icon", ToWideString(icon.path));
            (void)row->SetProperty("item.x", FILE_LOCAL::Decimal(rules.listboxWidth - icon.width -
                                                                 FILE_LOCAL::kIconMargin));
            (void)row->SetProperty("item.w", FILE_LOCAL::Decimal(icon.width));
        }
        (void)row->SetProperty("HasIcon", hasIcon ? u"true" : u"false");
        if (rows.AddChild(row.Get())) {
            ++count;
        }
    }
    return count;
}

bool RefreshVehicleRowDelays(UIDataSource& rows, const VehicleRowRules& rules) {
    bool ranOut = false;
    UIObjectList children;
    rows.GetChildren(children);
    for (UIBaseObject* row : children) {
        const StringRef type = InternName(row->GetName().c_str());
        const std::u16string time = PurchaseDelayText(rules.delayLeft ? rules.delayLeft(type) : 0);
        std::u16string old;
        const bool had = row->GetProperty("time", old);
        // Rows whose text has not changed are not written again.
        if (had && old == time) {
            continue;
        }
        // Just the step from some text to none counts: "0:01" to empty answers true, "0:05" to
        // "0:04" does not, and a row that had no "time" before does not either.
        ranOut = ranOut || (time.empty() && !old.empty());
        (void)row->SetProperty("time", time);
    }
    return ranOut;
}
