/*
 * Runs the window in which a player learns and unlearns certifications at a terminal. Open finds
 * the page's widgets and listens to them; OnShow then binds the player's avatar and fills the two
 * lists, which avatar messages and the clock rebuild while the window is up. Buy and Sell only
 * raise a dialog: its OK button comes back through OnButtonPressed to ConfirmBuy or ConfirmSell,
 * which read the selected row again and send the request. A selection in one list clears the
 * other, and mClearingOther keeps those changes made by code from being handled as the player's
 * own. DetachWidget undoes what Open and OnShow registered and has to run before the widget
 * pointers are dropped.
 */
#include "knclient/terminals/CertificationTerminalUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/terminals/TerminalTexts.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Keeps the rounded minutes within a 32-bit long, whose largest value is 2147483647, since the
// result of std::lround is unspecified beyond its range.
constexpr double kMaxNoticeMinutes = 1e9;
// BindPlayer adds and removes its observers from this one list, so the two stay matched. A code
// added here also needs a case in NotifyObjectChanged to have an effect.
constexpr uint32_t kAvatarCodes[] = {Avatar_CertificationChanged, Avatar_CertificationsCleared,
                                     Avatar_CertificationPointsChanged};

}  // namespace FILE_LOCAL
}  // namespace

CertificationTerminalUI::CertificationTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalUI(context, terminal) {}

// The qualified call names this class's version, which is also the one a virtual call would reach
// here, as any derived part is already destroyed.
CertificationTerminalUI::~CertificationTerminalUI() {
    CertificationTerminalUI::DetachWidget();
    BindPlayer(false);
}

Avatar* CertificationTerminalUI::GetAvatar() const {
    return terminaltexts::PlayerAvatar();
}

// Null without a session or a terminal, so callers check the result before use.
ClientTerminal* CertificationTerminalUI::GetClientTerminal() const {
    SessionFace* game = HUDSession();
    return game != nullptr && GetTerminal() != nullptr
               ? As<ClientTerminal>(game->OwnedClientOf(GetTerminal()))
               : nullptr;
}

// Falls back to page 0 without a client terminal. That keeps the certification paths, which ask
// for page 0, usable when the rows come from mEntrySource.
int32_t CertificationTerminalUI::ListIndex() const {
    ClientTerminal* client = GetClientTerminal();
    return client != nullptr ? client->GetSelectedPage() : 0;
}

// Only a missing page ends this early. Any other widget may be absent, and the methods that use
// one check its pointer first.
bool CertificationTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
    (void)SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetHUDPage() : nullptr;
    mPage = Find<UIPage>(root, kPageName, UITypeId::Page);
    if (mPage == nullptr) {
        return false;
    }
    SetWidgetListening(mPage, this, true);
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, kClockCategory);
        // Remembers that the observer was added, so that DetachWidget removes it only in that
        // case.
        mClockRegistered = true;
    }
    mUnacquiredDataSource = Find<UIDataSource>(mPage, "UnacquiredDataSource", UITypeId::DataSource);
    mUnacquiredListbox = Find<UIListbox>(mPage, "UnacquiredListbox", UITypeId::Listbox);
    mAcquiredDataSource = Find<UIDataSource>(mPage, "AcquiredDataSource", UITypeId::DataSource);
    mAcquiredListbox = Find<UIListbox>(mPage, "AcquiredListbox", UITypeId::Listbox);
    mItemInfoText = Find<UIText>(mPage, "ItemInfoText", UITypeId::Text);
    mAvailableCurrency = Find<UIText>(mPage, "AvailableCurrency", UITypeId::Text);
    mUnlearnTime = Find<UIText>(mPage, "UnlearnTime", UITypeId::Text);
    mUnlearnRect = Find<UIWidget>(mPage, "UnlearnRect", UITypeId::Rectangle);
    mBuyButton = Find<UIButton>(mPage, "BuyButton", UITypeId::Button);
    mSellButton = Find<UIButton>(mPage, "SellButton", UITypeId::Button);
    mSellAllButton = Find<UIButton>(mPage, "SellAllButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(mPage, "CancelButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(mPage, "HelpButton", UITypeId::Button);
    // Has to follow the lookups above, because it walks the member pointers they set.
    ListenToWidgets(true);
    for (const char* rect : {"BorderRect.GetsInput", "ListboxRect.GetsInput"}) {
        (void)mPage->SetProperty(rect, u"false");
    }
    // Not shown here: the window starts hidden and the HUD shows it once it
    // is opened, so a show now would be a show and a hide with their side
    // effects (the hum, a dismount) before the player sees anything.
    const bool attached = AttachWidget(mPage);
    (void)LoadLayout();
    // The result is that of attaching the page alone; a layout that cannot be loaded does not fail
    // the opening.
    return attached;
}

