#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "knclient/hud/views/TerminalUI.h"

class MainTerminalSquads;
class UIButton;
class UIPage;
class UIText;

// The squad command panel of a facility's main terminal: command buttons
// that send squad main-terminal commands, the home-base lines of the squad
// (or of a platoon leader's three squads) and the lines that count down to
// the next command.  A squad member sees "MainTerminal_Squad", a platoon
// leader "MainTerminal_Platoon".  It closes itself when the player walks 7
// metres away, loses the avatar, or the terminal or its building changes.
class MainTerminalUI : public TerminalUI, public ClockObserver {
public:
    static constexpr int32_t kClockCategory = 28;
    static constexpr float kCloseDistance = 7.0f;
    static constexpr uint32_t kDistanceCheckMs = 250;
    static constexpr int32_t kSquadButtons = 4;
    static constexpr int32_t kPlatoonButtons = 7;
    static constexpr int32_t kSquadLines = 1;
    static constexpr int32_t kPlatoonLines = 3;
    static constexpr int32_t kPlayerPaneCommand = 4;
    static constexpr const char* kHelpTopic = "SquadHomeBase";

    // The squad handler the screens read; null reads as no squad, no
    // platoon, no upload and no timers.
    static void SetSquads(MainTerminalSquads* squads);
    static MainTerminalSquads* GetSquads();

    MainTerminalUI(const ClientContext& context, GameObject* terminal);
    ~MainTerminalUI() override;

    // False when the chosen page is missing (logged): its later steps would
    // read the children of no page.
    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnClock(GameClock* clock) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    // A command button; true when the screen should close.
    bool PressCommandButton(UIWidget* button);
    void UpdateHomeBaseTexts();
    // Closes the screen when the page no longer matches the player's
    // platoon leadership; true when it did.
    bool ReopenIfModeChanged();

    bool IsPlatoonMode() const { return mPlatoonMode; }
    UIPage* GetPage() const { return mPage; }
    const std::vector<UIButton*>& GetCommandButtons() const { return mCommandButtons; }
    const std::vector<UIText*>& GetHomeBaseTexts() const { return mHomeBaseTexts; }
    UIText* GetTimerText() const { return mTimerText; }
    UIText* GetPlatoonTimerText() const { return mPlatoonTimerText; }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    bool LeadsPlatoon() const;
    void Watch(bool on);
    void Close();
    // The home-base text of line `line` for a squad's base.
    std::u16string HomeBaseText(int32_t line, const struct SquadHomeBase& base) const;
    bool IsHomeBaseHere(const struct SquadHomeBase& base) const;
    uint16_t RootBuildingGuid() const;

    UIPage* mPage = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    std::vector<UIButton*> mCommandButtons;
    std::vector<UIText*> mHomeBaseTexts;
    UIText* mTimerText = nullptr;
    UIText* mPlatoonTimerText = nullptr;
    uint32_t mLastDistanceCheck = 0;
    bool mPlatoonMode = false;
    GameObject* mTerminal;
    GameObject* mRootBuilding = nullptr;
    GameObject* mPlayerAvatar = nullptr;
    bool mReopenPending = false;
    bool mClockRegistered = false;
    bool mWatching = false;
};
