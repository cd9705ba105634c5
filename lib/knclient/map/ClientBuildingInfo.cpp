/*
 * Keeps the client's view of one building and updates its map display when a value changes. The
 * setters share a pattern: compare with the stored value, return if it is equal and mForceRefresh
 * is off, store it, then refresh the part of the display that depends on it. Two of them also
 * print chat lines through the manager's host, which may be absent. The remaining methods answer
 * questions from the stored state, such as respawn delay, colour and the level at a height.
 */
#include "knclient/map/ClientBuildingInfo.h"

#include <cstdio>
#include <string>

#include "core/text/Utf8.h"
#include "knclient/map/BuildingTypeGroups.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/ZoneDataHost.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knshare/zones/ZoneTable.h"

// Copies the zone's record, then adds what the property files say about this building and its
// type. The manager is held by reference and must outlive the object.
ClientBuildingInfo::ClientBuildingInfo(const ZoneBuildingInfo& source, std::u16string displayName,
                                       std::u16string typeName, ClientZoneDataManager& manager)
    : ZoneBuildingInfo(source),
      mManager(manager),
      mDisplayName(std::move(displayName)),
      mTypeName(std::move(typeName)),
      mCtfBuilding(source.IsCaptureTheFlag()) {
    const char* mapName = GetZoneMapName(static_cast<int32_t>(GetZone()));
    if (const MapProperties* map = mManager.FindMapProperties(InternName(mapName))) {
        std::string text;
        const std::string key = std::string("mapNameOffset_") + GetObjectName().c_str();
        std::vector<float> values;
        // The label offset is keyed by the building's object name and taken only if the text
        // parses to exactly two numbers; otherwise the offset stays as it was initialised.
        if (map->GetPropertyText(InternName(key.c_str()), text) &&
            Properties::ParseFloatVector(text.c_str(), values) && values.size() == 2) {
            mLabelOffset[0] = values[0];
            mLabelOffset[1] = values[1];
        }
    }
    // A type without properties leaves the respawn values as they were initialised.
    if (const BuildingProperties* type = mManager.FindBuildingProperties(GetTypeName())) {
        mRespawnTime = type->respawnTime;
        mCryoRespawnModifier = type->cryoFacilityRespawnDelayBenefitModifier;
        mBindModuleRespawnModifier = type->bindModuleRespawnDelayBenefitModifier;
        mRespawnHackPenalty = type->respawnTimeHackPenalty;
    }
}

ClientBuildingInfo::~ClientBuildingInfo() {
    DestroyAllOverlays();
}

// --- setters -------------------------------------------------------------------------------

