/*
 * Runs the implant terminal's screen, with the implants the avatar can get in one list and those
 * it holds in the other. Open finds the widgets on the HUD's page, OnShow binds the avatar, fills
 * the lists and starts the sound, and OnHide and DetachWidget undo this. Buying and selling just
 * send a transaction; the lists change when the avatar reports a change to NotifyObjectChanged,
 * which refills them and resets the selection. The flags written into the rows by FillItemGrid
 * decide in UpdateButtons what can be pressed, and mClearingOther keeps selection changes made by
 * the code from being handled as the player's.
 */
#include "knclient/terminals/ImplantTerminalUI.h"
#include "knclient/game/objects/SoldierPort.h"

#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/terminals/TerminalTexts.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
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

// BindPlayer observes these codes on the avatar and NotifyObjectChanged tests for the same two, so
// a code added here also needs a case there.
constexpr uint32_t kAvatarCodes[] = {Avatar_ImplantChanged, Avatar_MaxImplantsChanged};

}  // namespace FILE_LOCAL
}  // namespace

ImplantTerminalUI::ImplantTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalUI(context, terminal) {}

// The class name is written out because a virtual call in a destructor does not reach a derived
// class anyway. The sound is stopped here in case no hide has done it, since it loops until
// stopped.
ImplantTerminalUI::~ImplantTerminalUI() {
    ImplantTerminalUI::DetachWidget();
    BindPlayer(false);
    if (mSoundRunning && mSoundHandle != 0) {
        SoundSystem::GetInstance().StopSound(mSoundHandle);
    }
}

Avatar* ImplantTerminalUI::GetAvatar() const {
    return terminaltexts::PlayerAvatar();
}

// Gives the client-side object belonging to the terminal, or null without a session, without a
// terminal or when that object is not a ClientTerminal.
ClientTerminal* ImplantTerminalUI::GetClientTerminal() const {
    SessionFace* game = HUDSession();
    return game != nullptr && GetTerminal() != nullptr
               ? As<ClientTerminal>(game->OwnedClientOf(GetTerminal()))
               : nullptr;
}

int32_t ImplantTerminalUI::ListIndex() const {
    ClientTerminal* client = GetClientTerminal();
    return client != nullptr ? client->GetSelectedPage() : 0;
}

// Fails only when the HUD has no such page. Single widgets may be missing: their pointers stay
// null, and the methods that use them test for that.
bool ImplantTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
    (void)SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetHUDPage() : nullptr;
    mPage = Find<UIPage>(root, kPageName, UITypeId::Page);
    if (mPage == nullptr) {
        return false;
    }
    // The page belongs to the HUD and is not a copy, so this object has to stop listening in
    // DetachWidget rather than destroy it.
    SetWidgetListening(mPage, this, true);
    mUnacquiredDataSource = Find<UIDataSource>(mPage, "UnacquiredDataSource", UITypeId::DataSource);
    mUnacquiredListbox = Find<UIListbox>(mPage, "UnacquiredListbox", UITypeId::Listbox);
    mAcquiredDataSource = Find<UIDataSource>(mPage, "AcquiredDataSource", UITypeId::DataSource);
    mAcquiredListbox = Find<UIListbox>(mPage, "AcquiredListbox", UITypeId::Listbox);
    mItemInfoText = Find<UIText>(mPage, "ItemInfoText", UITypeId::Text);
    mAvailableCurrency = Find<UIText>(mPage, "AvailableCurrency", UITypeId::Text);
    mBuyButton = Find<UIButton>(mPage, "BuyButton", UITypeId::Button);
    mSellButton = Find<UIButton>(mPage, "SellButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(mPage, "CancelButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(mPage, "HelpButton", UITypeId::Button);
    ListenToWidgets(true);
    for (const char* rect : {"BorderRect.GetsInput", "ListboxRect.GetsInput"}) {
        (void)mPage->SetProperty(rect, u"false");
    }
    // Not shown here: the window starts hidden and the HUD shows it once it
    // is opened, so a show now would be a show and a hide with their side
    // effects (the hum, a dismount) before the player sees anything.
    (void)AttachWidget(mPage);
    (void)LoadLayout();
    return true;
}

