#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "knshare/zones/ZoneBuildingInfo.h"

class ClientZoneDataManager;
class UIImageStyle;
class UIOverlayImage;
class UIOverlayObject;
class UIOverlayText;

// The client's record of one building of a zone: the display texts, label
// placement and respawn tuning, and the group of overlay objects that show
// the building on the overhead map (outline, sphere of influence, dome,
// floor plans, labels and the status marks of a facility).  The setters the
// server's updates call refresh those overlays and tell the player of
// outfit claims and enemy density in chat.  Overlays exist only while the
// map window has layers for them; every refresh of a missing one is skipped.
class ClientBuildingInfo : public ZoneBuildingInfo {
public:
    ClientBuildingInfo* AsClientInfo() override { return this; }
    const ClientBuildingInfo* AsClientInfo() const override { return this; }
    static constexpr uint32_t kBenefitIconCount = 7;

    ClientBuildingInfo(const ZoneBuildingInfo& source, std::u16string displayName,
                       std::u16string typeName, ClientZoneDataManager& manager);
    ~ClientBuildingInfo() override;

    // --- the setters of the server's update -----------------------------------------
    void SetEmpire(int32_t empire) override;
    void SetHackEmpire(int32_t empire) override;
    void SetClaimId(int32_t claimId) override;
    // Also tells the player of a claim or its loss (not while in no zone).
    void SetClaimantName(const std::u16string& name) override;
    void SetClaimTag(int32_t tag) override;
    void SetLevel(int32_t level) override;
    void SetStateCode(uint32_t code) override;
    // Bits 0-4 the facility benefits; 0x20 and 0x40 derived from the
    // module masks, timers and cavern benefit.
    void SetIndicatorBits(uint32_t bits) override;
    void SetEmpireValueA(uint32_t index, int32_t value) override;
    // A rise for the player's empire at its own facility warns in chat.
    void SetEmpireValueB(uint32_t index, int32_t value) override;
    void SetServerFlagB(bool on) override;
    void SetServerFlagC(bool on) override;
    void SetSpawnTubesAvailable(bool available);
    void SetDome(bool on) { mDome = on; }

    // The names the overhead map uses for them.
    void SetClaimingOutfit(int32_t id) { SetClaimId(id); }
    void SetOutfitName(const std::u16string& name) { SetClaimantName(name); }
    void SetOutfitDecal(int32_t decal) { SetClaimTag(decal); }
    void SetResourceLevel(int32_t level) { SetLevel(level); }
    void SetGeneratorState(uint32_t state) { SetStateCode(state); }
    void SetBenefitMask(uint32_t mask) { SetIndicatorBits(mask); }
    void SetDensityLevel(uint32_t index, int32_t level) { SetEmpireValueA(index, level); }
    void SetEnemyDensityLevel(uint32_t index, int32_t level) { SetEmpireValueB(index, level); }
    void SetSpawnTubePain(bool on) { SetServerFlagB(on); }
    void SetGeneratorPain(bool on) { SetServerFlagC(on); }
    uint32_t GetBenefitMask() const { return GetIndicatorBits(); }
    uint32_t GetLatticeModules() const { return GetModuleMaskB(); }
    uint32_t GetCavernLockModules() const { return GetModuleMaskA(); }
    bool IsSpawnTubesDown() const { return mSpawnTubesDown; }
    bool IsSpawnTubePain() const { return HasFlags(kFlagServerB); }
    bool IsGeneratorPain() const { return HasFlags(kFlagServerC); }
    bool HasCavernBenefit() const { return HasFlags(kFlagServerA); }
    // From the map data: the setters may reuse its flag bit.
    bool IsCtfBuilding() const { return mCtfBuilding; }
    bool HasDome() const { return mDome; }
    int32_t GetDensity(uint32_t index) const;

    // --- queries ---------------------------------------------------------------------------
    const std::u16string& GetDisplayName() const { return mDisplayName; }
    const std::u16string& GetTypeDisplayName() const { return mTypeName; }
    const float* GetLabelOffset() const { return mLabelOffset; }
    float GetRespawnDelayMultiplier() const;
    uint32_t GetCavernBuildingColor(bool highlighted) const;
    bool IsFacility() const;
    bool IsCavernBuilding() const;
    bool IsCavernStructure() const;
    // Shows the floor plan for the point's height; true when the shown
    // level changed.
    bool UpdateLevelIcons(const float point[3]);
    void HideLevelIcons();
    int32_t GetLevelIndex(float height) const;
    // The floor the level icons show (5 before the first).
    uint32_t GetShownLevel() const { return mLevelIndex; }

    // --- map overlays --------------------------------------------------------------------
    void CreateGlobalMapOverlays();
    void CreateZoneOverlays();
    void DestroyZoneOverlays();
    // Every overlay, global ones too (before the map window's trees go).
    void DestroyAllOverlays();
    void RefreshOwnerDisplay();
    void RefreshNameLabel();
    void RefreshWarpgateRing();
    void LayOutBenefitRow(uint32_t mask);
    void RefreshGeneratorIcon();
    void RefreshSpawnIcon();
    void RefreshResourceText(int32_t level);

    // The overlay objects (owned by the map window's trees; null until made).
    UIOverlayText* mNameText = nullptr;
    UIOverlayText* mTypeText = nullptr;
    UIOverlayText* mResourceText = nullptr;
    UIOverlayText* mDensityText = nullptr;
    UIOverlayText* mOutfitNameText = nullptr;
    UIOverlayText* mOutfitDecal = nullptr;
    UIOverlayImage* mStructureImage = nullptr;
    UIOverlayImage* mForceDomeImage = nullptr;
    UIOverlayImage* mHackMarker = nullptr;
    UIOverlayImage* mGeneratorIcon = nullptr;
    UIOverlayImage* mSpawnIcon = nullptr;
    std::array<UIOverlayImage*, kBenefitIconCount> mBenefitIcons{};
    UIOverlayImage* mSoiImage = nullptr;
    std::array<UIOverlayImage*, 2> mClockMarkers{};
    UIOverlayImage* mWarpgateRing = nullptr;
    std::vector<std::pair<UIOverlayImage*, int32_t>> mWarpgateSelectionImages;
    std::array<const UIImageStyle*, 4> mSoiMaterials{};
    std::vector<std::pair<UIOverlayImage*, float>> mLevelIcons;

private:
    void OutfitClaimMessage(const std::u16string& oldName, const std::u16string& newName);
    void DensityWarning(uint32_t index, int32_t oldLevel, int32_t newLevel);
    uint32_t DeriveBenefitMask(uint32_t mask) const;
    // Places an image at the building, fitted and shifted by the offset and
    // the label offset (pixels, y up).
    void PlaceLabel(UIOverlayImage& image, float dx, float dy, float scale = 1.0f) const;
    void CreateStructure();
    void CreateLabels();
    void CreateStatusMarks();
    UIOverlayObject* TextSublayer(const char* name) const;
    UIOverlayObject* BuildingSublayer(const char* name) const;

    ClientZoneDataManager& mManager;
    std::u16string mDisplayName;
    std::u16string mTypeName;
    float mLabelOffset[2] = {0.0f, 0.0f};
    float mRespawnTime = 0.0f;
    float mCryoRespawnModifier = 1.0f;
    float mBindModuleRespawnModifier = 1.0f;
    float mRespawnHackPenalty = 0.0f;
    bool mLevelShown = false;
    uint32_t mLevelIndex = 5;
    bool mForceRefresh = false;
    bool mCtfBuilding = false;
    bool mDome = false;
    bool mSpawnTubesDown = false;
};
