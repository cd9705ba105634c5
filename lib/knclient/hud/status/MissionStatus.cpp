/*
 * Presents a running mission in a window: the runner's calls put the title, objectives and status
 * messages into widgets that AttachWidget looked up, and button presses go back to the runner
 * through mControls. A status message waits in mPendingText, which is read only when the text is
 * actually set, so the newest message wins. One timed event closes the window and another brings
 * in the text after a fade-out; both members are cleared when their event fires or is cancelled.
 * The number of objective rows decides whether the half or the full pane shows. Widget pointers
 * are null while nothing is attached, so the operations test them before use.
 */
#include "knclient/hud/status/MissionStatus.h"

#include <algorithm>
#include <utility>

#include "core/files/IniFile.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The game's notices of the window shown and hidden.
constexpr uint32_t kShownCode = 15;
constexpr uint32_t kHiddenCode = 16;
// The dialog of the game screen with OK and Cancel.
constexpr int32_t kConfirmDialog = 2;
// What an objective row leaves of the list's width for its text.
constexpr int32_t kRowMargin = 36;

std::u16string Localized(StringTable& strings, const std::string& key) {
    return strings.GetString(key.c_str());
}

// The type id must name the same widget class as T, because the static_cast does not check it. A
// path that finds nothing leaves a null member, which the methods below allow for.
template <class T>
T* Find(UIWidget* under, const char* path, int32_t type) {
    return static_cast<T*>(under->GetObjectFromPathTyped(path, type));
}

void SetShown(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

bool Shown(const UIWidget* widget) {
    return widget != nullptr && widget->IsVisible();
}

// Null widgets are skipped, so the attach and detach loops and ReleaseDialog can pass members that
// were never found or set.
void Listen(UIWidget* widget, UIEventCallback* callback, bool on) {
    if (widget == nullptr) {
        return;
    }
    if (on) {
        widget->AddCallback(callback);
    } else {
        widget->RemoveCallback(callback);
    }
}

std::u16string Decimal(int32_t value) {
    return ToWideString(std::to_string(value));
}

void Broadcast(uint32_t code) {
    SessionFace* game = HUDSession();
    if (GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr) {
        objects->BroadcastCode(code);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

MissionStatus::~MissionStatus() {
    // The events hold this object as their callback, so they are cancelled before anything is
    // taken apart. The controls are told next so that they can drop their pointer to the window.
    CancelEvent(mCloseEvent);
    CancelEvent(mMessageEvent);
    if (mControls != nullptr) {
        mControls->OnStatusWindowGone();
    }
    if (GetWidget() != nullptr) {
        MissionStatus::DetachWidget();
        HUDWindow::DetachWidget();
    }
}

// --- timers ---------------------------------------------------------------

MissionStatus::MissionStatus(const ClientContext& context) : mContext(context) {}

// Only compares pointers and does not read the event, so it also works for a pointer whose event
// has already gone.
bool MissionStatus::IsPending(TimedEvent* event) const {
    // A manager that went away detached its events from this list.
    return event != nullptr && std::find(events.begin(), events.end(), event) != events.end();
}

// Taken by reference so that the caller's member is null afterwards in every case. The manager is
// asked to remove the event only while it is still in this object's list; a stale pointer is just
// dropped.
void MissionStatus::CancelEvent(TimedEvent*& event) {
    if (IsPending(event) && mEvents != nullptr) {
        mEvents->RemoveTimedEvent(event, this);
    }
    event = nullptr;
}

// Gives null when there is no session or no timed event manager. ShowInPane then fades the text in
// at once, while the close timers are simply not set and the window stays open.
TimedEvent* MissionStatus::Schedule(int id, uint32_t delay) {
    SessionFace* game = HUDSession();
    TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (timed == nullptr) {
        return nullptr;
    }
    // Remembered so that CancelEvent removes the event from the manager that issued it, even if
    // the session has changed since.
    mEvents = timed;
    return timed->AddTimedEvent(id, delay, 0, 0, 0, this);
}

bool MissionStatus::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr) {
        return true;
    }
    switch (event->type) {
        case kCloseEvent:
            // Each case clears its member before acting, because the event has fired and must no
            // longer count as pending.
            mCloseEvent = nullptr;
            Hide();
            break;
        case kFullPaneEvent:
            mMessageEvent = nullptr;
            FadeIn(mFullText, mFullScroll);
            break;
        case kHalfPaneEvent:
            mMessageEvent = nullptr;
            FadeIn(mHalfText, mHalfScroll);
            break;
        default:
            break;
    }
    return true;
}

// --- binding --------------------------------------------------------------

bool MissionStatus::AttachWidget(UIWidget* widget) {
    // A null widget or a refusal by the base class leaves the members as they were.
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mCancelButton = Find<UIButton>(widget, "CancelButton", UITypeId::Button);
    mMissionName = Find<UIText>(widget, "MissionName", UITypeId::Text);
    mButtonPage = Find<UIPage>(widget, "ButtonPage", UITypeId::Page);
    mShowList = Find<UIButton>(widget, "ButtonPage.ShowList", UITypeId::Button);
    mSkipBack = Find<UIButton>(widget, "ButtonPage.SkipBack", UITypeId::Button);
    mSkipForward = Find<UIButton>(widget, "ButtonPage.SkipForward", UITypeId::Button);
    mHalfPane = Find<UIPage>(widget, "HalfPane", UITypeId::Page);
    mHalfText = Find<UIText>(widget, "HalfPane.MessageText", UITypeId::Text);
    mHalfScroll = Find<UIScrollbar>(widget, "HalfPane.MessageScroll", UITypeId::Scrollbar);
    mFullPane = Find<UIPage>(widget, "FullPane", UITypeId::Page);
    mFullText = Find<UIText>(widget, "FullPane.MessageText", UITypeId::Text);
    mFullScroll = Find<UIScrollbar>(widget, "FullPane.MessageScroll", UITypeId::Scrollbar);
    mList = Find<UIListbox>(widget, "FullPane.ObjectivesList", UITypeId::Listbox);
    mListScroll = Find<UIScrollbar>(widget, "FullPane.ObjectivesScroll", UITypeId::Scrollbar);
    for (UIWidget* listened :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mShowList),
          static_cast<UIWidget*>(mSkipBack), static_cast<UIWidget*>(mSkipForward),
          static_cast<UIWidget*>(mList)}) {
        FILE_LOCAL::Listen(listened, this, true);
    }
    // The objectives live in the list's own data source, so a non-null mObjectives implies that
    // mList was found.
    mObjectives = mList != nullptr ? mList->GetDataSource() : nullptr;
    for (auto [scroll, content] : {std::pair<UIScrollbar*, UIWidget*>{mHalfScroll, mHalfText},
                                   {mFullScroll, mFullText},
                                   {mListScroll, mList}}) {
        if (scroll != nullptr && content != nullptr) {
            (void)scroll->SetTarget(content);
        }
    }
    // Steps without skip buttons are the starting state. The list button is not touched here;
    // SetMission, MissionEnded and OnShow decide it.
    FILE_LOCAL::SetShown(mButtonPage, false);
    FILE_LOCAL::SetShown(mSkipBack, false);
    FILE_LOCAL::SetShown(mSkipForward, false);
    (void)LoadLayout();
    return true;
}

