#pragma once
#include <cstdint>
#include <string>

#include "knclient/hud/HUDMessageCatalogue.h"

class HUD;

// The catalogue's one-key messages, the use prompts that name a bound key,
// and the status messages that carry names, numbers and times: a face of the
// HUD, which inherits it, so each is still named on the HUD.  The prompts
// show through the HUD's centre message.
class HUDPrompts {
public:
    HUDPrompts(const HUDPrompts&) = delete;
    HUDPrompts& operator=(const HUDPrompts&) = delete;

    // One operation per catalogue row: "Show" + the key without "@".
#define KORVANE_HUD_PLAIN_SHOW(name, ...)            \
    void Show##name() {                              \
        ShowCatalogueMessage(HUDMessageId::k##name); \
    }
    KORVANE_HUD_PLAIN_MESSAGES(KORVANE_HUD_PLAIN_SHOW)
#undef KORVANE_HUD_PLAIN_SHOW
#define KORVANE_HUD_OBJECT_SHOW(name, ...)                     \
    void Show##name(const char* typeName) {                    \
        ShowCatalogueMessage(HUDMessageId::k##name, typeName); \
    }
    KORVANE_HUD_OBJECT_MESSAGES(KORVANE_HUD_OBJECT_SHOW)
#undef KORVANE_HUD_OBJECT_SHOW
    void ShowCatalogueMessage(HUDMessageId id, const char* typeName = nullptr);
    // The key with the first key bound to the action (else "@ActionUnmapped"
    // with the action's name); not while an object view is open unless
    // forced.
    void ShowKeyPrompt(const char* key, int32_t action, float fade, bool echo, bool force);
    void ShowObjectUsePrompt(const char* key, const char* typeName);
    void ShowTrunkPrompt(const char* vehicleTypeName);
    void ShowDispenserTerminalPrompt(const char* typeName);
    void ShowMainTerminalReclaimPrompt(uint32_t milliseconds);
    void ShowCaptureFlagPrompt(const std::u16string& first, const std::u16string& second);
    void ShowScorpionLockStatus(bool locked, float seconds);
    void ShowObjectMessage(const char* key, const char* typeName);
    void ShowFormattedMessage(const char* key, const char16_t* a1 = nullptr,
                              const char16_t* a2 = nullptr, const char16_t* a3 = nullptr,
                              const char16_t* a4 = nullptr, const char16_t* a5 = nullptr,
                              const char16_t* a6 = nullptr);
    void ShowMainTerminalCannotUseWrongOutfit(const std::u16string& name);
    void ShowTimeUntilNextUse(uint32_t seconds);
    void ShowHackSwitchTimeNotReached(uint32_t seconds);
    void ShowVoiceSpam(uint32_t first, uint32_t second);
    // The key's text as a printf format with the type's localized name (128
    // units), fade 2.0 s: the vehicle and driver notices.
    void ShowTypeNameMessage(const char* key, const char* typeName);
    void ShowDifferingVehicleEmpire(const char* typeName);
    bool ShowCannotBailFromObject(const char* typeName);
    void ShowBuildingHacked(const char* typeName);
    void ShowDriverParentBackInControl(const char* typeName);
    void ShowVehicleIsNowLanding(const char* typeName);
    void ShowVehicleBadPositionBailingOccupants(const char* typeName);
    void ShowDriverLinkDead(bool linkDead, const char* typeName, bool aircraft);
    void ShowDriverLinkDeadHasParent(bool linkDead, const char* typeName);
    void ShowDriverParentLinkDead(bool linkDead, const char* typeName);
    void ShowFlyingTooFastToLand(float speed);
    void ShowFlyingAboveFlightCeiling(float ceiling, float altitude);
    void ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude);
    void ShowFlyingApproachingFlightCeiling(float ceiling, float altitude);
    void ShowCaptureTerminalHacked(const char16_t* first, const char16_t* second, int32_t empire);
    void ShowCaptureTerminalUnhacked(const char16_t* first, const char16_t* second, int32_t empire);
    void ShowCaptureTerminalTimeRemaining(int32_t empire, int32_t milliseconds);
    void ShowBuildingEmpireChange(const std::u16string& building, int32_t empire);
    void ShowUplinkOrbitalStrikeCountdown(int32_t seconds);
    void ShowCaptureFlag_WrongFacility(const std::u16string& facility);
    void ShowCaptureFlag_NoResources(const std::u16string& facility);
    void ShowCaptureFlag_Pending(int32_t empire);
    void ShowNoHealOrRepairRequired();
    void SetReceptacleInfoModule(int32_t type) {
        mReceptacleModule = type;
    }
    void ShowReceptacleInfo();
    // The empire's modules against the world's limit, and the limit of
    // modules in transit; both need the player's avatar and the zone data.
    void ShowReceptacleTooManyInWorld();
    void ShowReceptacleTooManyInTransit();

protected:
    explicit HUDPrompts(HUD& hud) : mHud(hud) {}
    ~HUDPrompts() = default;

private:
    friend class HUD;
    void ShowCaptureTerminalChange(bool hacked, const char16_t* first, const char16_t* second,
                                   int32_t empire);
    void ShowCeilingMessage(const char* key, float ceiling, float altitude);
    HUD& mHud;
    int32_t mReceptacleModule = 0;
};
