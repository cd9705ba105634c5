// The outfit pane's widgets, sorting, buttons, kick queue and leave
// confirmation.
#include "knclient/hud/social/HUDOutfitPane.h"

#include <iterator>

#include "core/files/IniFile.h"
#include "core/text/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// The default OK/Cancel dialog.
constexpr int32_t kOkCancelDialog = 2;
constexpr const char* kHelpTopic = "HUDOutfitPane";

// The member list's headings: the property each sorts by, as what, and the
// direction of the first press.
struct OutfitHeading {
    const char* name;
    const char* property;
    int32_t kind;
    int32_t firstOrder;
};
// FindWidgets and SortByHeading pair entry i with mHeadings[i], so both arrays must keep the same
// order and length. Points start with the largest; the other columns start ascending.
constexpr OutfitHeading kOutfitHeadings[4] = {
    {"NameHeading", "Internationalize", UIDataSource::kSortText, UIDataSource::kSortAscending},
    {"TitleHeading", "TitleID", UIDataSource::kSortInteger, UIDataSource::kSortAscending},
    {"PointsHeading", "Points", UIDataSource::kSortInteger, UIDataSource::kSortDescending},
    {"LastOnHeading", "LastOnValue", UIDataSource::kSortInteger, UIDataSource::kSortAscending},
};

// Takes the pointer by reference, because null in the caller's member is what marks the dialog as
// closed. A null button is skipped, so closing a dialog twice changes nothing.
void ReleaseOutfitButton(UIButton*& button, UIEventCallback* callback) {
    if (button != nullptr) {
        button->RemoveCallback(callback);
        button = nullptr;
    }
}

// The cast is not checked at run time, so T and type must name the same widget kind, as UIButton
// with UITypeId::Button. The page must not be null.
template <class T>
T* FindOutfitWidget(UIWidget* page, const std::string& path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

}  // namespace FILE_LOCAL
}  // namespace

// Closes dialogs that are still open, so that their buttons keep no callback to a destroyed
// window.
HUDOutfitPane::~HUDOutfitPane() {
    HUDOutfitPane::DetachWidget();
}

// --- binding -------------------------------------------------------------------------------------

HUDOutfitPane::HUDOutfitPane(const ClientContext& context) : mContext(context) {}

void HUDOutfitPane::FindWidgets(UIWidget* page) {
    using FILE_LOCAL::FindOutfitWidget;
    namespace T = UITypeId;
    mCloseButton = FindOutfitWidget<UIButton>(page, "CloseButton", T::Button);
    mHelpButton = FindOutfitWidget<UIButton>(page, "HelpButton", T::Button);
    mListbox = FindOutfitWidget<UIListbox>(page, "OutfitListbox", T::Listbox);
    for (size_t i = 0; i < std::size(mHeadings); ++i) {
        mHeadings[i] =
            FindOutfitWidget<UIButton>(page, FILE_LOCAL::kOutfitHeadings[i].name, T::Button);
    }
    mInviteButton = FindOutfitWidget<UIButton>(page, "InviteButton", T::Button);
    mKickButton = FindOutfitWidget<UIButton>(page, "KickButton", T::Button);
    mPromoteButton = FindOutfitWidget<UIButton>(page, "PromoteButton", T::Button);
    mLeaveButton = FindOutfitWidget<UIButton>(page, "LeaveButton", T::Button);
    mDecalButton = FindOutfitWidget<UIButton>(page, "DecalButton", T::Button);
    mTitleButton = FindOutfitWidget<UIButton>(page, "TitleButton", T::Button);
    mMessageButton = FindOutfitWidget<UIButton>(page, "MessageButton", T::Button);
    mListButton = FindOutfitWidget<UIButton>(page, "OutfitListButton", T::Button);
    mPromoteOk = FindOutfitWidget<UIButton>(page, "/Dialogs.OutfitPromote.OkButton", T::Button);
    mPromoteCancel =
        FindOutfitWidget<UIButton>(page, "/Dialogs.OutfitPromote.CancelButton", T::Button);
    mTitleListbox =
        FindOutfitWidget<UIListbox>(page, "/Dialogs.OutfitPromote.TitleListbox", T::Listbox);
    mPromoteText = FindOutfitWidget<UIText>(page, "/Dialogs.OutfitPromote.PromoteText", T::Text);
    mLogoYes = FindOutfitWidget<UIButton>(page, "/Dialogs.OutfitLogoSelection.Yes", T::Button);
    mLogoGrid = FindOutfitWidget<UIGrid>(page, "/Dialogs.OutfitLogoSelection.LogoGrid", T::Grid);
    // n = 1 fills index 7 and n = 8 fills index 0, so the bounds must match the eight array slots.
    for (int32_t n = 1; n <= 8; ++n) {
        // TitleN and TitleInputN belong to rank 8 - N: the leader's first.
        const std::string number = std::to_string(n);
        mTitleLabels[8 - n] =
            FindOutfitWidget<UIText>(page, "/Dialogs.OutfitTitleEditor.Title" + number, T::Text);
        mTitleInputs[8 - n] = FindOutfitWidget<UITextbox>(
            page, "/Dialogs.OutfitTitleEditor.TitleInput" + number, T::Textbox);
    }
    mMessageInput =
        FindOutfitWidget<UITextbox>(page, "/Dialogs.OutfitMessageEditor.TextInput", T::Textbox);
}