void MissionStatus::DetachWidget() {
    // The dialog's buttons belong to another page, so their callbacks are removed separately from
    // those of this window.
    ReleaseDialog();
    // Must run before the members are cleared below, since they are the only record of which
    // widgets call back to this window.
    for (UIWidget* listened :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mShowList),
          static_cast<UIWidget*>(mSkipBack), static_cast<UIWidget*>(mSkipForward),
          static_cast<UIWidget*>(mList)}) {
        FILE_LOCAL::Listen(listened, this, false);
    }
    mCancelButton = nullptr;
    mMissionName = nullptr;
    mButtonPage = nullptr;
    mShowList = mSkipBack = mSkipForward = nullptr;
    mHalfPane = mFullPane = nullptr;
    mHalfText = mFullText = nullptr;
    mHalfScroll = mFullScroll = mListScroll = nullptr;
    mList = nullptr;
    mObjectives = nullptr;
    HUDWindow::DetachWidget();
}

bool MissionStatus::LoadWindowSettings(const char* section, const IniFile& file) {
    // Read for the file's sake; which pane shows follows the objectives.
    (void)file.ReadBool(section, "full_size", false);
    return true;
}

// The value written is false whichever pane shows, because OnListboxDataChanged picks the pane
// from the row count and nothing reads a stored choice.
bool MissionStatus::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, "full_size", false);
    return true;
}

// --- the runner's operations ----------------------------------------------

