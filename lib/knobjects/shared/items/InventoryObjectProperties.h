#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record part of every object a player can carry: its size in the
// inventory grid, holsters and mounts, holster and equip times, deploying,
// where it may be used and moved, and its zoom levels.  The record of the
// classes inventoryobject and medkit, and the base part of the weapon and
// ammunition records.
class InventoryObjectProperties : public virtual GameObjectProperties {
public:
    // Inventory flag bits.
    enum InventoryFlag : uint32_t {
        kFitsInHipHolster = 0,
        kFitsInBackHolster = 1,
        kWorksNoPvp = 2,
        kCanBeCarried = 3,
        kUsableFromInventory = 4,
        kUsableFromHand = 5,
        kCanHaveShortcut = 6,
        kDeployable = 7,
        kDeployableDeleteAfterDeployed = 8,
        kDeployableUsePlayerOrientation = 9,
        kDeleteAfterUse = 10,
        kNoDrop = 11,
        kNoFavorites = 12,
        kAllowedInTrunk = 13,
        kFitsInPilotMount = 14,
        kFitsInGunnerMount = 15,
        kUsesTwoBackHolsters = 16,
    };

    InventoryObjectProperties();
    ~InventoryObjectProperties() override;

    virtual bool FitsInHipHolster() const { return TestInventoryFlag(kFitsInHipHolster); }
    virtual bool FitsInBackHolster() const { return TestInventoryFlag(kFitsInBackHolster); }
    virtual bool FitsInPilotMount() const { return TestInventoryFlag(kFitsInPilotMount); }
    virtual bool FitsInGunnerMount() const { return TestInventoryFlag(kFitsInGunnerMount); }

    bool SetProperty(StringRef key, const char* text) override;

    // The prefix of the zoom-level keys "zoomlevel<n>", of this record and of a
    // weapon's fire modes.
    static constexpr const char* kZoomLevelKey = "zoomlevel";
    // Stores the value of a zoom-level key at index n of the list, which grows
    // to hold it (new levels 0); `number` is the key's text after the prefix.
    // False, and nothing changed, for a value that is no number or a number
    // that is missing or rejected.
    static bool SetZoomLevel(std::vector<float>& levels, const char* number, const char* text);

    // At least 1: the list only grows.
    uint32_t GetZoomLevelCount() const { return static_cast<uint32_t>(zoomLevels.size()); }
    // The zoom level at index; 1.0 for an index past the list.
    float GetZoomLevel(uint32_t index) const;

    bool TestInventoryFlag(uint32_t bit) const {
        return bit < 32 && ((inventoryFlags >> bit) & 1u);
    }

    uint32_t inventoryFlags;
    std::vector<StringRef> useableObjectTypes;
    float holsterTime = 1.0f;  // seconds
    float equipTime = 1.0f;    // seconds
    int32_t iconWidth = 1;     // grid cells
    int32_t iconHeight = 1;    // grid cells
    int32_t stackSizeMax = 1;
    std::vector<float> zoomLevels;
    float deployRange = 2.0f;
    StringRef deployableObjectName;
    StringRef deployableObjectAnimationTrigger;
};