// One list serves for starting and stopping, so both act on the same widgets. It reads the
// members, so it has to run after FindWidgets and before DetachWidget clears them. The buttons of
// the confirmation and text dialogs are not here; their Close methods release them.
void HUDOutfitPane::ListenToAll(bool on) {
    SetWidgetsListening(
        {mCloseButton, mHelpButton, mListbox, mInviteButton, mKickButton, mPromoteButton,
         mLeaveButton, mDecalButton, mTitleButton, mMessageButton, mListButton, mPromoteOk,
         mPromoteCancel, mTitleListbox, mLogoYes, mMessageInput},
        this, on);
    for (UIButton* heading : mHeadings) {
        SetWidgetListening(heading, this, on);
    }
    for (UITextbox* input : mTitleInputs) {
        SetWidgetListening(input, this, on);
    }
}

bool HUDOutfitPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return widget == nullptr;
    }
    FindWidgets(widget);
    ListenToAll(true);
    // The list boxes show the rows this window keeps.
    if (mListbox != nullptr && mListbox->GetDataSource() == nullptr) {
        mListbox->SetDataSource(FindSource(kMemberSource));
    }
    if (mTitleListbox != nullptr && mTitleListbox->GetDataSource() == nullptr) {
        mTitleListbox->SetDataSource(FindSource(kTitleSource));
    }
    ClearFields();
    if (mLogoGrid != nullptr) {
        // The logo branch in OnButtonPressed reads only the first selected cell, so more than one
        // must not be selectable.
        mLogoGrid->SetSingleSelection(true);
        mLogoGrid->SetSuppressTooltip(true);
    }
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    // LoadWindowSettings only fills the sort members, so the sort has to be applied once the
    // layout is loaded.
    ApplySort();
    for (const char* hidden : {"OutfitCreditsLabel", "OutfitCredits"}) {
        if (auto* field =
                FILE_LOCAL::FindOutfitWidget<UIWidget>(widget, hidden, UITypeId::Widget)) {
            field->SetVisible(false);
        }
    }
    return true;
}

