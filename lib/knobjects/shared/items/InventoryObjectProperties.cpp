/*
 * Turns key and text pairs into the fields of an inventory record. SetProperty tries the
 * zoom-level prefix first, then a key table shared by all records, and passes what is left to
 * GameObjectProperties. Zoom levels stay outside the table because their keys carry a number that
 * picks the list entry.
 */
#include "knobjects/shared/items/InventoryObjectProperties.h"

#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using IOP = InventoryObjectProperties;

using InventoryKey = PropertyFieldKey<IOP>;

const RecordKeyTable<IOP>& Keys() {
    // The table is built once, on the first call, and is read-only afterwards.
    static const RecordKeyTable<IOP> table = [] {
        RecordKeyTable<IOP> t;
        const std::pair<const char*, uint32_t> flagKeys[] = {
            {"fitsinbackholster", IOP::kFitsInBackHolster},
            {"fitsinhipholster", IOP::kFitsInHipHolster},
            {"works_nopvp", IOP::kWorksNoPvp},
            {"deployable_delete_after_deployed", IOP::kDeployableDeleteAfterDeployed},
            {"deployable_use_player_orientation", IOP::kDeployableUsePlayerOrientation},
            {"can_be_carried", IOP::kCanBeCarried},
            {"usable_from_inventory", IOP::kUsableFromInventory},
            {"usable_from_hand", IOP::kUsableFromHand},
            {"can_have_shortcut", IOP::kCanHaveShortcut},
            {"deployable", IOP::kDeployable},
            {"delete_after_use", IOP::kDeleteAfterUse},
            {"nodrop", IOP::kNoDrop},
            {"nofavorites", IOP::kNoFavorites},
            {"allowed_in_trunk", IOP::kAllowedInTrunk},
            {"fits_in_pilot_mount", IOP::kFitsInPilotMount},
            {"fits_in_gunner_mount", IOP::kFitsInGunnerMount},
            {"uses_two_back_holsters", IOP::kUsesTwoBackHolsters},
        };
        for (const auto& [name, bit] : flagKeys) {
            // These rows all write to the one inventoryFlags word and differ only in the bit. A
            // new flag needs an enum value below 32, since TestInventoryFlag answers false from 32
            // up, and a row in the list above.
            t.AddFlag(name, &IOP::inventoryFlags, bit);
        }
        t.Add("deployable_object_name", &IOP::deployableObjectName);
        t.Add("deployable_object_animation_trigger", &IOP::deployableObjectAnimationTrigger);
        // Both time fields hold seconds, so their keys go through the millisecond reader instead
        // of being stored as written.
        t.Add("holstertime", InventoryKey::Milliseconds{&IOP::holsterTime});
        t.Add("equiptime", InventoryKey::Milliseconds{&IOP::equipTime});
        t.Add("icon_width", &IOP::iconWidth);
        t.Add("icon_height", &IOP::iconHeight);
        t.Add("stack_size_max", &IOP::stackSizeMax);
        t.Add("deployrange", &IOP::deployRange);
        t.Add("useable_object_types", &IOP::useableObjectTypes);
        return t;
    }();
    return table;
}

}  // namespace FILE_LOCAL
}  // namespace

// Bits 3, 8, 9 and 13 start set, giving 0x2308, so a record has to switch these abilities off
// explicitly. The single zoom level of 1.0 keeps the list from ever being empty.
InventoryObjectProperties::InventoryObjectProperties()
    : inventoryFlags((1u << kCanBeCarried) | (1u << kDeployableDeleteAfterDeployed) |
                     (1u << kDeployableUsePlayerOrientation) | (1u << kAllowedInTrunk)),
      zoomLevels{1.0f} {
    FILE_LOCAL::Keys();
}

InventoryObjectProperties::~InventoryObjectProperties() = default;

float InventoryObjectProperties::GetZoomLevel(uint32_t index) const {
    return index < zoomLevels.size() ? zoomLevels[index] : 1.0f;
}

bool InventoryObjectProperties::SetZoomLevel(std::vector<float>& levels, const char* number,
                                             const char* text) {
    // Value and number are both parsed before the list is touched, so a failure leaves it as it
    // was.
    float value = 0.0f;
    if (!ParseFloat(text, value)) {
        return false;
    }
    uint32_t index = 0;
    const char* rest = nullptr;
    if (NumberedKey::Read(number, index, rest) != NumberedKey::Result::kIndex) {
        return false;
    }
    // On a new record, number 3 grows the list from one entry to four: entry 0 keeps 1.0, entries
    // 1 and 2 become 0.0, and entry 3 takes the value. GetZoomLevel then returns 0.0 for the gaps
    // but 1.0 past the end.
    if (levels.size() < index + 1u) {
        levels.resize(index + 1u, 0.0f);
    }
    levels[index] = value;
    return true;
}

bool InventoryObjectProperties::SetProperty(StringRef key, const char* text) {
    if (NumberedKey::HasPrefix(key.c_str(), kZoomLevelKey)) {
        // Every key with this prefix is a zoom key: one without a usable
        // number changes nothing and is not kept as text.
        return SetZoomLevel(zoomLevels, key.c_str() + std::strlen(kZoomLevelKey), text);
    }
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        // A known key ends here even if its text is rejected; the base class is not asked as well.
        return row->Read(*this, text);
    }
    return GameObjectProperties::SetProperty(key, text);
}
