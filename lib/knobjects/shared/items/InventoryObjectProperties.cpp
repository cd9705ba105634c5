#include "knobjects/shared/items/InventoryObjectProperties.h"

#include <strings.h>

#include <cstring>
#include <map>

#include "core/FileLocal.h"
#include "knobjects/shared/items/NumberedKey.h"

namespace {
namespace FILE_LOCAL {
using IOP = InventoryObjectProperties;

struct InventoryKeys {
    std::map<StringRef, uint32_t> flags;
    StringRef deployableObjectName{"deployable_object_name"};
    StringRef deployableObjectAnimationTrigger{"deployable_object_animation_trigger"};
    StringRef holsterTime{"holstertime"};
    StringRef equipTime{"equiptime"};
    StringRef iconWidth{"icon_width"};
    StringRef iconHeight{"icon_height"};
    StringRef stackSizeMax{"stack_size_max"};
    StringRef deployRange{"deployrange"};

    InventoryKeys() {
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
            flags.emplace(InternName(name), bit);
        }
    }
};

const InventoryKeys& Keys() {
    static const InventoryKeys keys;
    return keys;
}

}  // namespace FILE_LOCAL
}  // namespace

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
    float value = 0.0f;
    if (!ParseFloat(text, value)) {
        return false;
    }
    uint32_t index = 0;
    const char* rest = nullptr;
    if (NumberedKey::Read(number, index, rest) != NumberedKey::Result::kIndex) {
        return false;
    }
    if (levels.size() < index + 1u) {
        levels.resize(index + 1u, 0.0f);
    }
    levels[index] = value;
    return true;
}

bool InventoryObjectProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::InventoryKeys& keys = d::Keys();
    if (NumberedKey::HasPrefix(key.c_str(), kZoomLevelKey)) {
        // Every key with this prefix is a zoom key: one without a usable
        // number changes nothing and is not kept as text.
        return SetZoomLevel(zoomLevels, key.c_str() + std::strlen(kZoomLevelKey), text);
    }
    if (auto it = keys.flags.find(key); it != keys.flags.end()) {
        return ParseFlag(text, inventoryFlags, 1u << it->second);
    }
    if (key == keys.deployableObjectName) {
        return ParseStringRef(text, deployableObjectName);
    }
    if (key == keys.deployableObjectAnimationTrigger) {
        return ParseStringRef(text, deployableObjectAnimationTrigger);
    }
    if (key == keys.holsterTime) {
        return ParseMilliseconds(text, holsterTime);
    }
    if (key == keys.equipTime) {
        return ParseMilliseconds(text, equipTime);
    }
    if (key == keys.iconWidth) {
        return ParseInteger(text, iconWidth);
    }
    if (key == keys.iconHeight) {
        return ParseInteger(text, iconHeight);
    }
    if (key == keys.stackSizeMax) {
        return ParseInteger(text, stackSizeMax);
    }
    if (key == keys.deployRange) {
        return ParseFloat(text, deployRange);
    }
    if (strcasecmp(key.c_str(), "useable_object_types") == 0) {
        useableObjectTypes.clear();
        return ParseStringRefVector(text, useableObjectTypes,
                                    "lib/knobjects/shared/InventoryObjectProperties");
    }
    return GameObjectProperties::SetProperty(key, text);
}
