#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class ClientOutfit;
class ClientOutfitMember;
class UIButton;
class UIData;
class UIDataSource;
class UIGrid;
class UIListbox;
class UIText;
class UITextbox;

// The player's outfit pane.
// The HUD makes it on its page and shows, hides and detaches it.  The
// outfit chat commands reach it for kicking and leaving: names to kick wait
// in a queue and are asked about one dialog at a time; leaving asks first.
// Its dialogs (create, invite, promote, logo, titles, message of the day)
// register their buttons while open and let go of them when answered.
class HUDOutfitPane : public HUDWindow {
public:
    explicit HUDOutfitPane(const ClientContext& context);
    ~HUDOutfitPane() override;

    // Appends each name to the kick queue and works through it.
    void QueueKicks(const std::vector<std::u16string>& names);
    // The leave confirmation, when the player may leave.
    void ConfirmLeave();
    // The create-outfit text dialog (the outfit key, when the player may
    // found an outfit).
    void ShowCreateDialog();
    // The member of the own outfit whose row is selected, or null.
    ClientOutfitMember* GetSelectedMember() const;

    // --- the member list (HUDOutfitPaneRows.cpp) ----------------------------
    static constexpr const char* kMemberSource = "/DataSources.OutfitList";
    static constexpr const char* kTitleSource = "/DataSources.OutfitTitleList";
    static constexpr int32_t kNotAcceptedKey = 2147483647;
    // Seconds added to the first reading of the clock: the last-online sort
    // key stays positive for 60 days.
    static constexpr uint32_t kLastOnReferenceSeconds = 5184000;
    // A rank's title: the outfit's own, else the default of the rank;
    // "@OutfitTitleUnknown" outside 0..7.
    static std::u16string GetTitleText(const ClientOutfit* outfit, int32_t rank, bool defaultOnly);
    // "@OutfitInvited", "@OutfitOnline", today, yesterday, or the days.
    static std::u16string FormatLastOnline(bool accepted, bool online, uint32_t secondsAgo);
    // The outfit windows' row texts: a number as decimal text, and a row's
    // text written only when it differs, so an unchanged row sorts nothing.
    static std::u16string Decimal(int64_t value);
    static void SetRowText(UIData& row, const char* property, const std::u16string& text);
    // The rows of the own outfit's members and the outfit's fields; an
    // invited member is listed only for the player who invited him.
    void RefreshMemberList(bool clear);
    // The eight ranks, those the player may give the selected member
    // enabled.
    void RefreshTitleList();
    // Once a frame while shown: the rows follow the outfit manager's
    // records when they changed.
    void FollowRecords();
    // The window's time, in wall-clock seconds (the game clock's unless a
    // test sets one).
    void SetNowSeconds(uint32_t seconds) { mNowOverride = seconds; }

    // The outfit's fields.
    void SetOutfitName(const std::u16string& name);
    void SetLeaderName(const std::u16string& name);
    void SetPoints(uint32_t points);
    void SetMemberCount(uint32_t count);
    void SetFormationDate(uint32_t seconds);
    void SetMessageOfTheDay(const std::u16string& text);
    void ClearFields();
    void UpdateButtons();

    // The engine's material names that begin with a prefix (the logo
    // grid's artwork); the engine's by default.
    using MaterialLister = std::function<std::vector<std::string>(const char* prefix)>;
    void SetMaterialLister(MaterialLister lister) { mMaterialLister = std::move(lister); }

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDataChanged(UIWidget* listbox) override { OnListboxSelect(listbox); }
    void OnTextboxChanged(UIWidget* textbox) override;
    void OnTextboxGotFocus(UIWidget* textbox) override;
    void OnTextboxLostFocus(UIWidget* textbox) override;

    size_t GetQueuedKickCount() const { return mKickQueue.size(); }
    bool IsKickDialogOpen() const { return mKickOk != nullptr; }
    uint32_t GetKickMemberId() const { return mKickMemberId; }
    bool IsLeaveDialogOpen() const { return mLeaveOk != nullptr; }
    bool IsRankDialogOpen() const { return mRankOk != nullptr; }
    int32_t GetSortOrder() const { return mSortOrder; }
    int32_t GetSortKind() const { return mSortKind; }
    const std::string& GetSortProperty() const { return mSortProperty; }

private:
    const ClientContext& mContext;
    // Which text dialog is open: founding an outfit or inviting a player.
    enum class TextDialog { kNone, kCreate, kInvite };