// Serves both directions with one list of widgets, so whatever is listened to is also let go.
// Turning it off works only while the members still point at the widgets.
void CertificationTerminalUI::ListenToWidgets(bool on) {
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mUnacquiredListbox), static_cast<UIWidget*>(mAcquiredListbox),
          static_cast<UIWidget*>(mBuyButton), static_cast<UIWidget*>(mSellButton),
          static_cast<UIWidget*>(mSellAllButton), static_cast<UIWidget*>(mCancelButton),
          static_cast<UIWidget*>(mHelpButton)}) {
        SetWidgetListening(widget, this, on);
    }
}

// Stops listening to the current dialog's buttons and forgets them. It runs before each new
// dialog, which would otherwise overwrite the pointers and leave this object listening to the old
// buttons, and again when a dialog is answered.
void CertificationTerminalUI::ReleaseDialogButtons() {
    for (UIButton** button :
         {&mBuyOkButton, &mSellOkButton, &mRecertOkButton, &mDialogCancelButton}) {
        SetWidgetListening(*button, this, false);
        *button = nullptr;
    }
}

// Ends the window's life on the page. The page is hidden while mPage is still set, since OnHide
// ignores any widget other than mPage, and listening ends before the pointers are cleared. A
// second call finds mPage null and skips the saving and hiding.
void CertificationTerminalUI::DetachWidget() {
    if (mPage != nullptr) {
        (void)SaveLayout();
        (void)mPage->SetVisible(false);
        SetWidgetListening(mPage, this, false);
        if (mClockRegistered) {
            // The manager may already be gone by now; the flag is cleared either way.
            if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
                clients->RemoveClockObserver(this);
            }
            mClockRegistered = false;
        }
    }
    BindPlayer(false);
    ListenToWidgets(false);
    ReleaseDialogButtons();
    mPage = nullptr;
    mUnacquiredDataSource = mAcquiredDataSource = nullptr;
    mUnacquiredListbox = mAcquiredListbox = nullptr;
    mItemInfoText = mAvailableCurrency = mUnlearnTime = nullptr;
    mUnlearnRect = nullptr;
    mBuyButton = mSellButton = mSellAllButton = mCancelButton = mHelpButton = nullptr;
    // Keeps a call with no widget attached, such as the destructor's after an earlier detach, from
    // closing the HUD's object views.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseAllObjectViews();
        }
    }
}

// Moves the observers from the avatar watched so far to the player's current one. With on false
// there is no new avatar, so the old observers are only removed. Repeating a call for the same
// avatar leaves the observers alone, so none is registered twice.
void CertificationTerminalUI::BindPlayer(bool on) {
    GameObjectManager* objects = SessionObjects();
    Avatar* avatar = on ? GetAvatar() : nullptr;
    if (objects != nullptr && avatar != mWatchedAvatar) {
        for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
            if (mWatchedAvatar != nullptr) {
                objects->RemoveObjectObserver(this, mWatchedAvatar, code);
            }
            if (avatar != nullptr) {
                objects->AddObjectObserver(this, avatar, code);
            }
        }
        // Set only where the observers were really moved, so that without an object manager the
        // record still names the avatar they were added for.
        mWatchedAvatar = avatar;
    }
    SessionFace* game = HUDSession();
    GameObject* terminal = GetTerminal();
    // With on false both objects are reset to null.
    SetTerminalObject(avatar != nullptr && game != nullptr ? game->OwnedClientOf(avatar) : nullptr);
    SetUserObject(on && terminal != nullptr ? terminal->GetRootParent() : nullptr);
}