void ImplantTerminalUI::ListenToWidgets(bool on) {
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mUnacquiredListbox), static_cast<UIWidget*>(mAcquiredListbox),
          static_cast<UIWidget*>(mBuyButton), static_cast<UIWidget*>(mSellButton),
          static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mHelpButton)}) {
        SetWidgetListening(widget, this, on);
    }
}

// Can be called more than once: without a page the layout and hide steps are skipped, and without
// an attached widget the HUD's views are left alone. The destructor relies on this.
void ImplantTerminalUI::DetachWidget() {
    // The page is hidden while mPage is set and this object still listens, because OnHide compares
    // the widget with mPage before it dismounts and stops the sound.
    if (mPage != nullptr) {
        (void)SaveLayout();
        (void)mPage->SetVisible(false);
        SetWidgetListening(mPage, this, false);
    }
    BindPlayer(false);
    // Has to come before the pointers are cleared below, since it walks those same members to
    // remove the callbacks.
    ListenToWidgets(false);
    mPage = nullptr;
    mUnacquiredDataSource = mAcquiredDataSource = nullptr;
    mUnacquiredListbox = mAcquiredListbox = nullptr;
    mItemInfoText = mAvailableCurrency = nullptr;
    mBuyButton = mSellButton = mCancelButton = mHelpButton = nullptr;
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseAllObjectViews();
        }
    }
}

// Moves the observers from the avatar watched so far to the current one, or to none when switched
// off. Calling it twice for the same avatar registers nothing twice, because the two are compared
// first.
void ImplantTerminalUI::BindPlayer(bool on) {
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
        // Stays unchanged when there is no object manager, so it keeps naming the avatar the
        // observers were last registered on.
        mWatchedAvatar = avatar;
    }
    SessionFace* game = HUDSession();
    GameObject* terminal = GetTerminal();
    SetTerminalObject(avatar != nullptr && game != nullptr ? game->OwnedClientOf(avatar) : nullptr);
    SetUserObject(on && terminal != nullptr ? terminal->GetRootParent() : nullptr);
}

void ImplantTerminalUI::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage || HUDSession() == nullptr) {
        return;
    }
    BindPlayer(true);
    // The page is set before the lists and texts are built, because UpdateAvailableSlots counts
    // slots only on page 0 and transactions send this index.
    if (ClientTerminal* client = GetClientTerminal()) {
        client->SetSelectedPage(0);
    }
    mShown = true;
    FillItemGrid();
    ResetSelection();
    // A loop count of 0 plays for ever, until the hide stops it.
    mSoundHandle = SoundSystem::GetInstance().PlaySound(InternName(kSoundName), 0);
    mSoundRunning = true;
}

void ImplantTerminalUI::OnHide(UIWidget* widget) {
    // The page is hidden once while it is bound, before it was ever shown:
    // only leaving a shown screen dismounts.
    if (widget == nullptr || widget != mPage || !mShown) {
        return;
    }
    // Cleared before the dismount is requested, so a further hide during that call returns at the
    // test above.
    mShown = false;
    DismountFromVehicle();
    BindPlayer(false);
    if (mSoundRunning) {
        if (mSoundHandle != 0) {
            SoundSystem::GetInstance().StopSound(mSoundHandle);
        }
        mSoundHandle = 0;
        mSoundRunning = false;
    }
}

// Asks for a dismount only if the avatar's direct parent is a vehicle; at a terminal on the ground
// nothing is sent.
void ImplantTerminalUI::DismountFromVehicle() {
    Avatar* avatar = GetAvatar();
    GameObject* container = avatar != nullptr ? avatar->GetParent() : nullptr;
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle) && clients != nullptr) {
        clients->SoldierOf(*avatar).RequestDismount();
    }
}

