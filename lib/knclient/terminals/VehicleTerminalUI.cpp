/*
 * Runs the vehicle purchase window from opening to the finished purchase. Open finds the widgets
 * and registers the listeners, OnShow binds the player and fills the list, and DetachWidget undoes
 * both. A purchase goes to the connected world as a transaction, or offline is carried out on the
 * creation pad at once. While a transaction is out, mPurchasePending blocks the buttons and double
 * clicks until OnTransactionResult clears it. The clock callback closes the window when the player
 * walks away and keeps the delay texts current, and a change of the terminal's item list refills
 * the rows with the selection kept.
 */
#include "knclient/terminals/VehicleTerminalUI.h"
#include "knclient/terminals/TerminalWidgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/VehiclePurchaseTerminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

VehicleTerminalUI::VehicleTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalUI(context, terminal) {}

VehicleTerminalUI::~VehicleTerminalUI() {
    VehicleTerminalUI::DetachWidget();
    // DetachWidget returns early when there is no page, so the player and the terminal observer
    // are released here as well. A second release does nothing, because BindPlayer tracks whether
    // it is watching.
    BindPlayer(false);
}

bool VehicleTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
    // A failed subscription does not stop the setup; the result is kept and makes Open answer
    // false at the end. Whatever was registered by then is undone by DetachWidget.
    const bool subscribed = SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    mPage = Find<UIPage>(hud != nullptr ? hud->GetHUDPage() : nullptr, "VehicleTerminal",
                         UITypeId::Page);
    if (mPage == nullptr) {
        return false;
    }
    SetWidgetListening(mPage, this, true);
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, kClockCategory);
        // Remembered so that DetachWidget removes the clock observer just when one was added.
        mClockRegistered = true;
    }
    mVehicleInfoText = Find<UIText>(mPage, "VehicleInfoText", UITypeId::Text);
    if (mVehicleInfoText != nullptr) {
        mVehicleInfoText->SetText(std::u16string());
    }
    mCancelButton = Find<UIButton>(mPage, "CancelButton", UITypeId::Button);
    mBuyButton = Find<UIButton>(mPage, "BuyButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(mPage, "HelpButton", UITypeId::Button);
    mVehicleDataSource = Find<UIDataSource>(mPage, "VehicleDataSource", UITypeId::DataSource);
    mVehicleListbox = Find<UIListbox>(mPage, "VehicleListbox", UITypeId::Listbox);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mBuyButton),
          static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mVehicleListbox)}) {
        SetWidgetListening(widget, this, true);
    }
    (void)mPage->SetProperty("BorderRect.GetsInput", u"false");
    (void)mPage->SetProperty("VehicleListboxRect.GetsInput", u"false");
    // The order matters: the page is attached only after a successful subscription, and the layout
    // is loaded only once the page is attached.
    return subscribed && AttachWidget(mPage) && LoadLayout();
}

// mPage marks the window as set up, so a second call returns at once. Listeners are removed while
// the widget pointers are still set, and the pointers are cleared afterwards.
void VehicleTerminalUI::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    if (mClockRegistered) {
        // The manager is looked up again rather than kept, as there may be none any more at this
        // point.
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
    BindPlayer(false);
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mBuyButton),
          static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mVehicleListbox),
          static_cast<UIWidget*>(mPage)}) {
        SetWidgetListening(widget, this, false);
    }
    mPage = nullptr;
    mVehicleInfoText = nullptr;
    mVehicleDataSource = nullptr;
    mVehicleListbox = nullptr;
    mBuyButton = mCancelButton = mHelpButton = nullptr;
    // Open can fail before it attaches the page, and then the base class has nothing to detach.
    // The qualified call reaches the base version instead of this one again.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