void CertificationTerminalUI::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    if (HUDSession() != nullptr) {
        BindPlayer(true);
        if (ClientTerminal* client = GetClientTerminal()) {
            // Selected before the lists are filled, because the info text, the points and the
            // unlearn timer show their certification content on page 0 only.
            client->SetSelectedPage(0);
        }
        RefreshLists();
        // The full-recertification offer (avatar flag 33, announced by code 131).
        Avatar* avatar = GetAvatar();
        if (mSellAllButton != nullptr) {
            (void)mSellAllButton->SetVisible(avatar != nullptr &&
                                             avatar->TestAvatarFlag(Avatar::kFlag33));
        }
    }
    // Starts the interval at the moment of showing, so the first timer check in OnClock comes a
    // full interval later.
    mLastTick = Context().clock.now;
}

// Lets go of the avatar while the window is hidden, so its changes cause no rebuilds; OnShow binds
// it again and refills the lists, which makes up for what was missed.
void CertificationTerminalUI::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    if (mSellAllButton != nullptr) {
        (void)mSellAllButton->SetVisible(false);
    }
    BindPlayer(false);
}

// Collects both lists as copies and then writes them to the data sources. When mEntrySource is set
// it supplies the rows in place of the terminal. Without it, a missing terminal or avatar leaves
// the old rows standing.
void CertificationTerminalUI::FillItemGrid() {
    if (mUnacquiredDataSource == nullptr || mAcquiredDataSource == nullptr) {
        return;
    }
    std::vector<TerminalItem> unacquired;
    std::vector<TerminalItem> acquired;
    if (mEntrySource) {
        mEntrySource(unacquired, acquired);
    } else {
        ClientTerminal* client = GetClientTerminal();
        Avatar* avatar = GetAvatar();
        if (client == nullptr || avatar == nullptr) {
            return;
        }
        // Comes before the two loops, which read the rows built here.
        client->BuildEntryList(avatar);
        // The terminal answers the held certifications as its available rows.
        for (const TerminalItem* row : client->GetLockedRows()) {
            unacquired.push_back(*row);
        }
        for (const TerminalItem* row : client->GetAvailableRows()) {
            acquired.push_back(*row);
        }
    }
    // The flag names given here and below are the ones UpdateButtons reads back from the selected
    // row, so they have to change together.
    terminaltexts::FillEntryRows(*mUnacquiredDataSource, unacquired, "ableToBuy",
                                 Context().colours);
    terminaltexts::FillEntryRows(*mAcquiredDataSource, acquired, "ableToSell", Context().colours);
}

// Null stands for no selection; the index is tested first because a list marks that state with -1.
UIData* CertificationTerminalUI::SelectedRow(UIListbox* list) const {
    return list != nullptr && list->GetSelectedItemIndex() >= 0 ? list->GetSelectedItem() : nullptr;
}

// The fallback is false, so a row that lacks the flag, such as a heading, leaves its button
// disabled. OnListboxDoubleClick relies on this state as well.
void CertificationTerminalUI::UpdateButtons() {
    if (mBuyButton != nullptr) {
        mBuyButton->SetEnabled(
            terminalwidgets::ReadFlag(SelectedRow(mUnacquiredListbox), "ableToBuy", false));
    }
    if (mSellButton != nullptr) {
        mSellButton->SetEnabled(
            terminalwidgets::ReadFlag(SelectedRow(mAcquiredListbox), "ableToSell", false));
    }
}

// Rebuilds the rows and resets the selection: nothing in the acquired list, the first real row in
// the other. A caller that wants to keep the player's selection has to save it first, as
// NotifyObjectChanged does.
void CertificationTerminalUI::RefreshLists() {
    FillItemGrid();
    // Makes OnListboxSelect ignore the selection changes below, so the buttons and texts are
    // brought up to date once, at the end, and not from a half-reset pair of lists.
    mClearingOther = true;
    if (mAcquiredListbox != nullptr) {
        mAcquiredListbox->ScrollToRow(0);
        mAcquiredListbox->SetSelectedItemIndex(-1);
    }
    if (mUnacquiredListbox != nullptr && mUnacquiredDataSource != nullptr) {
        mUnacquiredListbox->ScrollToRow(0);
        // Finds the first row that is not a heading: a heading followed by two certifications
        // gives 1. An empty list, or one of headings only, keeps -1 and so selects nothing.
        int32_t first = -1;
        for (int32_t i = 0, n = mUnacquiredDataSource->GetChildCount(); i < n; ++i) {
            if (!terminalwidgets::ReadFlag(mUnacquiredDataSource->GetChildByIndex(i), "IsHeading",
                                           false)) {
                first = i;
                break;
            }
        }
        mUnacquiredListbox->SetSelectedItemIndex(first);
    }
    mClearingOther = false;
    UpdateButtons();
    UpdateInfoText();
    UpdateAvailablePoints();
    UpdateUnlearnTime();
}

void CertificationTerminalUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || (listbox != mUnacquiredListbox && listbox != mAcquiredListbox)) {
        return;
    }
    // The change comes from this class, which updates the buttons and texts itself afterwards.
    if (mClearingOther) {
        return;
    }
    UIListbox* other = listbox == mUnacquiredListbox ? mAcquiredListbox : mUnacquiredListbox;
    // Only a real selection clears the other list. A change to -1 must not, or losing the
    // selection here would also wipe the one over there.
    if (other != nullptr && static_cast<UIListbox*>(listbox)->GetSelectedItemIndex() >= 0) {
        mClearingOther = true;
        other->SetSelectedItemIndex(-1);
        mClearingOther = false;
    }
    UpdateButtons();
    UpdateInfoText();
}

// Acts as the matching button would, and only while that button is enabled, so a double click on a
// row that cannot be bought or sold does nothing.
void CertificationTerminalUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mUnacquiredListbox && mBuyButton != nullptr &&
        mBuyButton->IsEnabled()) {
        Buy();
    } else if (listbox != nullptr && listbox == mAcquiredListbox && mSellButton != nullptr &&
               mSellButton->IsEnabled()) {
        Sell();
    }
}

// Only asks for confirmation; nothing is sent before ConfirmBuy. The terminal may be missing when
// mEntrySource supplies the rows.
void CertificationTerminalUI::Buy() {
    UIData* row = SelectedRow(mUnacquiredListbox);
    KorvaneUI* ui = Context().ui;
    if (row == nullptr || ui == nullptr || ListIndex() != 0 ||
        (GetClientTerminal() == nullptr && !mEntrySource)) {
        return;
    }
    ReleaseDialogButtons();
    UIText* text = nullptr;
    KorvaneUI::DialogParts parts;
    // The dialog stores its new buttons straight into the members, which is how OnButtonPressed
    // recognises them later.
    parts.ok = &mBuyOkButton;
    parts.cancel = &mDialogCancelButton;
    parts.text = &text;
    if (!ui->ShowMessageDialog(2, "", nullptr, nullptr, parts)) {
        return;
    }
    SetWidgetListening(mBuyOkButton, this, true);
    SetWidgetListening(mDialogCancelButton, this, true);
    if (text != nullptr) {
        // The dialog opens with an empty text because the message carries the certification's
        // title, which is filled in here.
        std::u16string confirm = Context().strings.GetString("@ConfirmBuyCertification");
        text->SetLocalText(KorvaneUI::FormatText(
            confirm, std::vector<std::u16string>{GetTitle(InternName(row->GetName().c_str()))}));
    }
}

// Needs the avatar, unlike Buy, because the confirmation states its neutralization time in
// minutes.
void CertificationTerminalUI::Sell() {
    UIData* row = SelectedRow(mAcquiredListbox);
    KorvaneUI* ui = Context().ui;
    Avatar* avatar = GetAvatar();
    if (row == nullptr || ui == nullptr || avatar == nullptr || ListIndex() != 0 ||
        (GetClientTerminal() == nullptr && !mEntrySource)) {
        return;
    }
    ReleaseDialogButtons();
    if (IsInUnlearnGracePeriod()) {
        // The notice has only OK, which sends the sale as the confirmation's would.
        KorvaneUI::DialogParts notice;
        notice.ok = &mSellOkButton;
        if (ui->ShowMessageDialog(0, GracePeriodNoticeKey().c_str(), nullptr, nullptr, notice)) {
            SetWidgetListening(mSellOkButton, this, true);
        }
        // Returns even if the notice could not be shown. Without an OK button to press, no sale
        // goes out.
        return;
    }
    UIText* text = nullptr;
    KorvaneUI::DialogParts parts;
    parts.ok = &mSellOkButton;
    parts.cancel = &mDialogCancelButton;
    parts.text = &text;
    if (!ui->ShowMessageDialog(2, "", nullptr, nullptr, parts)) {
        return;
    }
    SetWidgetListening(mSellOkButton, this, true);
    SetWidgetListening(mDialogCancelButton, this, true);
    if (text != nullptr) {
        const double minutes = static_cast<double>(avatar->GetCertNeutralizationMinutes());
        text->SetLocalText(terminaltexts::CheckedFormat(
            Context().strings, "@ConfirmNeutralizeCertification",
            {WideArg(minutes), WideArg(GetTitle(InternName(row->GetName().c_str())))}));
    }
}

