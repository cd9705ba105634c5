#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/objects/terminals/TerminalItem.h"
#include "knclient/terminals/TerminalItemGrid.h"

class Avatar;
struct ClientContext;
class UIBaseObject;
class UIDataSource;

// What the vehicle rows of the vehicle and battle-frame screens read: where
// the icon sits, the icon of a type, whether the player's armour may drive
// it and how long its purchase delay still runs.
struct VehicleRowRules {
    int32_t listboxWidth = 0;
    // The type's icon (the empire's picture first); false without one.
    std::function<bool(StringRef type, ItemIcon& icon)> findIcon;
    std::function<bool(StringRef type)> armorOk;
    // Seconds of the type's purchase delay left; 0 when none.
    std::function<uint32_t(StringRef type)> delayLeft;
};

// The driver's seat of the type takes the armour; a type without a record
// or without a driver's seat takes any.
bool DriverAcceptsArmor(StringRef vehicle, int32_t armorType);

// The short "m:ss" text of a delay; empty for 0.
std::u16string PurchaseDelayText(uint32_t seconds);

// The rules of the player's avatar: its armour, its purchase delays and the
// icon styles below `root` ("/ItemIcons1GridHigh.<type>_<empire>", then
// "/ItemIcons1GridHigh.<type>").
VehicleRowRules VehicleRowRulesFor(const ClientContext& context, Avatar& avatar, UIBaseObject* root,
                                   int32_t listboxWidth);

// Rebuilds the rows of the data source: one per entry not marked locked,
// named after the type, with its text, the armour warning, the delay, the
// colour and the icon laid 25 from the list's right edge.  Answers the
// number of rows.
int32_t FillVehicleRows(const ClientContext& context, UIDataSource& rows,
                        const std::vector<TerminalItem>& entries, const VehicleRowRules& rules);

// Rewrites the "time" of every row from its type's delay; true when a delay
// ran out (a row's time became empty).
bool RefreshVehicleRowDelays(UIDataSource& rows, const VehicleRowRules& rules);