// Turning it on passes the client object of the player's avatar to SetTerminalObject and the
// terminal's root parent to SetUserObject; turning it off sets both to null. It also starts or
// stops watching the terminal for changes of its item list.
void VehicleTerminalUI::BindPlayer(bool on) {
    SessionFace* game = HUDSession();
    GameObject* avatar = on && game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* terminal = GetTerminal();
    SetTerminalObject(avatar != nullptr ? game->OwnedClientOf(avatar) : nullptr);
    SetUserObject(avatar != nullptr && terminal != nullptr ? terminal->GetRootParent() : nullptr);
    GameObjectManager* objects = SessionObjects();
    // Comparing with mWatchingTerminal keeps adding and removing the observer in pairs, so OnHide,
    // DetachWidget and the destructor can each turn it off without removing it twice.
    if (objects != nullptr && terminal != nullptr && on != mWatchingTerminal) {
        if (on) {
            objects->AddObjectObserver(this, terminal, kCodeItemListChanged);
        } else {
            objects->RemoveObjectObserver(this, terminal, kCodeItemListChanged);
        }
        mWatchingTerminal = on;
    }
}

// An entry source replaces the terminal's list entirely and needs neither a terminal nor an
// avatar. Otherwise the terminal builds its list for the player, and the non-null rows are copied
// out of it.
std::vector<TerminalItem> VehicleTerminalUI::BuildEntries() const {
    if (mEntrySource) {
        return mEntrySource();
    }
    std::vector<TerminalItem> entries;
    SessionFace* game = HUDSession();
    auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
    auto* terminal = game != nullptr && GetTerminal() != nullptr
                         ? As<ClientTerminal>(game->OwnedClientOf(GetTerminal()))
                         : nullptr;
    if (terminal == nullptr || avatar == nullptr) {
        return entries;
    }
    terminal->BuildEntryList(avatar);
    for (const TerminalItem* row : terminal->GetResultRows()) {
        if (row != nullptr) {
            entries.push_back(*row);
        }
    }
    return entries;
}

// Made anew for each fill or refresh, so the pointers inside the rules are not kept beyond one use
// and the listbox width is the current one.
VehicleRowRules VehicleTerminalUI::RowRules(Avatar& avatar) const {
    return VehicleRowRulesFor(Context(), avatar, mPage,
                              mVehicleListbox != nullptr ? mVehicleListbox->GetSize().x : 0);
}

void VehicleTerminalUI::FillItemGrid() {
    SessionFace* game = HUDSession();
    auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
    // Without a player the rows stay as they were; they are not cleared.
    if (avatar == nullptr || mVehicleDataSource == nullptr) {
        return;
    }
    (void)FillVehicleRows(Context(), *mVehicleDataSource, BuildEntries(), RowRules(*avatar));
}

void VehicleTerminalUI::OnShow(UIWidget* widget) {
    if (widget != mPage || mPage == nullptr) {
        return;
    }
    BindPlayer(true);
    FillItemGrid();
    if (mVehicleListbox != nullptr) {
        mVehicleListbox->ScrollToRow(0);
        // Forgets the last selection, since OnListboxSelect ignores an unchanged index: if row 0
        // was selected when the window was last hidden, the info text and Buy button would not be
        // updated.
        mSelectedIndex = -1;
        mVehicleListbox->SetSelectedItemIndex(0);
        // Called directly so that the update does not depend on the listbox reporting a selection
        // made by code. If it did report one, this call finds the index unchanged and does
        // nothing.
        OnListboxSelect(mVehicleListbox);
    }
    // Starts the interval at the moment of showing; the rows have just been filled with current
    // delays.
    mLastTick = Context().clock.now;
    UpdateVehicleInfo();
}

void VehicleTerminalUI::OnHide(UIWidget* widget) {
    if (widget == mPage) {
        BindPlayer(false);
    }
}

void VehicleTerminalUI::UpdateVehicleInfo() {
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    // Without a selected row the last text stays on display.
    if (mVehicleInfoText == nullptr || row == nullptr) {
        return;
    }
    // A row named "Wagon" gives "@wagoninfo": there is no underscore, and the whole key is put in
    // lower case.
    std::string key = "@" + row->GetName() + "info";
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    mVehicleInfoText->SetText(Context().strings.Lookup(key));
    mVehicleInfoText->SetScrollLocation(UIPoint(0, 0));
}

