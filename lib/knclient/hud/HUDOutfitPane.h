#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "knclient/ui/HUDWindow.h"

class ClientOutfit;
class ClientOutfitMember;
class UIButton;
class UIData;
class UIDataSource;

// The player's outfit pane.
// The HUD makes it on its page and shows, hides and detaches it.  The
// outfit chat commands reach it for kicking and leaving: names to kick wait
// in a queue and are asked about one dialog at a time; leaving asks first.
class HUDOutfitPane : public HUDWindow {
public:
    HUDOutfitPane() = default;
    ~HUDOutfitPane() override;

    // Appends each name to the kick queue and works through it.
    void QueueKicks(const std::vector<std::u16string>& names);
    // The leave confirmation, when the player may leave.
    void ConfirmLeave();

    // --- the member list (HUDOutfitPaneRows.cpp) ----------------------------
    static constexpr const char* kMemberSource = "/DataSources.OutfitList";
    static constexpr int32_t kNotAcceptedKey = 2147483647;
    // Seconds added to the first reading of the clock: the last-online sort
    // key stays positive for 60 days.
    static constexpr uint32_t kLastOnReferenceSeconds = 5184000;
    // A rank's title: the outfit's own, else the default of the rank;
    // "@OutfitTitleUnknown" outside 0..7.
    static std::u16string GetTitleText(const ClientOutfit* outfit, int32_t rank, bool defaultOnly);
    // "@OutfitInvited", "@OutfitOnline", today, yesterday, or the days.
    static std::u16string FormatLastOnline(bool accepted, bool online, uint32_t secondsAgo);
    // The rows of the own outfit's members and the outfit's fields; an
    // invited member is listed only for the player who invited him.
    void RefreshMemberList(bool clear);
    // The window's time, in wall-clock seconds (the game clock's unless a
    // test sets one).
    void SetNowSeconds(uint32_t seconds) { mNowOverride = seconds; }

    bool AttachWidget(UIWidget* widget) override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void DetachWidget() override;

    size_t GetQueuedKickCount() const { return mKickQueue.size(); }
    bool IsKickDialogOpen() const { return mKickOk != nullptr; }
    uint32_t GetKickMemberId() const { return mKickMemberId; }
    bool IsLeaveDialogOpen() const { return mLeaveOk != nullptr; }

private:
    // While no kick dialog is open: the next name that names a member the
    // player may remove gets a dialog; an invited member's invitation is
    // withdrawn at once; other names are dropped.
    void ProcessKickQueue();
    void CloseKickDialog();
    void CloseLeaveDialog();
    void UpdateMemberRow(UIDataSource& source, UIData* row, const ClientOutfitMember& member,
                         const ClientOutfit& outfit);
    void SetFieldText(const char* name, const std::u16string& text);
    void ClearFields();
    uint32_t NowSeconds() const;

    std::deque<std::u16string> mKickQueue;
    UIButton* mKickOk = nullptr;
    UIButton* mKickCancel = nullptr;
    uint32_t mKickMemberId = 0;
    UIButton* mLeaveOk = nullptr;
    UIButton* mLeaveCancel = nullptr;
    uint32_t mLastOnReference = 0;
    uint32_t mNowOverride = 0;
    UIButton* mCloseButton = nullptr;
    UIButton* mListButton = nullptr;
};