// The flag is kept on the avatar's client object; without one the player counts as outside the
// grace period and gets the ordinary confirmation.
bool CertificationTerminalUI::IsInUnlearnGracePeriod() const {
    const ClientGameObject* client = ClientGameObject::Of(GetAvatar());
    return client != nullptr && client->TestFlag(kUnlearnGracePeriodFlag);
}

// Builds a key that carries two values, the days and the rounded minutes, each between "^" and
// "~". 7 days and 2.5 minutes end it in "^7~^3~", as std::lround rounds halves away from zero.
// Without game properties the days read as 0.
std::string CertificationTerminalUI::GracePeriodNoticeKey() const {
    SessionFace* game = HUDSession();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    const uint32_t days = properties != nullptr ? properties->certUnlearnGracePeriodDays : 0;
    const Avatar* avatar = GetAvatar();
    const double minutes =
        avatar != nullptr ? static_cast<double>(avatar->GetCertNeutralizationMinutes()) : 0.0;
    // A record's delay that is negative or not a number reads as no delay;
    // one past a billion minutes is held there rather than overflowing.
    const long rounded = std::isfinite(minutes) && minutes > 0.0
                             ? std::lround(std::min(minutes, FILE_LOCAL::kMaxNoticeMinutes))
                             : 0;
    return "@CertUnlearnGracePeriodActive^" + std::to_string(days) + "~^" +
           std::to_string(rounded) + "~";
}

// Does nothing without a world session. A missing terminal is sent as id 0.
void CertificationTerminalUI::SendTransaction(uint32_t kind, const std::string& name) {
    if (KorvaneComm* world = TerminalListScreen::WorldSession()) {
        world->SendItemTransaction(GetTerminal() != nullptr ? GetTerminal()->GetGuid() : 0, kind,
                                   static_cast<uint32_t>(ListIndex()), name.c_str(), 0, 0);
    }
}

void CertificationTerminalUI::ConfirmBuy() {
    // Read again now, since an avatar message may have rebuilt the lists while the dialog was
    // open. The purchase is for the row selected at this moment, and without one nothing is sent.
    UIData* row = SelectedRow(mUnacquiredListbox);
    if (row != nullptr) {
        // A connected world decides on the purchase, and the lists follow when the avatar reports
        // the change. Offline, the certification is added to the avatar directly. In any other
        // state the purchase is dropped.
        if (TerminalListScreen::ConnectedWorld() != nullptr) {
            SendTransaction(kTransactionLearn, row->GetName());
        } else if (Avatar* avatar = GetAvatar();
                   avatar != nullptr && TerminalListScreen::IsOffline()) {
            (void)avatar->AddCertification(InternName(row->GetName().c_str()));
        }
    }
    ReleaseDialogButtons();
}

void CertificationTerminalUI::ConfirmSell() {
    // A sale goes out whatever the connection's state: the session keeps it.
    if (UIData* row = SelectedRow(mAcquiredListbox)) {
        SendTransaction(kTransactionUnlearn, row->GetName());
    }
    ReleaseDialogButtons();
}