void VehicleTerminalUI::UpdateBuyButton() {
    if (mBuyButton == nullptr) {
        return;
    }
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    bool armorOk = true;
    if (row != nullptr && !row->GetPropertyBoolean("armorok", armorOk)) {
        // A row without a readable "armorok" is not barred. The value is set again so that it does
        // not depend on what a failed read left in it.
        armorOk = true;
    }
    mBuyButton->SetEnabled(row != nullptr && armorOk);
}

void VehicleTerminalUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mVehicleListbox) {
        return;
    }
    const int32_t index = mVehicleListbox->GetSelectedItemIndex();
    // A refill that leaves the index the same stops here, which is why NotifyObjectChanged updates
    // the Buy button itself.
    if (index == mSelectedIndex) {
        return;
    }
    mSelectedIndex = index;
    UpdateVehicleInfo();
    UpdateBuyButton();
}

void VehicleTerminalUI::CloseAllViews() {
    if (HUD* hud = GetOwningHUD()) {
        hud->CloseAllObjectViews();
    }
}

void VehicleTerminalUI::OnButtonPressed(UIWidget* button) {
    // A pending purchase blocks Cancel and Help as well as Buy.
    if (button == nullptr || mPurchasePending) {
        return;
    }
    if (button == mCancelButton) {
        CloseAllViews();
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD(); hud != nullptr && hud->GetEscapeLinks().screens != nullptr) {
            hud->GetEscapeLinks().screens->ShowHelpTopic("HUDVehicle");
        }
    } else if (button == mBuyButton) {
        Buy();
    }
}

void VehicleTerminalUI::OnListboxDoubleClick(UIWidget* listbox) {
    // The enabled state of the Buy button already includes the armour test, so a double click
    // cannot get round it.
    if (listbox != nullptr && listbox == mVehicleListbox && !mPurchasePending &&
        mBuyButton != nullptr && mBuyButton->IsEnabled()) {
        Buy();
    }
}

// Hands back the selected row's name as the type to buy, or an empty name when nothing is
// selected, which Buy then drops without a message.
int32_t VehicleTerminalUI::CheckPurchase(std::string& typeName) const {
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    typeName = row != nullptr ? row->GetName() : std::string();
    // Refusals come back from the world server as failed results.
    return 0;
}

void VehicleTerminalUI::Buy() {
    GameObject* terminal = GetTerminal();
    std::string type;
    if (mPurchasePending || terminal == nullptr) {
        return;
    }
    if (const int32_t code = CheckPurchase(type); code != 0) {
        ShowErrorText(code);
        return;
    }
    if (type.empty()) {
        return;
    }
    // Pending only once the purchase went out: without a world session and
    // outside the local mode nothing would ever end it.
    if (KorvaneComm* world = TerminalListScreen::ConnectedWorld()) {
        // Set before the send, because OnTransactionResult ignores a result that arrives while
        // nothing is pending.
        mPurchasePending = true;
        world->SendItemTransaction(terminal->GetGuid(), kTransactionBuyVehicle, kListIndex,
                                   type.c_str(), 0, 0);
    } else if (TerminalListScreen::IsOffline()) {
        SessionFace* game = HUDSession();
        auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
        if (avatar != nullptr) {
            // The local purchase is finished when this returns, so it sets no pending mark.
            CreateVehicleLocally(*avatar, *terminal, type);
        }
    }
}

// The terminal's own creation pad comes first. When it has none, or the terminal is of neither
// kind, the linked object is used, provided it is a creation pad; otherwise the answer is null.
VehicleCreationPad* VehicleTerminalUI::FindPad(GameObject& terminal) {
    if (auto* purchase = As<VehiclePurchaseTerminal>(&terminal)) {
        if (VehicleCreationPad* pad = purchase->GetCreationPad()) {
            return pad;
        }
    } else if (auto* frames = As<BFMTerminal>(&terminal)) {
        if (VehicleCreationPad* pad = frames->GetCreationPad()) {
            return pad;
        }
    }
    GameObject* linked = terminal.GetLinkedObject();
    return linked != nullptr && linked->IsKindOf(ObjectClassId::VehicleCreationPad)
               ? static_cast<VehicleCreationPad*>(linked)
               : nullptr;
}

