#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/ArmorProperties.h"

// The client record of the exo-suit types: mesh and award mesh, nine
// sounds, armour and helmet effects, footstep and landing sounds, the upward
// view limit, the overdrive multipliers and the fixed table of attach points
// where holstered items hang.  It extends the shared armour record directly:
// no client record base, no sound table.
class ClientArmorProperties : public ArmorProperties {
public:
    static constexpr size_t kHolsterRows = 6;     // holster slots
    static constexpr size_t kHolsterColumns = 7;  // item classes
    static constexpr size_t kHolsterEntries = kHolsterRows * kHolsterColumns;
    static constexpr const char* kSourceName = "lib/knclient/ClientArmorProperties";

    ClientArmorProperties();
    ~ClientArmorProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // Entry row * 7 + column; null name and -1 where the table has none.
    const StringRef& GetHolsterAttachPoint(size_t row, size_t column) const;
    int32_t GetHolsterDrawAnimation(size_t row, size_t column) const;
    int32_t GetHolsterPutAwayAnimation(size_t row, size_t column) const;

    StringRef meshSequence = StringRef::NullName();
    StringRef awardMesh = StringRef::EmptyName();
    std::array<StringRef, kHolsterEntries> holsterAttachPoints;
    std::array<int32_t, kHolsterEntries> holsterDrawAnimations;
    std::array<int32_t, kHolsterEntries> holsterPutAwayAnimations;
    SoundEntry ambientSound;
    SoundEntry activateSound;
    SoundEntry activeLoopSound;
    SoundEntry deactivateSound;
    SoundEntry extraSound;
    SoundEntry anchorSound;
    SoundEntry unanchorSound;
    SoundEntry autorunEngageSound;
    SoundEntry autorunDisengageSound;
    std::vector<StringRef> armorEffects;
    std::vector<StringRef> helmetEffects;
    float footstepWalkVolume = 0.2f;
    float footstepWalkRange = 25.0f;
    float footstepRunVolume = 0.3f;
    float footstepRunRange = 30.0f;
    float landVolume = 0.4f;
    float landRange = 40.0f;
    int32_t viewUpLimit = 3414;  // about 75 degrees
    float overdriveTurnRateMultiplier = 1.0f;
    float overdrivePitchRateMultiplier = 1.0f;
    float overdriveSpeedMultiplier = 1.0f;
    // A shot of the wearer's weapon switches the suit's ability off.
    bool abilityEndsOnFire = false;

private:
    void FillHolsterTable();
};
