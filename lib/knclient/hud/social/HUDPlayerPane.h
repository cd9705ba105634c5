#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UINotification.h"

class Avatar;
class GameObject;
class HUDSquadDefinitionPages;
class UIData;
class UIDataSource;
class UIListbox;

// One player the avatar search found: the name, the certifications the
// player offers or wants (bit n = certification n) and the lines about the
// player's squad (empty for a solo player).
struct AvatarSearchResult {
    std::u16string name;
    std::array<uint8_t, 6> certifications{};
    std::vector<std::u16string> squadInfo;
};

// The player pane: squad, squad definitions, friends, ignore list and the
// player search, on seven tabs.  The rows of its squad list come from the
// squad handler, those of the friends and ignore lists from the friends
// manager's data sources; the pane decides which pages, buttons and marks
// show.  Split along its pages: tabs and showing here, the squad page in
// HUDPlayerPaneSquad.cpp, the search and the experience marks in
// HUDPlayerPaneSearch.cpp.
class HUDPlayerPane : public HUDWindow,
                      public UINotification,
                      public TimedEventCallbackInterface,
                      public GameObjectObserver {
public:
    enum Tab : int32_t {
        kSquadTab = 0,
        kManageTab = 1,
        kRolesTab = 2,
        kFriendTab = 3,
        kIgnoreTab = 4,
        kFindTab = 5,
        kFavoritesTab = 6,
        kTabCount = 7,
    };
    // The bound widgets, in the order of the pane's widget table.
    enum Widget : int32_t {
        kCloseButton,
        kHelpButton,
        kSquadTabBox,
        kManageTabBox,
        kRolesTabBox,
        kFriendTabBox,
        kIgnoreTabBox,
        kFindTabBox,
        kFavoritesTabBox,
        kSquadInfoPage,
        kSquadListbox,
        kPromoteButton,
        kKickButton,
        kLeaveButton,
        kPlatoonKickButton,
        kPlatoonLeaveButton,
        kProximityFormButton,
        kMiniButton,
        kRolesButton,
        kDefineButton,
        kManageButton,
        kFavoritesButton,
        kVoiceHostStartButton,
        kVoiceHostStopButton,
        kVoiceJoinStartButton,
        kVoiceJoinStopButton,
        kHomeBaseHeader,
        kBoundHeader,
        kEditDefinitionPage,
        kViewDefinitionPage,
        kFindSquadPage,
        kFavoritesPage,
        kFriendsPage,
        kFriendListbox,
        kAddFriendButton,
        kDeleteFriendButton,
        kMonitorFriendsButton,
        kHideOn,
        kHideOff,
        kNoFriendsText,
        kIgnorePage,
        kIgnoreListbox,
        kAddIgnoreButton,
        kDeleteIgnoreButton,
        kNoIgnoreText,
        kFindPage,
        kFindListbox,
        kSearchButton,
        kMessageButton,
        kInfoButton,
        kLookingOn,
        kLookingOff,
        kCriteriaListbox,
        kCriteriaYes,
        kInfoTitle,
        kInfoListbox,
        kWidgetCount,
    };
    // Criteria rows: certifications 0..45, headings 46..49, any 51.
    static constexpr int32_t kCertificationCount = 46;
    static constexpr int32_t kAnyCertificationRow = 51;
    static constexpr uint32_t kSearchCooldownMs = 15000;
    static constexpr const char* kHelpTopic = "HUDPlayerPane";
    // Game-object notices: code-wide while shown (the player's avatar, the
    // squad being defined, the player's definition) and of the observed
    // avatar (going away, experience, search state, an attribute).
    static constexpr uint32_t kPlayerAvatarChangedCode = 0;
    static constexpr uint32_t kCurrentSquadCode = 297;
    static constexpr uint32_t kPlayerDefinitionCode = 300;
    static constexpr uint32_t kObjectGoneCode = 58;
    static constexpr uint32_t kExperienceChangedCode = 110;
    static constexpr uint32_t kSearchStateCode = 161;
    static constexpr uint32_t kAttributeCode = 167;
    static constexpr uint32_t kPaneCodes[] = {kPlayerAvatarChangedCode, kCurrentSquadCode,
                                              kPlayerDefinitionCode};
    static constexpr uint32_t kAvatarCodes[] = {kObjectGoneCode, kExperienceChangedCode,
                                                kSearchStateCode, kAttributeCode};

    explicit HUDPlayerPane(const ClientContext& context);
    ~HUDPlayerPane() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    // The pane's own page packed: the squad, friend and find lists' row
    // templates take their list's width and the rows their "Width".
    void OnPagePacked(UIWidget* page) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* box) override;
    // The hide pair of the friends page and the looking-for-squad pair.
    void OnCheckboxPressed(UIWidget* box) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // Rows added to or removed from the squad, friend or ignore list: the
    // selection, row widths, home bases and the page's buttons follow.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    // --- the player's avatar and the pages' keyboard ---------------------------
    // Observes the avatar (null: none) and takes its search state and
    // criteria.
    void BindAvatar(GameObject* object);
    Avatar* GetObservedAvatar() const { return mAvatar; }
    // The squad finder switches the avatar's looking-for-squad state; false
    // when it refused or there is no finder.
    bool SetLookingForSquad(Avatar* avatar);
    bool ClearLookingForSquad(Avatar* avatar);
    // A page's text box holds the keyboard while its bit is set (the pane's
    // keyboard mode is 1 while any is); nothing without a HUD or pane.
    static void SetTextEntryFlag(uint32_t bit, bool on);
    static void SetKeyboardHold(uint32_t bit, bool on) { SetTextEntryFlag(bit, on); }
    uint32_t GetHoldBits() const { return mHoldBits; }
    void OnListboxSelect(UIWidget* listbox) override;
    // A member row of the squad list: an experience waypoint follows him.
    void OnListboxDoubleClick(UIWidget* listbox) override;

    // --- tabs ---------------------------------------------------------------
    void ShowTab(int32_t tab);
    int32_t GetCurrentTab() const { return mCurrentTab; }
    // Id 0 views the player's own definition, or the squad being defined.
    void ViewSquadDefinition(uint16_t id);
    void ShowSquadFinder();
    uint16_t GetViewedDefinition() const { return mViewedId; }
    // ManageTab for a leader (or a player outside a squad), RolesTab else.
    void RefreshDefinitionTabs();

    // --- the squad page -----------------------------------------------------
    // The squad handler's rows into the squad list, then the home-base and
    // experience columns and the buttons.
    void RefreshSquadRows();
    void RefreshSquadButtons();
    void RefreshHomeBases();
    // The squad confirmations: with `ask` the dialog opens, without it the
    // request goes for the row selected now, when it passes the checks.
    void PromoteSelected(bool ask);
    void KickSelected(bool ask);
    void LeaveSquad(bool ask);
    void PlatoonKickSelected(bool ask);
    void LeavePlatoon(bool ask);

    // --- the friends and ignore pages ----------------------------------------
    // Entry dialogs: OK hands a non-empty text to the friends manager.
    void AskAddFriend();
    void AskAddIgnore();
    // Confirmations: OK removes the row selected at that moment.
    void ConfirmRemoveFriend();
    void ConfirmRemoveIgnore();

    // --- the player search and the experience marks -------------------------
    [[nodiscard]] bool GetSearchCriteria(uint8_t out[6]) const;
    void FillFindList();
    void UpdateFindButtons();
    void MessageSelectedPlayer();
    void ShowSelectedPlayerInfo();
    void ShowPlayerInfo(const AvatarSearchResult& result);
    void UpdateExperienceMarks();
    void SetSearchResults(std::vector<AvatarSearchResult> leaders,
                          std::vector<AvatarSearchResult> solo);
    // The world server's answer to a search: the pane's own when its id is
    // the guid of the avatar that sent the pane's last search.  The
    // characters become results by what the server told of them (name,
    // certifications); the leaders of published squads are listed apart
    // with their squad's purpose and size.  False for another search's.
    bool TakeSearchAnswer(uint32_t searchId, const std::vector<uint32_t>& characters);
    // The criteria dialog's rows: the any-certification row, then the
    // player's own certifications (or all of them for a squad leader)
    // under their category headings.
    void FillSearchCriteria();
    // A click on a criteria row: the check toggles; the any row and the
    // certifications exclude each other, and a solo player searches for one.
    void ToggleCriterion();
    // The criteria go to the world server; the search button waits 15 s.
    void SendSearch();
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    bool IsSearchPending() const { return mSearchEvent != nullptr; }
    bool IsAnyCertification() const { return mAnyCertification; }
    void SetAnyCertification(bool any) { mAnyCertification = any; }

    UIWidget* GetBound(Widget which) const { return mWidgets[which]; }
    // The squad-definition page objects and the voice buttons (null before
    // the first attach).
    HUDSquadDefinitionPages* GetDefinitionPages() const { return mDefinitionPages.get(); }
    // The chat window's looking-for-squad box, through the squad finder:
    // false when the finder refuses (or has no pages yet).
    bool StartLookingForSquad(Avatar* avatar);
    bool StopLookingForSquad(Avatar* avatar);
    // The OK (or Cancel) button of the open squad confirmation; null when
    // none is open.
    UIWidget* GetConfirmationButton(bool ok) const;
    UIListbox* GetListbox(Widget which) const;
    UIDataSource* GetRows(Widget which) const;