void ClientBuildingInfo::SetEmpire(int32_t empire) {
    // The stored 8-bit field reads back as a signed byte.
    if (static_cast<int8_t>(empire) == GetEmpire() && !mForceRefresh) {
        return;
    }
    // Stored before the refresh, which takes no argument and so has only the stored state to draw
    // from.
    ZoneBuildingInfo::SetEmpire(empire);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetHackEmpire(int32_t empire) {
    // Narrowed as in SetEmpire: a 255 becomes -1 and so equals a stored -1.
    if (static_cast<int8_t>(empire) == GetHackEmpire() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetHackEmpire(empire);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetClaimId(int32_t claimId) {
    if (claimId == GetClaimId() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetClaimId(claimId);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetClaimantName(const std::u16string& name) {
    if (name == GetClaimantName() && !mForceRefresh) {
        return;
    }
    // A copy is taken before the base overwrites the name, because the message for a dropped claim
    // names the outfit that held it.
    const std::u16string old = GetClaimantName();
    ZoneBuildingInfo::SetClaimantName(name);
    OutfitClaimMessage(old, name);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetClaimTag(int32_t tag) {
    if (tag == GetClaimTag() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetClaimTag(tag);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetLevel(int32_t level) {
    if (level == GetLevel() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetLevel(level);
    RefreshResourceText(level);
}

void ClientBuildingInfo::SetStateCode(uint32_t code) {
    // Only the low two bits count in the comparison: a code of 5 equals a stored 1 and causes no
    // refresh.
    if ((code & 0x3u) == GetStateCode() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetStateCode(code);
    RefreshGeneratorIcon();
}

// Adds the module benefits to the given bits. It reads the lattice and cavern lock modules as they
// are stored now, so those must be up to date before SetIndicatorBits is called.
uint32_t ClientBuildingInfo::DeriveBenefitMask(uint32_t mask) const {
    bool cavernOnly = false;
    for (uint32_t type = 2; type <= 7; ++type) {
        const uint32_t bit = 1u << type;
        // True once some module type from 2 to 7 is present in the cavern lock set alone, with
        // neither a timer nor a lattice bit.
        cavernOnly = cavernOnly || (!HasModuleTimer(type) && (GetLatticeModules() & bit) == 0 &&
                                    (GetCavernLockModules() & bit) != 0);
    }
    // The two bits added here exclude each other, with 0x40 first. For a mask of 0x01, no cavern
    // benefit, no timers and a cavern lock set of 0x04, an empty lattice set gives 0x41; a lattice
    // set of 0x04 as well gives 0x21.
    if (HasCavernBenefit() || cavernOnly) {
        mask |= 0x40u;
    } else if (GetLatticeModules() != 0 || GetCavernLockModules() != 0) {
        mask |= 0x20u;
    }
    return mask & 0x7Fu;
}

void ClientBuildingInfo::SetIndicatorBits(uint32_t bits) {
    // The derived mask is what gets stored, so the comparison must use it too; the raw bits could
    // differ from the stored value although nothing changed.
    const uint32_t mask = DeriveBenefitMask(bits);
    if (mask == GetIndicatorBits() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetIndicatorBits(mask);
    LayOutBenefitRow(mask);
}

int32_t ClientBuildingInfo::GetDensity(uint32_t index) const {
    if (!HasEmpireValues() || index > 7) {
        return 0;
    }
    // The two groups of four form one range: index 2 reads value A 2 and index 5 reads value B 1.
    // An index above 7, or a building without empire values, gives 0.
    return index < 4 ? GetEmpireValueA(index) : GetEmpireValueB(index - 4);
}

void ClientBuildingInfo::SetEmpireValueA(uint32_t index, int32_t value) {
    // The range and presence tests come first, so the stored value is read only when it exists. In
    // the other cases the call goes on to the base and refreshes.
    if (index <= 3 && HasEmpireValues() && GetEmpireValueA(index) == value && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetEmpireValueA(index, value);
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetEmpireValueB(uint32_t index, int32_t value) {
    // With no values stored yet the old level counts as 0, so a first value of 2 is a rise from 0
    // to 2 for DensityWarning.
    const int32_t old = index <= 3 && HasEmpireValues() ? GetEmpireValueB(index) : 0;
    if (index <= 3 && HasEmpireValues() && old == value && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetEmpireValueB(index, value);
    if (index <= 3) {
        DensityWarning(index, old, value);
    }
    RefreshOwnerDisplay();
}

void ClientBuildingInfo::SetServerFlagB(bool on) {
    if (on == IsSpawnTubePain() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetServerFlagB(on);
    RefreshSpawnIcon();
}

void ClientBuildingInfo::SetServerFlagC(bool on) {
    if (on == IsGeneratorPain() && !mForceRefresh) {
        return;
    }
    ZoneBuildingInfo::SetServerFlagC(on);
    RefreshGeneratorIcon();
}

void ClientBuildingInfo::SetSpawnTubesAvailable(bool available) {
    // The flag is kept inverted and in this class, not in the base.
    if (mSpawnTubesDown == !available && !mForceRefresh) {
        return;
    }
    mSpawnTubesDown = !available;
    RefreshSpawnIcon();
}

// --- chat ------------------------------------------------------------------------------------

void ClientBuildingInfo::OutfitClaimMessage(const std::u16string& oldName,
                                            const std::u16string& newName) {
    ZoneDataHost* host = mManager.GetHost();
    // Equal names end here, so a forced refresh repeats no claim message. Zone 0 as the current
    // zone also prints nothing.
    if (oldName == newName || host == nullptr || host->GetCurrentZone() == 0) {
        return;
    }
    const char* labelKey = GetZoneLabelKey(static_cast<int32_t>(GetZone()));
    std::string zoneName;
    StringTable* table = StringTable::PeekInstance();
    // Without a label or a string table the zone name stays empty and the message is still
    // printed.
    if (labelKey != nullptr && table != nullptr) {
        zoneName = WideToUtf8(table->Lookup(labelKey));
    }
    // The outfit's name is another player's text: an argument, never a key
    // or a format.
    const bool cleared = newName.empty();
    host->PrintChatLocalized(
        cleared ? "@OutfitUnclaimed" : "@OutfitClaimed",
        {WideToUtf8(mDisplayName), zoneName, WideToUtf8(cleared ? oldName : newName)});
}

// Prints a chat warning when the level at the player's own empire index rises at a building that
// empire owns. Warpgates and towers give no warning, nor does a player empire of 3.
void ClientBuildingInfo::DensityWarning(uint32_t index, int32_t oldLevel, int32_t newLevel) {
    ZoneDataHost* host = mManager.GetHost();
    // Only a rise warns; a fall or a forced refresh with the same level is silent.
    if (host == nullptr || newLevel <= oldLevel) {
        return;
    }
    const int32_t me = host->GetPlayerEmpire();
    const uint32_t type = GetBuildingType();
    if (static_cast<int32_t>(index) != me || me == 3 || GetEmpire() != me ||
        buildingtypes::IsWarpgate(type) || buildingtypes::IsTower(type)) {
        return;
    }
    uint32_t heldZone = 0;
    uint32_t heldGuid = 0;
    bool held = false;
    if (host->GetOutfitHeldFacility(heldZone, heldGuid)) {
        held = GetZone() == 0 ? heldZone == 0 : heldZone == GetZone() && heldGuid == GetGuid();
    }
    const bool here = host->GetCurrentZone() == GetZone();
    // The player must be in the building's zone, or the building must be the one the player's
    // outfit holds.
    if (!here && !held) {
        return;
    }
    char key[64];
    // The level is part of the string key: level 3 at a building not held by the outfit asks for
    // "@EnemyDensityWarning_3". The longer key needs at most 38 characters, so the buffer is large
    // enough.
    std::snprintf(key, sizeof(key),
                  held ? "@EnemyDensityOutfitWarning_%d" : "@EnemyDensityWarning_%d", newLevel);
    StringTable* table = StringTable::PeekInstance();
    // The string table decides which levels warn: a level without a text of its own prints
    // nothing.
    if (table != nullptr && table->HasString(key)) {
        host->PrintChatLocalized(key, {WideToUtf8(mDisplayName)});
    }
}

// --- queries ---------------------------------------------------------------------------------

float ClientBuildingInfo::GetRespawnDelayMultiplier() const {
    float multiplier = 1.0f;
    // The two modifiers multiply when both apply, so 0.5 and 0.8 give 0.4; with neither the delay
    // is unchanged at 1.
    if ((GetBenefitMask() & 0x4u) != 0) {
        multiplier *= mCryoRespawnModifier;
    }
    if ((GetCavernLockModules() & 0x4u) != 0) {
        multiplier *= mBindModuleRespawnModifier;
    }
    return multiplier;
}

uint32_t ClientBuildingInfo::GetCavernBuildingColor(bool highlighted) const {
    // The alpha byte is kept apart from the colour, so highlighting changes only the opacity. Type
    // 47 with owner 1 gives 0xD03030FF normally and 0xFF3030FF when highlighted.
    const uint32_t alpha = highlighted ? 0xFF000000u : 0xD0000000u;
    const uint32_t type = GetBuildingType();
    uint32_t rgb = 0x00FF00u;
    if (buildingtypes::IsCeilingStructure(type)) {
        rgb = 0xFF8040u;
    } else if (type == 46) {
        rgb = 0xFF80FFu;
    } else if (type == 47 || type == 48 || type == 50) {
        const int32_t owner = GetEmpire();
        rgb = owner == 0 ? 0xFF3030u : owner == 1 ? 0x3030FFu : owner == 2 ? 0xFF00FFu : 0xBFFF73u;
    }
    return alpha | rgb;
}

bool ClientBuildingInfo::IsFacility() const {
    return buildingtypes::IsFacility(GetBuildingType());
}

bool ClientBuildingInfo::IsCavernBuilding() const {
    return buildingtypes::IsCavernBuilding(GetBuildingType());
}

bool ClientBuildingInfo::IsCavernStructure() const {
    return buildingtypes::IsCavernStructure(GetBuildingType());
}

// Shows the icon of the level the point is on, hides the others and tells whether the level shown
// has changed.
bool ClientBuildingInfo::UpdateLevelIcons(const float point[3]) {
    const float d = point[2] - GetPosition()[2];
    int32_t shown = -1;
    for (size_t i = 0; i < mLevelIcons.size(); ++i) {
        // The first threshold above the height wins, so the list must be in rising order. With
        // thresholds 5 and 10, a point 7 above the building picks index 1, and one 12 above picks
        // none.
        const bool show = shown < 0 && mLevelIcons[i].second > d;
        if (show) {
            shown = static_cast<int32_t>(i);
        }
        // An entry without an icon still counts as a level, so the index does not depend on which
        // icons exist.
        if (mLevelIcons[i].first != nullptr) {
            mLevelIcons[i].first->SetVisible(show);
        }
    }
    bool changed = false;
    if (shown >= 0) {
        changed = static_cast<uint32_t>(shown) != mLevelIndex;
        mLevelIndex = static_cast<uint32_t>(shown);
    } else {
        // Uses the flag from the previous call, so it must run before mLevelShown is overwritten
        // below.
        changed = mLevelShown;
    }
    mLevelShown = shown >= 0;
    return changed;
}

void ClientBuildingInfo::HideLevelIcons() {
    if (!mLevelShown) {
        return;
    }
    for (auto& [icon, threshold] : mLevelIcons) {
        if (icon != nullptr) {
            icon->SetVisible(false);
        }
    }
    mLevelShown = false;
    // With the index set to 5, the next UpdateLevelIcons that shows any other index reports a
    // change.
    mLevelIndex = 5;
}

// Runs the same threshold search as UpdateLevelIcons but takes a height alone and leaves the icons
// and the stored level untouched.
int32_t ClientBuildingInfo::GetLevelIndex(float height) const {
    const float d = height - GetPosition()[2];
    for (size_t i = 0; i < mLevelIcons.size(); ++i) {
        if (mLevelIcons[i].second > d) {
            return static_cast<int32_t>(i);
        }
    }
    // A height at or above the last threshold, or an empty list, also gives 0, so callers can't
    // tell these cases from the first level.
    return 0;
}
