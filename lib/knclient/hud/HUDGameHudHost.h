#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/GameHud.h"
#include "knclient/hud/HUDChatHud.h"
#include "knclient/hud/HUDMapHud.h"
#include "knclient/hud/HUDRadarHud.h"
#include "knclient/hud/HUDSquadDefinitionHud.h"
#include "knclient/hud/HUDVehicleHud.h"

class HUD;

// The HUD as the game session sees it (KorvaneGame::SetHud): the rows the
// HUD answers go to it, every other row keeps the seam's default until its
// window answers it.
class HUDGameHudHost final : public GameHudHost {
public:
    explicit HUDGameHudHost(HUD& hud)
        : mHud(hud), mVehicle(hud), mChat(hud), mRadar(hud), mMap(hud), mSquadDefinitionHud(hud) {}

    // The game frame's step of the HUD.
    void Update(float dt) override;
    // Award messages: every one to the award progress window, the grants
    // and removals to the character window.
    using GameHudHost::RefreshAwardPane;
    void UpdateAwardProgress(const AvatarAwardMessage& message) override;
    void RefreshAwardPane(const AvatarAwardMessage& message) override;
    void ShowActionProgressBar(bool on, int32_t type) override;
    void SetActionProgressValue(int32_t percent) override;
    // The progress label shows the key's text.
    void ShowActionText(const std::string& key) override;
    // The crosshair the frame laid out takes the colour; its alternate
    // shape is the deployable's "may deploy".
    void SetCrosshair(const UIColor& color, CrosshairShape shape) override;
    // The target name beside the crosshair in the colour, or hidden.
    void ShowCrosshairLabel(bool shown, const UIColor& color) override;
    UIColor GetEmpireLabelColor(int32_t empire, bool own) override;
    uint32_t GetOwnDeployableColour() override;
    void ShowDamageFlash(float damage) override;
    // A hit from a direction: the damage indicator's arc (a hint with flag
    // 1) and the hit sounds.
    void ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) override;
    // The active-item overlay's refresh (a vehicle the player entered).
    void RefreshActiveItems() override;
    // The player pane and the squad bar (HUDGameHudHostSquads.cpp).
    void RefreshPlayerPanes() override;
    void ShowSquadList(bool on) override;
    void SetSquadListVisible(bool on) override;
    void LayOutSquadList() override;
    void ShowAvatarSearchAnswer(uint32_t searchId,
                                const std::vector<uint32_t>& characters) override;
    void RefreshSoldierManagement() override;
    void ShowOutfitCreation() override;
    void HideOutfitWindow() override;
    bool IsOutfitWindowShown(OutfitWindow which) override;
    // A character's soul marks open in the soul-mark window.
    void ShowSoulMark(const SoulMarkMessage& message) override;
    // A terminal's screen opens as the HUD's object view of the terminal
    // (mode 1); a vehicle, a locker or a corpse beside the own inventory.
    void OpenUseScreen(GameObject& user, GameObject& target) override;
    bool HasOpenObjectView(const GameObject& object) override;
    // The server ended the use: the view closes without telling it back.
    void CloseObjectView(GameObject& object, bool closedByServer) override;
    // The session's name display draws the tags and takes the mode.
    void DrawNameTags(GameObject& avatar, int32_t mode) override;
    void SetNameDisplayMode(int32_t mode) override;

    // --- words: centre messages, prompts and chat lines (HUDGameHudHostWords.cpp)
    void DisplayMessage(const std::string& key, float fade, uint32_t milliseconds) override;
    void ShowCaptureTerminalChange(bool hacked, const std::string& buildingName,
                                   const std::string& displayName, int32_t empire) override;
    // Notices of more than the usual two seconds take the long fade.
    void ShowLocalizedMessage(const std::string& key, bool echo, float seconds) override;
    // A key with a row in the HUD's catalogue shows as that row says; the
    // others by their kind.
    void ShowUsePrompt(PromptKind kind, const std::string& key,
                       const std::vector<std::string>& args) override;
    void ShowInspectLine(const std::string& key, const std::vector<std::string>& args) override;
    void ClearInspectLine() override;
    void ShowMaxHealthAdjustment() override;
    void ShowBlackOpsChange(bool on) override;
    void ShowBuildingEmpireChange(const std::string& building, int32_t empire) override;
    void ShowGeneratorNotice(bool overloaded) override;
    void ShowTrainingWarning() override;
    void ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                             int32_t port) override;
    void HideVoiceInvitation() override;
    // A role offered makes the squad invitation taller before its text
    // shows.
    void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) override;
    void HideSquadInvitation() override;
    void ShowPlatoonInvitation(const std::u16string& name) override;
    void HidePlatoonInvitation() override;
    void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) override;
    void HideOutfitInvitation() override;
    // The order window (HUDGameHudHostSquads.cpp).
    void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds, bool echo,
                        const std::string& homeBuildingKey) override;
    void CancelSquadOrder() override;
    void CloseMainTerminalViews() override;
    void ShowSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) override;
    void CloseSquadHomeBaseDialog() override;
    bool IsSquadHomeBaseDialogOpen() override;
    // The join-request window and the HUD's chat lines.
    SquadDefinitionHud* GetSquadDefinitionHud() override { return &mSquadDefinitionHud; }
    // The attached oxygen window of the soldier or the vehicle.
    OxygenDisplay* GetOxygenDisplay(OxygenOwner owner) override;
    void ShowTrainingSelect(bool show) override;
    void ShowUseRefusal(UseRefusal why) override;
    void ShowNoCertification() override;
    void ShowTransientMessage(const std::string& key, int32_t milliseconds) override;
    void ClearTransientMessage() override;
    // A purchase's answer: the dispenser's words or the terminal's views.
    void ShowTransactionResult(GameObject& terminal, uint32_t type, bool success,
                               uint32_t error) override;
    // The undirected damage display with amount 0 (no arc).
    void UpdateDamageIndicator() override;
    // The dead state opens the respawn menu with the release times (total,
    // remaining) and closes it otherwise.
    void ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) override;
    void SetGriefTime(int32_t seconds) override;
    bool QueueExclamationHelp(const std::string& key, float value, int32_t count) override;
    bool IsHelpBlocked() override;
    // The overhead map covers the game while the UI module is in its mode.
    bool IsFullScreenPageUp() override;
    // The UI module's welcome dialog (it declines during a mission).
    void ShowWelcomeDialog() override;

    // --- the held tools' dialogs and the uplink (HUDToolWindows.cpp) ---
    // A rek opens the virus dialog, a nano dispenser the turret upgrade
    // dialog, on the player's current target.
    bool OpenToolWindow(GameObject& weapon) override;
    bool IsUplinkWindowOpen() override;
    void OpenUplinkWindow() override;

    // --- statistics and game modes (HUDGameHudHostModes.cpp) ---
    // Battle experience for support goes to the session's statistics.
    void AddSupportExperience(uint32_t amount) override;
    // The player's deployable limits and counts (attributes 83..104).
    void SetCombatEngineeringCounter(int32_t index, int32_t value) override;
    // A score list fills the score window; false without one.
    bool ShowScores(const GameScoreUpdateMessage& message) override;
    void UpdateRabbitDisplay(const RabbitUpdateMessage& message) override;
    // The power outage window takes the game variables.
    bool HasGameVarWindow() override;
    void SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) override;

    CrosshairShape GetCrosshairShape() const { return mShape; }

    // The parts the game session speaks to (KorvaneGame::SetHud).
    GameHud Parts() {
        GameHud parts(this);
        parts.map = &mMap;
        parts.radar = &mRadar;
        parts.chat = &mChat;
        parts.vehicle = &mVehicle;
        // parts-end
        return parts;
    }

    HUDMapHud& Map() { return mMap; }

    HUDRadarHud& Radar() { return mRadar; }

    HUDChatHud& Chat() { return mChat; }

    HUDVehicleHud& Vehicle() { return mVehicle; }

private:
    HUD& mHud;
    HUDVehicleHud mVehicle;
    HUDChatHud mChat;
    HUDRadarHud mRadar;
    HUDMapHud mMap;
    HUDSquadDefinitionHud mSquadDefinitionHud;
    CrosshairShape mShape = CrosshairShape::kNormal;
};