// Collects both lists as copies and then writes them to the data sources. An entry source, when
// set, replaces the client terminal completely. If the terminal or the avatar is missing, the
// method returns early and the rows shown stay as they were.
void ImplantTerminalUI::FillItemGrid() {
    if (mUnacquiredDataSource == nullptr || mAcquiredDataSource == nullptr) {
        return;
    }
    std::vector<TerminalItem> unacquired;
    std::vector<TerminalItem> acquired;
    if (mEntrySource) {
        mEntrySource(unacquired, acquired);
    } else {
        // The interface is reached by a run-time cast, which gives null for a terminal that does
        // not offer implants.
        auto* client = dynamic_cast<ClientImplantTerminalInterface*>(GetClientTerminal());
        Avatar* avatar = GetAvatar();
        if (client == nullptr || avatar == nullptr) {
            return;
        }
        // The rows are read from the terminal after this call, which builds them for the current
        // avatar.
        client->BuildImplantLists(avatar);
        // The terminal answers the implants held as its available rows.
        for (const TerminalItem* row : client->GetLockedRows()) {
            unacquired.push_back(*row);
        }
        for (const TerminalItem* row : client->GetAvailableRows()) {
            acquired.push_back(*row);
        }
    }
    // The property names given here must be the ones UpdateButtons reads, or the buttons would not
    // follow the rows.
    terminaltexts::FillEntryRows(*mUnacquiredDataSource, unacquired, "ableToBuy",
                                 Context().colours);
    terminaltexts::FillEntryRows(*mAcquiredDataSource, acquired, "ableToSell", Context().colours);
}

// A negative index means that no row is selected, so the result is null.
UIData* ImplantTerminalUI::SelectedRow(UIListbox* list) const {
    return list != nullptr && list->GetSelectedItemIndex() >= 0 ? list->GetSelectedItem() : nullptr;
}

// Selects the first row that can be acquired and nothing on the other side. The guard makes
// OnListboxSelect ignore both changes, and the buttons and texts are then updated once for the
// final state.
void ImplantTerminalUI::ResetSelection() {
    mClearingOther = true;
    if (mAcquiredListbox != nullptr) {
        mAcquiredListbox->SetSelectedItemIndex(-1);
    }
    if (mUnacquiredListbox != nullptr) {
        mUnacquiredListbox->ScrollToRow(0);
        mUnacquiredListbox->SetSelectedItemIndex(0);
    }
    mClearingOther = false;
    UpdateButtons();
    UpdateItemInfo();
    UpdateAvailableSlots();
}

// Each button follows the flag in the selected row of its own list, so a row can be selected for
// its description and still not be bought or sold.
void ImplantTerminalUI::UpdateButtons() {
    if (mBuyButton != nullptr) {
        mBuyButton->SetEnabled(
            terminalwidgets::ReadFlag(SelectedRow(mUnacquiredListbox), "ableToBuy", false));
    }
    if (mSellButton != nullptr) {
        mSellButton->SetEnabled(
            terminalwidgets::ReadFlag(SelectedRow(mAcquiredListbox), "ableToSell", false));
    }
}

void ImplantTerminalUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || (listbox != mUnacquiredListbox && listbox != mAcquiredListbox) ||
        mClearingOther) {
        return;
    }
    UIListbox* other = listbox == mUnacquiredListbox ? mAcquiredListbox : mUnacquiredListbox;
    // Only a real selection clears the other list. If row 2 of the held implants is selected and
    // the player picks row 0 on the other side, the held list goes to -1 and the select event this
    // may raise is ignored. When a selection is merely removed, the other list keeps its own.
    if (other != nullptr && static_cast<UIListbox*>(listbox)->GetSelectedItemIndex() >= 0) {
        mClearingOther = true;
        other->SetSelectedItemIndex(-1);
        mClearingOther = false;
    }
    UpdateButtons();
    UpdateItemInfo();
}

// Works as a shortcut for the buttons, but has to ask whether the button is enabled, as a double
// click also arrives for a row that cannot be bought or sold.
void ImplantTerminalUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mUnacquiredListbox && mBuyButton != nullptr &&
        mBuyButton->IsEnabled()) {
        SendTransaction(kTransactionAcquire, mUnacquiredListbox);
    } else if (listbox != nullptr && listbox == mAcquiredListbox && mSellButton != nullptr &&
               mSellButton->IsEnabled()) {
        SendTransaction(kTransactionSell, mAcquiredListbox);
    }
}

// Sends the selected row's name with the terminal's id and list index. Nothing changes locally;
// the lists wait for the avatar's change message.
void ImplantTerminalUI::SendTransaction(uint32_t kind, UIListbox* list) {
    UIData* row = SelectedRow(list);
    KorvaneComm* world = TerminalListScreen::WorldSession();
    // A missing client terminal is accepted when an entry source supplies the rows, and ListIndex
    // then gives 0.
    if (row == nullptr || world == nullptr || GetTerminal() == nullptr ||
        (GetClientTerminal() == nullptr && !mEntrySource)) {
        return;
    }
    world->SendItemTransaction(GetTerminal()->GetGuid(), kind, static_cast<uint32_t>(ListIndex()),
                               row->GetName().c_str(), 0, 0);
}

void ImplantTerminalUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mBuyButton) {
        SendTransaction(kTransactionAcquire, mUnacquiredListbox);
    } else if (button == mSellButton) {
        SendTransaction(kTransactionSell, mAcquiredListbox);
    } else if (button == mCancelButton) {
        // The dismount is asked for before the views close.
        GameObject* terminal = GetTerminal();
        // Here the terminal's parent is tested, while DismountFromVehicle tests the avatar's, so
        // this branch covers a terminal mounted in a vehicle.
        GameObject* container = terminal != nullptr ? terminal->GetParent() : nullptr;
        Avatar* avatar = GetAvatar();
        SessionFace* game = HUDSession();
        ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
        if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle) &&
            avatar != nullptr && clients != nullptr) {
            clients->SoldierOf(*avatar).RequestDismount();
        }
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseAllObjectViews();
        }
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD()) {
            hud->ShowHelpTopic(kHelpTopic);
        }
    }
}

// The base class sees each message first. After that only messages about the player's own avatar
// count, and only while a page is bound.
void ImplantTerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    TerminalUI::NotifyObjectChanged(message);
    Avatar* avatar = GetAvatar();
    if (message == nullptr || avatar == nullptr || message->mSubject != avatar ||
        mPage == nullptr) {
        return;
    }
    if (message->mCode == Avatar_ImplantChanged || message->mCode == Avatar_MaxImplantsChanged) {
        FillItemGrid();
        ResetSelection();
    }
}

// Only a failure with a known, non-empty text opens a dialog. A success shows nothing here.
void ImplantTerminalUI::OnTransactionResult(const ItemTransactionResultMessage& message) {
    std::u16string text;
    if (message.mSuccess == 0 &&
        GetTerminalErrorText(static_cast<int32_t>(message.mErrorCode), text) && !text.empty()) {
        if (KorvaneUI* ui = Context().ui) {
            ui->ShowOKDialog(text);
        }
    }
}

// Builds the string-table key from the row's name: a row called "abc" is looked up as
// "@abc_Descrip".
std::u16string ImplantTerminalUI::GetItemDescription(const std::string& name) const {
    return Context().strings.GetString(("@" + name + "_Descrip").c_str());
}

void ImplantTerminalUI::UpdateItemInfo() {
    if (mItemInfoText == nullptr) {
        return;
    }
    // A held implant comes before one that can be acquired, though normally only one list has a
    // selection.
    UIData* row = SelectedRow(mAcquiredListbox);
    if (row == nullptr) {
        row = SelectedRow(mUnacquiredListbox);
    }
    // The price starts at -1, so a row counts as an implant only if it really supplies a price of
    // 0 or more and has the "internationalize" property. That property's text is not used, only
    // its presence.
    int32_t price = -1;
    std::u16string display;
    const bool isImplant = row != nullptr && row->GetPropertyInteger("price", price) &&
                           price >= 0 && row->GetProperty("internationalize", display);
    (void)mItemInfoText->SetProperty("TextAlignment", u"Left");
    mItemInfoText->SetText(isImplant ? GetItemDescription(row->GetName()) : std::u16string());
    // Without this a long description scrolled down before would leave the new text starting in
    // the middle.
    mItemInfoText->SetScrollLocation(UIPoint(0, 0));
}

void ImplantTerminalUI::UpdateAvailableSlots() {
    if (mAvailableCurrency == nullptr) {
        return;
    }
    Avatar* avatar = GetAvatar();
    if (avatar == nullptr) {
        mAvailableCurrency->SetLocalText(std::u16string());
        return;
    }
    // Counts the slots whose implant type is -1. With three slots and one in use the result is 2;
    // an avatar without an implant object has all its slots free. On a page other than 0 the count
    // stays 0.
    int32_t free = 0;
    if (ListIndex() == 0) {
        const Implants* implants = avatar->GetImplants();
        for (uint32_t slot = 0; slot < avatar->GetMaxImplants(); ++slot) {
            if (implants == nullptr || implants->GetImplantType(slot) == -1) {
                ++free;
            }
        }
    }
    mAvailableCurrency->SetLocalText(terminaltexts::CheckedFormat(
        Context().strings, "@ImplantAvailableCredits", {WideArg(free)}));
}