GameObject* VehicleTerminalUI::CreateVehicleLocally(Avatar& player, GameObject& terminal,
                                                    const std::string& type) {
    SessionFace* game = HUDSession();
    GameObject* made = game != nullptr ? MakeVehicleOnPad(*game, player, terminal, type) : nullptr;
    // The window stays open when nothing was made, so the player can try again after a blocked
    // pad.
    if (made != nullptr) {
        CloseAllViews();
    }
    return made;
}

// Creates the vehicle above the pad, gives it the player's empire and ownership, removes the
// player's previous vehicle, shifts the new one by the pad's offsets and makes it a child of the
// pad. Null means there was no pad, the pad was occupied or the creation failed.
GameObject* VehicleTerminalUI::MakeVehicleOnPad(SessionFace& session, Avatar& player,
                                                GameObject& terminal, const std::string& type) {
    SessionFace* game = &session;
    VehicleCreationPad* pad = FindPad(terminal);
    if (pad == nullptr) {
        return nullptr;
    }
    auto* padClient = dynamic_cast<ClientVehicleCreationPad*>(game->OwnedClientOf(pad));
    // A pad without a client object of this class cannot be asked and counts as clear.
    if (padClient != nullptr && !padClient->IsClear()) {
        ShowErrorText(kErrorPadNotClear);
        return nullptr;
    }
    Vector3d position = pad->GetPosition();
    position.z += pad->GetCreationZOffset();
    std::array<int32_t, 3> orientation = pad->GetOrientation();
    StringRef text;
    if (pad->LookupProperty(InternName("vehiclecreationzorientoffset"), text) &&
        text.c_str() != nullptr) {
        // atoi reads whole degrees: "45.9" counts as 45, and a text that does not start with a
        // number as 0.
        const double degrees = std::atoi(text.c_str());
        const auto units = static_cast<int32_t>(std::lround(degrees * kTurn / 360.0));
        // The remainder of a negative number is negative in C++, so a turn is added and the
        // remainder taken again. If kTurn were 360, a sum of -30 would become 330, and 370 would
        // become 10.
        orientation[2] = ((orientation[2] + units) % kTurn + kTurn) % kTurn;
    }
    GameObject* made = game->CreateLocalObject(0, type.c_str(), position, orientation, false);
    // An object that is not a vehicle is returned as it was created, with no owner, no offset and
    // no place under the pad.
    if (made == nullptr || !made->IsKindOf(ObjectClassId::Vehicle)) {
        return made;
    }
    auto* vehicle = static_cast<Vehicle*>(made);
    vehicle->SetFlag1(false);
    vehicle->SetEmpire(player.GetEmpire());
    vehicle->SetOwner(&player);
    if (GameObject* previous = player.GetControlledVehicle(); previous != nullptr) {
        // As if the world server had deleted it.
        game->Receiver().OnReceive(ObjectDeleteMessage(previous->GetGuid(), 1));
    }
    // Follows the removal of the previous vehicle, which is looked up through this same link.
    player.SetControlledVehicle(vehicle);
    StringRef alternate;
    StringRef bone;
    // The vehicle must carry the property with exactly the text "true", in lower case, and the pad
    // must name a bone. If either is missing, the pad's x and y offsets are applied instead.
    const bool attachesToBone =
        vehicle->LookupProperty(InternName("usealternateattachbonenameifavailable"), alternate) &&
        alternate.c_str() != nullptr && std::string(alternate.c_str()) == "true" &&
        pad->LookupProperty(InternName("altanimattachbonename"), bone);
    if (!attachesToBone) {
        // A missing offset counts as 0, so a pad with neither property leaves the vehicle at the
        // created position.
        auto offset = [&](const char* key) {
            StringRef value;
            return pad->LookupProperty(InternName(key), value) && value.c_str() != nullptr
                       ? static_cast<float>(std::atof(value.c_str()))
                       : 0.0f;
        };
        Matrix turn;
        turn.SetRotationAngles(pad->GetOrientation()[0], pad->GetOrientation()[1],
                               pad->GetOrientation()[2]);
        // The offsets lie along the pad's own axes, so they are turned by the pad's orientation,
        // not by `orientation`, which may include the vehicle's extra turn. The z offset is
        // already part of `position`.
        const Vector3d shift = turn.RotateVector(
            Vector3d(offset("vehiclecreationxoffset"), offset("vehiclecreationyoffset"), 0.0f));
        vehicle->SetPosition(
            Vector3d(position.x + shift.x, position.y + shift.y, position.z + shift.z));
    }
    // The second setting copies the position into the previous-position
    // record, so the new vehicle does not seem to have moved there.
    vehicle->SetPosition(vehicle->GetPosition());
    // The current child count as the index puts the vehicle after the pad's existing children.
    pad->AddChild(vehicle, pad->GetChildCount());
    return vehicle;
}