// The order matters: the layout is saved while the page is attached, open dialogs let go of their
// buttons, listening ends while the pointers are still set, and the base class drops the page
// last.
void HUDOutfitPane::DetachWidget() {
    // Without a page it returns at once, so the destructor may call it after an earlier detach.
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    CloseKickDialog();
    CloseLeaveDialog();
    CloseRankDialog();
    CloseTextDialog();
    CloseTitleEditor();
    CloseMessageEditor();
    ListenToAll(false);
    mCloseButton = mHelpButton = mInviteButton = mKickButton = mPromoteButton = nullptr;
    mLeaveButton = mDecalButton = mTitleButton = mMessageButton = mListButton = nullptr;
    mPromoteOk = mPromoteCancel = mLogoYes = nullptr;
    mListbox = mTitleListbox = nullptr;
    mPromoteText = nullptr;
    mLogoGrid = nullptr;
    mMessageInput = nullptr;
    for (size_t i = 0; i < 8; ++i) {
        mTitleLabels[i] = nullptr;
        mTitleInputs[i] = nullptr;
    }
    for (UIButton*& heading : mHeadings) {
        heading = nullptr;
    }
    HUDWindow::DetachWidget();
}

UIDataSource* HUDOutfitPane::FindSource(const char* path) const {
    UIWidget* page = GetWidget();
    return page != nullptr ? static_cast<UIDataSource*>(
                                 page->GetObjectFromPathTyped(path, UITypeId::DataSource))
                           : nullptr;
}

// --- layout and sorting --------------------------------------------------------------------------

bool HUDOutfitPane::LoadWindowSettings(const char* section, const IniFile& file) {
    (void)HUDWindow::LoadWindowSettings(section, file);
    mSortOrder = file.ReadInt(section, "sortorder", UIDataSource::kSortAscending);
    mSortKind = file.ReadInt(section, "sorttype", UIDataSource::kSortInteger);
    mSortProperty = file.ReadString(section, "sortcolumn", "Internationalize");
    return true;
}

// Writes the same three keys LoadWindowSettings reads, from the members and not from the source,
// whose order is kSortNone while the pane is hidden.
bool HUDOutfitPane::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)HUDWindow::SaveWindowSettings(section, file);
    (void)file.WriteString(section, "sortcolumn", mSortProperty.c_str());
    (void)file.WriteInt(section, "sortorder", mSortOrder);
    (void)file.WriteInt(section, "sorttype", mSortKind);
    return true;
}

void HUDOutfitPane::ApplySort() {
    if (UIDataSource* source = FindSource(kMemberSource)) {
        source->SetSortKey(mSortOrder, mSortKind, mSortProperty);
    }
}

// Returns false for a button that is no heading, so OnButtonPressed goes on to the page's buttons.
// Null is ruled out first, because a heading missing from the markup is null as well.
bool HUDOutfitPane::SortByHeading(UIWidget* heading) {
    for (size_t i = 0; i < std::size(mHeadings); ++i) {
        if (heading == nullptr || heading != mHeadings[i]) {
            continue;
        }
        const FILE_LOCAL::OutfitHeading& row = FILE_LOCAL::kOutfitHeadings[i];
        const UIDataSource* source = FindSource(kMemberSource);
        int32_t order = row.firstOrder;
        // The press is judged by the source's present key. PointsHeading first gives descending,
        // then ascending, then descending again; an unsorted source or another column starts over
        // with firstOrder.
        if (source != nullptr && source->GetSortProperty() == row.property &&
            source->GetSortOrder() != UIDataSource::kSortNone) {
            // A second press reverses.
            order = source->GetSortOrder() == UIDataSource::kSortAscending
                        ? UIDataSource::kSortDescending
                        : UIDataSource::kSortAscending;
        }
        mSortProperty = row.property;
        mSortKind = row.kind;
        mSortOrder = order;
        SetPersistent(true);
        ApplySort();
        return true;
    }
    return false;
}

// Brings back the sort that OnHide switched off, then refreshes the rows. Storing the record
// version keeps FollowRecords from refreshing again for records already shown.
void HUDOutfitPane::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    if (widget != nullptr && widget == GetWidget()) {
        ApplySort();
        RefreshMemberList(true);
        RefreshTitleList();
        if (const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance()) {
            mSeenVersion = outfits->GetRecordVersion();
        }
    }
}

