#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The notices' part of the game session's HUD: centre messages, use prompts, the inspect line and
// first-time help.
class HUDNoticeHud final : public NoticeHud {
public:
    explicit HUDNoticeHud(HUD& hud) : mHud(hud) {}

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
    void ShowUseRefusal(UseRefusal why) override;
    void ShowNoCertification() override;
    void ShowTransientMessage(const std::string& key, int32_t milliseconds) override;
    void ClearTransientMessage() override;
    bool QueueExclamationHelp(const std::string& key, float value, int32_t count) override;
    bool IsHelpBlocked() override;
    // The UI module's welcome dialog (it declines during a mission).
    void ShowWelcomeDialog() override;

private:
    HUD& mHud;
};
