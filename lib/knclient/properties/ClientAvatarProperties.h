#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/avatar/AvatarProperties.h"

// The client record of the soldier types: the local player's motion and view
// tuning, the voice sounds' ranges and volumes, the cloaking tuning (three
// values per setting, one per empire), the first-person skins some exo-suits
// lack, and eight named sounds.
class ClientAvatarProperties : public ClientGameObjectProperties, public virtual AvatarProperties {
public:
    // The eighteen cloak float lists, in the order their keys are compared.
    enum CloakList : size_t {
        kTransitionFadeInRate,
        kTransitionFadeOutRate,
        kMovementPenaltyPct,
        kMovementSpeedForMaxPenalty,
        kMovementRecoveryTime,
        kMovementPostPenaltyDuration,
        kJumpingPenaltyPct,
        kJumpingRecoveryTime,
        kJumpingPostPenaltyDuration,
        kDamagePenaltyPct,
        kDamageRecoveryTime,
        kDamagePostPenaltyDuration,
        kUseObjectPenaltyPct,
        kUseObjectRecoveryTime,
        kUseObjectPostPenaltyDuration,
        kAlphaFadeMinRange,
        kAlphaFadeMaxRange,
        kAlphaFadeZoom,
        kCloakListCount
    };
    // Every cloak list holds one value per empire.
    static constexpr size_t kCloakValues = 3;
    static constexpr const char* kSourceName = "lib/knclient/properties/ClientAvatarProperties";

    ClientAvatarProperties();
    ~ClientAvatarProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    const SoundEntry& GetBailingSound() const;
    const SoundEntry& GetZiplineMountSound() const;
    const SoundEntry& GetZiplineDismountSound() const;
    const SoundEntry& GetZiplineTravelSound() const;
    const SoundEntry& GetTeleportDepartSound() const;
    const SoundEntry& GetTeleportArriveSound() const;
    const SoundEntry& GetModuleChargeSuccessSound() const;
    const SoundEntry& GetShieldPhaseSound() const;

    // The list value at index; 0.0 outside the list.
    float GetCloakValue(CloakList list, int32_t index) const;
    float GetCloakAlphaFadeMinRange(int32_t index) const {
        return GetCloakValue(kAlphaFadeMinRange, index);
    }
    float GetCloakAlphaFadeMaxRange(int32_t index) const {
        return GetCloakValue(kAlphaFadeMaxRange, index);
    }
    float GetCloakAlphaFadeZoom(int32_t index) const {
        return GetCloakValue(kAlphaFadeZoom, index);
    }
    bool IsFirstPersonSkinDisabled(int32_t skin, uint32_t exoSuit) const {
        return disabledFirstPersonSkins.count({skin, exoSuit}) != 0;
    }
    // The default of a cloak list.
    static float CloakDefault(CloakList list);

    float speedChange = 40.0f;
    int32_t turnRate = 120;  // angle units a second
    float mouseSensitivity = 2.0f;
    float standViewHeight = 1.55f;
    float crouchViewHeight = 1.1f;
    float anchoredViewHeight = 1.4f;
    float viewHeightTransitionTime = 0.4f;
    float deathCryRange = 40.0f;
    float deathCryVolume = 0.9f;
    float painGruntRange = 20.0f;
    float painGruntVolume = 0.8f;
    float jumpGruntRange = 20.0f;
    float jumpGruntVolume = 0.5f;
    float fatigueRange = 10.0f;
    float fatigueVolume = 0.5f;
    std::vector<StringRef> invalidPositionCookies;
    std::vector<bool> cloakPenaltiesAreAdditive;
    std::array<std::vector<float>, kCloakListCount> cloakLists;
    // (skin number, exo-suit index) pairs.
    std::set<std::pair<int32_t, uint32_t>> disabledFirstPersonSkins;

private:
    bool SetDisabledSkins(const char* afterPrefix, const char* text);
};