void HUDOutfitPane::OnHide(UIWidget* widget) {
    HUDWindow::OnHide(widget);
    // A hidden list does not re-sort on every change; kind and property
    // stay for the next showing.
    if (widget != nullptr && widget == GetWidget()) {
        // Only the source changes; mSortOrder keeps the player's direction, so a list sorted
        // descending comes back descending in OnShow.
        if (UIDataSource* source = FindSource(kMemberSource)) {
            source->SetSortKey(UIDataSource::kSortNone, mSortKind, mSortProperty);
        }
    }
}

void HUDOutfitPane::FollowRecords() {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (outfits == nullptr || outfits->GetRecordVersion() == mSeenVersion) {
        return;
    }
    // Noted before the refresh, so a change made during it differs again and is picked up on the
    // next call.
    mSeenVersion = outfits->GetRecordVersion();
    RefreshMemberList(false);
    RefreshTitleList();
    // Buttons come last, since their state depends on the selected row, which the refresh may have
    // changed.
    UpdateButtons();
}

// --- buttons -------------------------------------------------------------------------------------

void HUDOutfitPane::UpdateButtons() {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfitMember* selected = GetSelectedMember();
    const auto enable = [](UIButton* button, bool on) {
        if (button != nullptr) {
            button->SetEnabled(on);
        }
    };
    const bool have = outfits != nullptr;
    enable(mInviteButton, have && outfits->CanInvite());
    // Kicking and promoting also need a selected member. The player cannot kick himself and has
    // the leave button for that.
    enable(mKickButton, have && selected != nullptr && outfits->CanKick(*selected) &&
                            !outfits->IsLocalMember(*selected));
    enable(mPromoteButton, have && selected != nullptr && outfits->CanChangeRank(*selected));
    enable(mLeaveButton, have && outfits->CanLeave());
    enable(mDecalButton, have && outfits->CanChangeLogo());
    enable(mTitleButton, have && outfits->CanEditOutfit());
    enable(mMessageButton, have && outfits->CanEditOutfit());
}

// Dialog buttons come first, then headings, then the page's own buttons. The null test has to
// lead: the pointers of closed dialogs are null, so HandleDialogButton would take a null button
// for the kick dialog's OK.
void HUDOutfitPane::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || HandleDialogButton(button) || SortByHeading(button)) {
        return;
    }
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = mContext.ui;
    if (button == mCloseButton) {
        Hide();
        // These inputs belong to dialogs under /Dialogs and not to the page itself, so hiding the
        // pane is followed by taking the focus from each.
        for (UITextbox* input : mTitleInputs) {
            if (input != nullptr) {
                input->SetFocused(false);
            }
        }
        if (mMessageInput != nullptr) {
            mMessageInput->SetFocused(false);
        }
    } else if (button == mHelpButton) {
        if (ui != nullptr) {
            ui->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    } else if (button == mInviteButton) {
        ShowTextDialog(TextDialog::kInvite);
    } else if (button == mKickButton) {
        // Goes through the queue like the chat commands, so the same checks apply and the question
        // waits if a kick dialog is already open.
        if (const ClientOutfitMember* member = GetSelectedMember()) {
            QueueKicks({member->GetName()});
        }
    } else if (button == mPromoteButton) {
        if (GetSelectedMember() != nullptr && ui != nullptr) {
            (void)ui->ShowDialog("OutfitPromote");
        }
    } else if (button == mLeaveButton) {
        ConfirmLeave();
    } else if (button == mDecalButton) {
        ShowLogoDialog();
    } else if (button == mTitleButton) {
        ShowTitleEditor();
    } else if (button == mMessageButton) {
        ShowMessageEditor();
    } else if (button == mListButton) {
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowOutfitListPane();
        }
    } else if (button == mPromoteOk) {
        OnPromoteOk();
    } else if (button == mLogoYes) {
        const UIData* cell = mLogoGrid != nullptr ? mLogoGrid->GetFirstSelectedItem() : nullptr;
        if (cell != nullptr && outfits != nullptr) {
            outfits->RequestSetLogo(static_cast<uint32_t>(cell->GetId()));
        }
    }
}

