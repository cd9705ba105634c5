#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class ClientOutfitMember;
class UIButton;
class UIData;
class UIDataSource;
class UIText;

// The window that follows an outfit being formed from the player's squad:
// its name, the invited members with their answers, the time left, and at
// last success or failure.  The HUD makes it once and shows it when the
// server reports that a creation started, or from the outfit key while the
// player's outfit is pending.
class HUDOutfitCreationPane : public HUDWindow {
public:
    static constexpr const char* kCreationSource = "/DataSources.OutfitCreationList";

    explicit HUDOutfitCreationPane(const ClientContext& context);
    ~HUDOutfitCreationPane() override;

    void SetOutfitName(const std::u16string& name);
    // Counting down again: the deadline is now plus what is left.
    void StartCountdown(uint32_t millisecondsLeft);
    // "@OutfitCreateSuccess" in green or "@OutfitCreateFailure" in red.
    void ShowResult(bool success);
    // Once a frame: the seconds left, rewritten only when they change.
    void UpdateCountdown();
    // The rows of the pending outfit's members (a member gone keeps his row,
    // marked declined) and the window's state: no own outfit is a failure,
    // a formed one a success, else the countdown.
    void RefreshCreationList(bool clear);
    // Once a frame while shown: the rows follow the outfit manager's
    // records when they changed.
    void FollowRecords();

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool SetVisible(bool show) override;
    void OnButtonPressed(UIWidget* button) override;

    bool IsFinished() const { return mFinished; }
    int32_t GetShownSeconds() const { return mShownSeconds; }

private:
    const ClientContext& mContext;
    void UpdateCreationRow(UIDataSource& source, UIData* row, const ClientOutfitMember* member);
    uint32_t NowMilliseconds() const;

    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mOkButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIText* mSquadName = nullptr;
    UIText* mStatus = nullptr;
    bool mFinished = false;
    uint32_t mDeadline = 0;
    int32_t mShownSeconds = -1;
    uint32_t mSeenVersion = 0;
};