void MissionStatus::SetMission(StringRef name) {
    // MissionEnded gives the same button a close tooltip, so a new mission has to put the cancel
    // wording back.
    if (mCancelButton != nullptr) {
        mCancelButton->SetTooltip(FILE_LOCAL::Localized(mContext.strings, "@MissionCancelTooltip"));
    }
    // A close event left from the previous mission would hide the window in the middle of this
    // one, and a waiting message event would fade the old mission's text into the emptied pane.
    CancelEvent(mCloseEvent);
    CancelEvent(mMessageEvent);
    FILE_LOCAL::SetShown(mShowList, false);
    ApplyButtonPage();
    // The name is appended to a fixed key prefix: "intro" is looked up as "@mission_intro", and a
    // null name as "@mission_" alone.
    if (mMissionName != nullptr) {
        mMissionName->SetLocalText(FILE_LOCAL::Localized(
            mContext.strings, std::string("@mission_") + (name.c_str() ? name.c_str() : "")));
    }
    // An empty text also matters to ShowInPane, which fades the next message straight in instead
    // of first fading out an old one.
    for (UIText* text : {mHalfText, mFullText}) {
        if (text != nullptr) {
            text->SetLocalText(std::u16string());
        }
    }
    if (mObjectives != nullptr) {
        mObjectives->Clear();
    }
}

void MissionStatus::ShowStatusMessage(const std::string& key) {
    // Stored before any branch, because FadeIn and ShowInPane take the text from this member and
    // not from a parameter.
    mPendingText = FILE_LOCAL::Localized(mContext.strings, key);
    if (!IsWidgetVisible()) {
        // Nothing to fade from: both panes take the text at once.
        for (UIText* text : {mHalfText, mFullText}) {
            if (text != nullptr) {
                text->SetOpacity(1.0f);
                text->SetLocalText(mPendingText);
            }
        }
        (void)SetVisible(true);
        return;
    }
    // Only the visible pane is animated, and the event id has to match it so that OnTimedEvent
    // later fades in the same pane.
    if (FILE_LOCAL::Shown(mFullPane)) {
        ShowInPane(mFullText, mHalfText, kFullPaneEvent);
    } else {
        ShowInPane(mHalfText, mFullText, kHalfPaneEvent);
    }
}

void MissionStatus::ShowInPane(UIText* text, UIText* other, int event) {
    // The hidden pane takes the text without a fade, so the newest message is already there if a
    // change in the objectives swaps the panes.
    if (other != nullptr) {
        other->SetLocalText(mPendingText);
    }
    if (text == nullptr) {
        return;
    }
    UIManager* manager = &mContext.uiManager;
    if (text->GetLocalText().empty()) {
        FadeIn(text, text == mFullText ? mFullScroll : mHalfScroll);
        return;
    }
    // The old text fades out; the newest pending text follows it.
    manager->CancelEffectorsForTarget(text);
    UIRef<UIOpacityEffector> out = MakeUIRef<UIOpacityEffector>(0.0f, kFadeSpeed);
    manager->ExecuteEffector(out.Get(), text);
    // A second message during the wait restarts it. With messages at 0 and 200 the first event,
    // due at 333, is cancelled and the new one is due at 533; it shows the second text, since
    // mPendingText has been replaced by then.
    CancelEvent(mMessageEvent);
    mMessageEvent = Schedule(event, kMessageDelay);
    if (mMessageEvent == nullptr) {
        // Without the session's timed events the text comes at once.
        FadeIn(text, text == mFullText ? mFullScroll : mHalfScroll);
    }
}

void MissionStatus::FadeIn(UIText* text, UIScrollbar* scroll) {
    if (text == nullptr) {
        return;
    }
    UIManager* manager = &mContext.uiManager;
    // Made transparent before the text changes, so the new text does not flash up at the old one's
    // opacity.
    text->SetOpacity(0.0f);
    text->SetLocalText(mPendingText);
    // A fade-out still running on this text would pull the opacity down against the fade-in.
    manager->CancelEffectorsForTarget(text);
    UIRef<UIOpacityEffector> in = MakeUIRef<UIOpacityEffector>(1.0f, kFadeSpeed);
    manager->ExecuteEffector(in.Get(), text);
    // Comes after the text is set, because the bar's visibility depends on the extent of the new
    // text.
    ShowScroll(scroll, text);
}