// The open dialogs' own buttons: each dialog lets go of its buttons once
// answered.
bool HUDOutfitPane::HandleDialogButton(UIWidget* button) {
    // Returns true for a dialog's Cancel too, so the press goes no further. Where a branch closes
    // the dialog itself, the answer and any pending values are copied first, because the Close
    // call clears the members they come from.
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (button == mKickOk || button == mKickCancel) {
        const bool kick = button == mKickOk;
        const uint32_t member = mKickMemberId;
        CloseKickDialog();
        // A member who left meanwhile is gone from the records: nothing is
        // sent for him.
        if (kick && outfits != nullptr && outfits->GetOwnOutfit() != nullptr &&
            outfits->GetOwnOutfit()->FindMemberById(member) != nullptr) {
            outfits->RequestRemoveMember(member);
        }
        // With the dialog closed, mKickOk is null again and the next queued name can be asked
        // about, after Cancel as well as OK.
        ProcessKickQueue();
        return true;
    }
    if (button == mLeaveOk || button == mLeaveCancel) {
        const bool leave = button == mLeaveOk;
        CloseLeaveDialog();
        if (leave && outfits != nullptr) {
            outfits->RequestLeave();
        }
        return true;
    }
    if (button == mRankOk || button == mRankCancel) {
        const bool change = button == mRankOk;
        const uint32_t member = mPendingMemberId;
        const int32_t rank = mPendingRank;
        CloseRankDialog();
        // Member 0 and rank -1 mean that no change is pending. The member is looked up again,
        // because he may have left while the dialog was open.
        if (change && outfits != nullptr && member != 0 && rank >= 0 && rank <= 7 &&
            outfits->GetOwnOutfit() != nullptr &&
            outfits->GetOwnOutfit()->FindMemberById(member) != nullptr) {
            outfits->RequestSetRank(member, rank);
        }
        return true;
    }
    if (button == mTextOk || button == mTextCancel) {
        FinishTextDialog(button == mTextOk);
        return true;
    }
    if (button == mTitleOk || button == mTitleCancel) {
        FinishTitleEditor(button == mTitleOk);
        return true;
    }
    if (button == mMessageOk || button == mMessageCancel) {
        FinishMessageEditor(button == mMessageOk);
        return true;
    }
    return false;
}

// --- kicking and leaving ---------------------------------------------------------------------

void HUDOutfitPane::QueueKicks(const std::vector<std::u16string>& names) {
    // Names wait at the end if a kick dialog is open; ProcessKickQueue then returns without taking
    // one.
    mKickQueue.insert(mKickQueue.end(), names.begin(), names.end());
    ProcessKickQueue();
}