void CertificationTerminalUI::OnButtonPressed(UIWidget* button) {
    // More than a precaution: the dialog button members are null while no dialog is open, so a
    // null button would match one of them below.
    if (button == nullptr) {
        return;
    }
    KorvaneUI* ui = Context().ui;
    if (button == mBuyButton) {
        Buy();
    } else if (button == mBuyOkButton) {
        ConfirmBuy();
    } else if (button == mSellButton) {
        Sell();
    } else if (button == mSellOkButton) {
        ConfirmSell();
    } else if (button == mSellAllButton && ui != nullptr) {
        ReleaseDialogButtons();
        KorvaneUI::DialogParts parts;
        parts.ok = &mRecertOkButton;
        parts.cancel = &mDialogCancelButton;
        if (ui->ShowMessageDialog(2, "@ConfirmFullRecert", nullptr, nullptr, parts)) {
            SetWidgetListening(mRecertOkButton, this, true);
            SetWidgetListening(mDialogCancelButton, this, true);
        }
    } else if (button == mRecertOkButton) {
        // The offer disappears as soon as it is confirmed, without waiting for an answer; the next
        // OnShow decides from the avatar's flag whether it returns.
        if (mSellAllButton != nullptr) {
            (void)mSellAllButton->SetVisible(false);
        }
        if (KorvaneComm* world = TerminalListScreen::WorldSession()) {
            world->SendGenericAction34();
        }
        ReleaseDialogButtons();
    } else if (button == mDialogCancelButton) {
        ReleaseDialogButtons();
    } else if (button == mCancelButton) {
        terminaltexts::CancelAtTerminal(*this);
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD()) {
            hud->ShowHelpTopic(kHelpTopic);
        }
    }
}

// The base class sees every message first. The rest handles only those about the player's own
// avatar while there is a page.
void CertificationTerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    TerminalUI::NotifyObjectChanged(message);
    Avatar* avatar = GetAvatar();
    if (message == nullptr || avatar == nullptr || message->mSubject != avatar ||
        mPage == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Avatar_CertificationChanged:
        case Avatar_CertificationsCleared:
            RefreshLists();
            break;
        case Avatar_CertificationPointsChanged: {
            // The list that had the selection keeps its row index.
            UIListbox* list = SelectedRow(mUnacquiredListbox) != nullptr ? mUnacquiredListbox
                              : SelectedRow(mAcquiredListbox) != nullptr ? mAcquiredListbox
                                                                         : nullptr;
            // Saved before RefreshLists, which moves the selection to the first certification that
            // can still be acquired.
            const int32_t index = list != nullptr ? list->GetSelectedItemIndex() : -1;
            RefreshLists();
            if (list != nullptr) {
                list->SetSelectedItemIndex(index);
                // Called directly to clear the other list. If acquired row 4 was selected, the
                // refresh has just selected a row among the unacquired ones, and both lists would
                // otherwise show a selection.
                OnListboxSelect(list);
            }
            break;
        }
        default:
            break;
    }
}

// Only a failure with a known, non-empty text is shown. A success needs nothing here, because the
// lists are rebuilt when the avatar's change is announced.
void CertificationTerminalUI::OnTransactionResult(const ItemTransactionResultMessage& message) {
    std::u16string text;
    if (message.mSuccess == 0 &&
        GetTerminalErrorText(static_cast<int32_t>(message.mErrorCode), text) && !text.empty()) {
        if (KorvaneUI* ui = Context().ui) {
            ui->ShowOKDialog(text);
        }
    }
}

// Closes the window when the player has moved too far from the terminal, which is tested on every
// call, and looks at the unlearn timer at longer intervals. A hidden window does neither.
void CertificationTerminalUI::OnClock(GameClock* clock) {
    Avatar* avatar = GetAvatar();
    GameObject* terminal = GetTerminal();
    if (avatar == nullptr || terminal == nullptr || mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    const Vector3d& a = avatar->GetPosition();
    const Vector3d& b = terminal->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Compares squares, which spares the root. A player exactly at the limit keeps the window.
    if (dx * dx + dy * dy + dz * dz > kDistanceSquared) {
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseAllObjectViews();
        }
        // Nothing below may run after the views are closed, since that can take this window's
        // widgets with it.
        return;
    }
    const uint32_t now = clock != nullptr ? clock->now : Context().clock.now;
    if (now - mLastTick <= kTimerCheckMs) {
        return;
    }
    mLastTick = now;
    if (avatar->HasCertificationCooldown()) {
        UpdateUnlearnTime();
        // Set after the update, which clears it when no time is left to show. Setting it again
        // makes sure that the next check without a cooldown takes the branch below.
        mUnlearnTimerRunning = true;
    } else if (mUnlearnTimerRunning) {
        mUnlearnTimerRunning = false;
        // Runs once for each cooldown that ends, as the flag is cleared first. Rebuilding the rows
        // renews their "ableToSell" flags as well as hiding the timer line.
        RefreshLists();
    }
}