void MissionStatus::ShowScroll(UIScrollbar* scroll, UIWidget* content) {
    if (scroll != nullptr && content != nullptr) {
        // The bar shows only when the content is strictly taller than its widget: 201 in a height
        // of 200 needs it, 200 does not.
        scroll->SetVisible(content->GetScrollExtent().y > content->GetSize().y);
    }
}

void MissionStatus::SetSkipButtons(bool forward, bool back) {
    FILE_LOCAL::SetShown(mSkipForward, forward);
    FILE_LOCAL::SetShown(mSkipBack, back);
    // ApplyButtonPage reads the buttons' visibility, so it has to follow the changes to them, here
    // and in the other callers.
    ApplyButtonPage();
}

void MissionStatus::MissionEnded() {
    if (mCancelButton != nullptr) {
        mCancelButton->SetTooltip(FILE_LOCAL::Localized(mContext.strings, "@CloseTooltip"));
    }
    FILE_LOCAL::SetShown(mShowList, true);
    FILE_LOCAL::SetShown(mSkipBack, false);
    FILE_LOCAL::SetShown(mSkipForward, false);
    ApplyButtonPage();
    // A repeated call does not push the closing back: the event set first keeps its time.
    if (!IsPending(mCloseEvent)) {
        mCloseEvent = Schedule(kCloseEvent, kCloseAfterEnd);
    }
}

// The page is shown while at least one of its three buttons is, and disappears with the last of
// them.
void MissionStatus::ApplyButtonPage() {
    FILE_LOCAL::SetShown(mButtonPage, FILE_LOCAL::Shown(mShowList) ||
                                          FILE_LOCAL::Shown(mSkipBack) ||
                                          FILE_LOCAL::Shown(mSkipForward));
}

// --- objectives -----------------------------------------------------------

UIData* MissionStatus::FindRow(StringRef name) const {
    if (mObjectives == nullptr || name.c_str() == nullptr) {
        return nullptr;
    }
    // The lookup works because AddObjective names each row after its objective; it also adds only
    // UIData, which the cast relies on.
    return static_cast<UIData*>(mObjectives->GetChild(name.c_str()));
}

void MissionStatus::AddObjective(StringRef name, const std::string& textKey) {
    // A second objective of the same name is ignored, and the first row keeps its text and state.
    // Names have to be unique because FindRow is the only way to reach a row later.
    if (mObjectives == nullptr || name.c_str() == nullptr || FindRow(name) != nullptr) {
        return;
    }
    UIRef<UIData> row = MakeUIRef<UIData>();
    row->SetName(name.c_str());
    // The row's text width is the list's width less the margin: a list 300 wide gives "264".
    // OnPagePacked recomputes it for rows that already exist.
    const int32_t width = mList != nullptr ? mList->GetSize().x : 0;
    (void)row->SetProperty("Internationalize", FILE_LOCAL::Localized(mContext.strings, textKey));
    (void)row->SetProperty("color", kOpenColour);
    (void)row->SetProperty("completed", u"false");
    (void)row->SetProperty("width", FILE_LOCAL::Decimal(width - FILE_LOCAL::kRowMargin));
    (void)mObjectives->AddChild(row.Get());
}

void MissionStatus::RemoveObjective(StringRef name) {
    // A row that was found implies that mObjectives is set, so it needs no test of its own.
    if (UIData* row = FindRow(name)) {
        (void)mObjectives->RemoveChild(row);
    }
}

void MissionStatus::CompleteObjective(StringRef name) {
    UIData* row = FindRow(name);
    if (row == nullptr) {
        return;
    }
    (void)row->SetProperty("color", kDoneColour);
    (void)row->SetProperty("completed", u"true");
    // A completed objective does not stay highlighted; index -1 clears the selection. If another
    // row is selected, that selection is kept.
    if (mList != nullptr && mList->GetSelectedItem() == row) {
        mList->SetSelectedItemIndex(-1);
    }
}

void MissionStatus::SelectObjective(StringRef name) {
    if (UIData* row = FindRow(name); row != nullptr && mList != nullptr) {
        mList->SelectItem(row);
    }
}

void MissionStatus::ClearObjectives() {
    if (mObjectives != nullptr) {
        mObjectives->Clear();
    }
}

// --- events ---------------------------------------------------------------