void HUDOutfitPane::ProcessKickQueue() {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = mContext.ui;
    // Each turn takes one name, so the loop ends with an empty queue or the first dialog. For the
    // names A, B and C, with A unknown, B only invited and C a member the player may kick, A is
    // dropped, B's invitation is cancelled and C gets the dialog.
    while (!mKickQueue.empty() && mKickOk == nullptr) {
        const std::u16string name = mKickQueue.front();
        mKickQueue.pop_front();
        auto* member =
            outfits != nullptr ? ClientMemberOf(outfits->FindMemberByName(name)) : nullptr;
        if (member == nullptr || outfits->IsLocalMember(*member)) {
            continue;
        }
        if (!member->IsAccepted()) {
            outfits->RequestCancelInvitation(member->GetCharacterId());
            continue;
        }
        // The right is checked when the name's turn comes, since ranks may have changed while it
        // waited.
        if (!outfits->CanKick(*member) || ui == nullptr) {
            continue;
        }
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
        UIText* text = nullptr;
        // The text is left empty here because it needs the member's name. A dialog without an OK
        // button counts as failed and the name is dropped, for mKickOk doubles as the sign of an
        // open dialog.
        if (!ui->ShowStandardDialog(FILE_LOCAL::kOkCancelDialog, "", nullptr, nullptr, nullptr,
                                    KorvaneUI::DialogParts{&ok, &cancel, &text, nullptr}) ||
            ok == nullptr) {
            continue;
        }
        if (text != nullptr) {
            // The member's name is only ever the argument of our own text.
            char16_t line[512];
            (void)WideFormat(line, std::size(line),
                             mContext.strings.GetString("@OutfitKickConfirm"), member->GetName());
            text->SetLocalText(line);
        }
        mKickOk = ok;
        mKickCancel = cancel;
        // The id is kept instead of the pointer, and HandleDialogButton looks the member up again
        // when the answer comes.
        mKickMemberId = member->GetCharacterId();
        SetWidgetsListening({mKickOk, mKickCancel}, this, true);
    }
}

void HUDOutfitPane::ConfirmLeave() {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = mContext.ui;
    // Checked here and not only in UpdateButtons, because the chat command arrives without the
    // button.
    if (outfits == nullptr || !outfits->CanLeave() || ui == nullptr) {
        return;
    }
    // A second request first lets go of the earlier dialog's buttons, so their presses no longer
    // count.
    CloseLeaveDialog();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    if (ui->ShowStandardDialog(FILE_LOCAL::kOkCancelDialog, "@OutfitLeaveConfirm", nullptr, nullptr,
                               nullptr, KorvaneUI::DialogParts{&ok, &cancel, nullptr, nullptr}) &&
        ok != nullptr) {
        mLeaveOk = ok;
        mLeaveCancel = cancel;
        SetWidgetsListening({mLeaveOk, mLeaveCancel}, this, true);
    }
}

// Lets go of the buttons without hiding the dialog. Setting mKickOk to null is what allows
// ProcessKickQueue to open the next one.
void HUDOutfitPane::CloseKickDialog() {
    FILE_LOCAL::ReleaseOutfitButton(mKickOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mKickCancel, this);
    mKickMemberId = 0;
}

void HUDOutfitPane::CloseLeaveDialog() {
    FILE_LOCAL::ReleaseOutfitButton(mLeaveOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mLeaveCancel, this);
}

// Forgets the pending change along with the buttons, so a caller that still needs it copies it
// first.
void HUDOutfitPane::CloseRankDialog() {
    FILE_LOCAL::ReleaseOutfitButton(mRankOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mRankCancel, this);
    mPendingRank = -1;
    mPendingMemberId = 0;
}

void HUDOutfitPane::CloseTextDialog() {
    FILE_LOCAL::ReleaseOutfitButton(mTextOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mTextCancel, this);
    // This input lasts only as long as its dialog, so unlike the title inputs it is released here
    // and not in ListenToAll.
    if (mTextInput != nullptr) {
        mTextInput->RemoveCallback(this);
        mTextInput = nullptr;
    }
    mTextDialog = TextDialog::kNone;
}

// Only OK and Cancel are released. The title inputs stay registered through ListenToAll until the
// pane is detached, since FindWidgets binds them for as long as the page is attached.
void HUDOutfitPane::CloseTitleEditor() {
    FILE_LOCAL::ReleaseOutfitButton(mTitleOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mTitleCancel, this);
}

void HUDOutfitPane::CloseMessageEditor() {
    FILE_LOCAL::ReleaseOutfitButton(mMessageOk, this);
    FILE_LOCAL::ReleaseOutfitButton(mMessageCancel, this);
}