    // While no kick dialog is open: the next name that names a member the
    // player may remove gets a dialog; an invited member's invitation is
    // withdrawn at once; other names are dropped.
    void ProcessKickQueue();
    void CloseKickDialog();
    void CloseLeaveDialog();
    void CloseRankDialog();
    void CloseTextDialog();
    void CloseTitleEditor();
    void CloseMessageEditor();
    void FindWidgets(UIWidget* page);
    void ListenToAll(bool on);
    // The heading's sort, reversed when pressed again; saved at once.
    bool SortByHeading(UIWidget* heading);
    void ApplySort();
    bool HandleDialogButton(UIWidget* button);
    void ShowTextDialog(TextDialog kind);
    void FinishTextDialog(bool ok);
    void OnPromoteOk();
    void ConfirmRankChange(int32_t rank);
    void ShowLogoDialog();
    void FillLogoGrid();
    void ShowTitleEditor();
    void FinishTitleEditor(bool ok);
    void ShowMessageEditor();
    void FinishMessageEditor(bool ok);
    void OnTitleSelect();
    void UpdateTitleEditorOk();
    int32_t TitleInputRank(const UIWidget* textbox) const;
    void UpdatePromoteText();
    void UpdateMemberRow(UIDataSource& source, UIData* row, const ClientOutfitMember& member,
                         const ClientOutfit& outfit);
    void SetFieldText(const char* name, const std::u16string& text);
    UIDataSource* FindSource(const char* path) const;
    uint32_t NowSeconds() const;

    std::deque<std::u16string> mKickQueue;
    UIButton* mKickOk = nullptr;
    UIButton* mKickCancel = nullptr;
    uint32_t mKickMemberId = 0;
    UIButton* mLeaveOk = nullptr;
    UIButton* mLeaveCancel = nullptr;
    UIButton* mRankOk = nullptr;
    UIButton* mRankCancel = nullptr;
    int32_t mPendingRank = -1;
    uint32_t mPendingMemberId = 0;
    TextDialog mTextDialog = TextDialog::kNone;
    UIButton* mTextOk = nullptr;
    UIButton* mTextCancel = nullptr;
    UITextbox* mTextInput = nullptr;
    UIButton* mTitleOk = nullptr;
    UIButton* mTitleCancel = nullptr;
    UIButton* mMessageOk = nullptr;
    UIButton* mMessageCancel = nullptr;
    std::u16string mLastName;
    std::u16string mLastTitles[8];
    std::u16string mLastMessage;
    uint32_t mLastOnReference = 0;
    uint32_t mNowOverride = 0;
    uint32_t mSeenVersion = 0;
    int32_t mTitleSelection = -1;
    std::string mSortProperty = "Internationalize";
    int32_t mSortOrder = 1;
    int32_t mSortKind = 0;
    bool mLogoGridFilled = false;
    MaterialLister mMaterialLister;

    // The widgets of the page and of its standing dialogs; any may be
    // missing from the markup.
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIListbox* mListbox = nullptr;
    UIButton* mHeadings[4] = {};
    UIButton* mInviteButton = nullptr;
    UIButton* mKickButton = nullptr;
    UIButton* mPromoteButton = nullptr;
    UIButton* mLeaveButton = nullptr;
    UIButton* mDecalButton = nullptr;
    UIButton* mTitleButton = nullptr;
    UIButton* mMessageButton = nullptr;
    UIButton* mListButton = nullptr;
    UIButton* mPromoteOk = nullptr;
    UIButton* mPromoteCancel = nullptr;
    UIListbox* mTitleListbox = nullptr;
    UIText* mPromoteText = nullptr;
    UIButton* mLogoYes = nullptr;
    UIGrid* mLogoGrid = nullptr;
    UIText* mTitleLabels[8] = {};
    UITextbox* mTitleInputs[8] = {};
    UITextbox* mMessageInput = nullptr;
};