void MissionStatus::OnListboxDataChanged(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mList || mObjectives == nullptr) {
        return;
    }
    const int32_t rows = mObjectives->GetChildCount();
    // With at least one row the full pane replaces the half pane; once the list is empty the half
    // pane returns. Exactly one of the two is switched on.
    FILE_LOCAL::SetShown(mFullPane, rows > 0);
    FILE_LOCAL::SetShown(mHalfPane, rows <= 0);
    // Selects the last row: three rows select index 2, and an empty list gives -1, which means no
    // selection.
    mList->SetSelectedItemIndex(rows - 1);
    if (rows > 0) {
        mList->ScrollToRow(rows - 1);
    }
    ShowScroll(mListScroll, mList);
}

void MissionStatus::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != GetWidget()) {
        return;
    }
    // Packing may have changed the list's width, so the template, which later rows use, and the
    // width property of the existing rows are both brought in line with it.
    if (mList != nullptr) {
        const int32_t width = mList->GetSize().x;
        if (UITemplate* row = mList->GetRowTemplate()) {
            row->SetSize(width, row->GetSize().y);
        }
        if (mObjectives != nullptr) {
            const std::u16string text = FILE_LOCAL::Decimal(width - FILE_LOCAL::kRowMargin);
            for (int32_t i = 0; i < mObjectives->GetChildCount(); ++i) {
                (void)mObjectives->GetChildByIndex(i)->SetProperty("width", text);
            }
        }
    }
    // Sizes may differ after packing, so each bar is judged again against its content.
    ShowScroll(mHalfScroll, mHalfText);
    ShowScroll(mFullScroll, mFullText);
    ShowScroll(mListScroll, mList);
}

void MissionStatus::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // Without controls no mission counts as running, and the list button is offered.
    const bool running = mControls != nullptr && mControls->IsMissionRunning();
    FILE_LOCAL::SetShown(mShowList, !running);
    ApplyButtonPage();
    FILE_LOCAL::Broadcast(FILE_LOCAL::kShownCode);
}

void MissionStatus::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    FILE_LOCAL::Broadcast(FILE_LOCAL::kHiddenCode);
}

// Can be called with no dialog open: Listen ignores null, and the members just stay null.
void MissionStatus::ReleaseDialog() {
    FILE_LOCAL::Listen(mDialogOk, this, false);
    FILE_LOCAL::Listen(mDialogCancel, this, false);
    mDialogOk = nullptr;
    mDialogCancel = nullptr;
}

void MissionStatus::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCancelButton) {
        // With no mission running the button merely closes the window; otherwise the player has to
        // confirm first.
        if (mControls == nullptr || !mControls->IsMissionRunning()) {
            Hide();
            return;
        }
        KorvaneUI* ui = mContext.ui;
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
        UIText* text = nullptr;
        // The buttons of an earlier dialog are let go before new ones are stored, or this window
        // would stay registered on them with no pointer left to remove itself. If the dialog
        // cannot be shown, both members remain null.
        ReleaseDialog();
        if (ui != nullptr && ui->ShowMessageDialog(FILE_LOCAL::kConfirmDialog,
                                                   "@MissionConfirmCancel", ok, cancel, text)) {
            mDialogOk = ok;
            mDialogCancel = cancel;
            FILE_LOCAL::Listen(mDialogOk, this, true);
            FILE_LOCAL::Listen(mDialogCancel, this, true);
        }
        return;
    }
    if (button == mShowList) {
        // The character window opens on its missions page.
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowCharacterInfo(true);
        }
        Hide();
        return;
    }
    if (button == mSkipForward || button == mSkipBack) {
        if (mControls != nullptr) {
            button == mSkipForward ? mControls->SkipForward() : mControls->SkipBack();
        }
        return;
    }
    // While no dialog is open both members are null, and the button is known to be non-null, so
    // unrelated buttons end here.
    if (button != mDialogOk && button != mDialogCancel) {
        return;
    }
    // Worked out before ReleaseDialog, which clears mDialogOk and would make the comparison fail.
    const bool confirmed = button == mDialogOk;
    if (KorvaneUI* ui = mContext.ui) {
        ui->HideDialogOf(button);
    }
    ReleaseDialog();
    // A declined dialog, absent controls or a nonzero result leave the window and its close event
    // unchanged.
    if (!confirmed || mControls == nullptr || mControls->CancelActiveMission() != 0) {
        return;
    }
    ShowStatusMessage("@MissionCancelSuccess");
    // Replaces any close event already pending, such as the longer one MissionEnded sets if the
    // runner calls it while cancelling. The window then closes after 30000 instead of 60000.
    CancelEvent(mCloseEvent);
    mCloseEvent = Schedule(kCloseEvent, kCloseAfterCancel);
}