void VehicleTerminalUI::ShowErrorText(int32_t code) {
    std::u16string text;
    if (GetTerminalErrorText(code, text) && !text.empty()) {
        if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
            ui->ShowOKDialog(text);
        }
    }
}

void VehicleTerminalUI::OnTransactionResult(const ItemTransactionResultMessage& message) {
    // A result that does not belong to a purchase sent from this window is ignored, as is a second
    // result for the same purchase.
    if (!mPurchasePending) {
        return;
    }
    // Cleared for both outcomes: after a failure the window stays open and its buttons must work
    // again.
    mPurchasePending = false;
    if (message.mSuccess != 0) {
        UpdateBuyButton();
        CloseAllViews();
        return;
    }
    ShowErrorText(static_cast<int32_t>(message.mErrorCode));
}

void VehicleTerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    TerminalUI::NotifyObjectChanged(message);
    if (message->mSubject == nullptr || message->mSubject != GetTerminal() ||
        message->mCode != kCodeItemListChanged || mVehicleListbox == nullptr) {
        return;
    }
    const int32_t index = mVehicleListbox->GetSelectedItemIndex();
    UIData* row = mVehicleListbox->GetSelectedItem();
    // Copied before the refill, which clears the rows, so the selection can be found again by
    // type.
    const std::string name = row != nullptr ? row->GetName() : std::string();
    FillItemGrid();
    UIData* same = mVehicleDataSource != nullptr && !name.empty()
                       ? static_cast<UIData*>(mVehicleDataSource->GetChild(name))
                       : nullptr;
    if (same != nullptr) {
        // The type may have moved: if "wagon" was row 3 and is now row 1, row 1 becomes selected.
        mVehicleListbox->SelectItem(same);
    } else {
        // The type is no longer listed, so the selection stays at the old position, whatever row
        // is there now.
        mVehicleListbox->SetSelectedItemIndex(index);
    }
    UpdateBuyButton();
}

// Changes the delay texts in the existing rows instead of rebuilding them, so the selection is not
// disturbed.
void VehicleTerminalUI::UpdatePurchaseDelays() {
    SessionFace* game = HUDSession();
    auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
    if (avatar != nullptr && mVehicleDataSource != nullptr) {
        (void)RefreshVehicleRowDelays(*mVehicleDataSource, RowRules(*avatar));
    }
}

void VehicleTerminalUI::OnClock(GameClock* clock) {
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* terminal = GetTerminal();
    if (avatar == nullptr || terminal == nullptr || mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    const Vector3d& a = avatar->GetPosition();
    const Vector3d& b = terminal->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Squared distances are compared, so no square root is needed: offsets of 3, 4 and 0 give 25
    // to hold against kDistanceSquared.
    if (dx * dx + dy * dy + dz * dz > static_cast<double>(kDistanceSquared)) {
        CloseAllViews();
        return;
    }
    const uint32_t now = clock != nullptr ? clock->now : Context().clock.now;
    // The difference must exceed 1000: after a refresh at 5000, a tick at 6000 does nothing and
    // one at 6001 refreshes. The next interval counts from that tick, so late ticks are not made
    // up for.
    if (now - mLastTick > 1000) {
        mLastTick = now;
        UpdatePurchaseDelays();
    }
}