private:
    const ClientContext& mContext;
    void ObserveGameCodes(bool on);
    void UnbindAvatar();
    void SetLookingPair(int32_t state);
    void OnDefinitionChanged();
    void ApplyHoldBits();
    void BindWidgets(UIWidget* page, bool on);
    // Subscribes to (or leaves) the squad, friend and ignore rows.
    void ObserveRows(bool on);
    // The friends or ignore page's empty text and buttons; the selection
    // cleared first when asked.
    void RefreshNamePage(Widget list, bool clearSelection);
    void StyleTabs();
    Avatar* PlayerAvatar() const;
    UIData* SelectedRow(Widget list) const;
    // The confirmation dialog's two buttons for one squad action.
    struct Confirmation {
        UIWidget* ok = nullptr;
        UIWidget* cancel = nullptr;
        UIWidget* input = nullptr;
    };
    enum ConfirmKind : int32_t {
        kPromote,
        kKick,
        kLeave,
        kPlatoonKick,
        kLeavePlatoon,
        kRemoveFriend,
        kRemoveIgnore,
        kAddFriend,
        kAddIgnore,
        kConfirmCount
    };
    // Opens the dialog (flag 2 a confirmation, 4 a text entry) with the
    // key's text, formatted with the name when there is one.
    void OpenDialog(ConfirmKind kind, int32_t flags, const char* key, const std::u16string* name);
    // OK of a friends or ignore dialog.
    void RunFriendsDialog(ConfirmKind kind, const Confirmation& dialog);
    void AskConfirmation(ConfirmKind kind, const char* key, const std::u16string* name);
    void ReleaseConfirmation(ConfirmKind kind);
    bool RunConfirmation(UIWidget* button);
    // The member of the selected row for a squad action; 0 when it fails
    // the checks.
    uint32_t SelectedMemberForLeader() const;
    uint32_t SelectedSquadLeaderOfPlatoon() const;

    std::array<UIWidget*, kWidgetCount> mWidgets{};
    std::array<Confirmation, kConfirmCount> mConfirmations{};
    std::vector<AvatarSearchResult> mLeaderResults;
    std::vector<AvatarSearchResult> mSoloResults;
    bool mFirstShow = true;
    int32_t mCurrentTab = kSquadTab;
    uint16_t mViewedId = 0;
    bool mAnyCertification = true;
    TimedEvent* mSearchEvent = nullptr;
    // The guid the last search went out under.
    bool mSearchSent = false;
    uint16_t mSearchGuid = 0;
    std::array<uint8_t, 6> mCriteria{};
    std::unique_ptr<HUDSquadDefinitionPages> mDefinitionPages;
    Avatar* mAvatar = nullptr;
    bool mObservingCodes = false;
    // Set while the pane writes its own squad rows, so their change notices
    // do not redo per row what the writer does once at the end.
    bool mWritingSquadRows = false;
    uint32_t mHoldBits = 0;
};
