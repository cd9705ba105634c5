#include "knclient/terminals/VehicleTerminalUI.h"
#include "knclient/terminals/TerminalWidgets.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/GameClock.h"
#include "core/TextConversion.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDEscapeLinks.h"
#include "knclient/hud/TerminalErrorTexts.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The driver's seat takes the armour; a type without a record or without
// a driver's seat takes any.
bool DriverAcceptsArmor(StringRef vehicle, int32_t armorType) {
    PropertiesManager* properties = PropertiesManager::Instance();
    VehicleProperties* record =
        properties != nullptr ? properties->FindVehicleProperties(vehicle) : nullptr;
    if (record == nullptr) {
        return true;
    }
    for (const auto& seat : record->seats) {
        if (seat != nullptr && seat->TestSeatFlag(VehicleAvatarMountPointProperties::kIsDriver)) {
            return seat->AcceptsArmorType(armorType);
        }
    }
    return true;
}

std::u16string Remaining(Avatar& avatar, StringRef type) {
    const uint32_t now = GameClock::Instance()->wallSeconds;
    const uint32_t end = avatar.GetPurchaseTimer(type);
    if (end <= now) {
        return std::u16string();
    }
    char16_t buffer[32] = {};
    return FormatDuration(buffer, end - now, true);
}

std::u16string Decimal(int32_t value) {
    return ToWideString(std::to_string(value));
}

}  // namespace FILE_LOCAL
}  // namespace

VehicleTerminalUI::VehicleTerminalUI(GameObject* terminal) : TerminalUI(terminal) {}

VehicleTerminalUI::~VehicleTerminalUI() {
    VehicleTerminalUI::DetachWidget();
    BindPlayer(false);
}

bool VehicleTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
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
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mBuyButton),
          static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mVehicleListbox)}) {
        SetWidgetListening(widget, this, true);
    }
    (void)mPage->SetProperty("BorderRect.GetsInput", u"false");
    (void)mPage->SetProperty("VehicleListboxRect.GetsInput", u"false");
    return subscribed && AttachWidget(mPage) && LoadLayout();
}

void VehicleTerminalUI::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    if (mClockRegistered) {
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
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

void VehicleTerminalUI::BindPlayer(bool on) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    GameObject* avatar = on && game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* terminal = GetTerminal();
    SetTerminalObject(avatar != nullptr ? game->OwnedClientOf(avatar) : nullptr);
    SetUserObject(avatar != nullptr && terminal != nullptr ? terminal->GetRootParent() : nullptr);
    GameObjectManager* objects = SessionObjects();
    if (objects != nullptr && terminal != nullptr && on != mWatchingTerminal) {
        if (on) {
            objects->AddObjectObserver(this, terminal, kCodeItemListChanged);
        } else {
            objects->RemoveObjectObserver(this, terminal, kCodeItemListChanged);
        }
        mWatchingTerminal = on;
    }
}

std::vector<TerminalItem> VehicleTerminalUI::BuildEntries() const {
    if (mEntrySource) {
        return mEntrySource();
    }
    std::vector<TerminalItem> entries;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    auto* avatar = game != nullptr ? dynamic_cast<Avatar*>(game->GetPlayerObject()) : nullptr;
    auto* terminal = game != nullptr && GetTerminal() != nullptr
                         ? dynamic_cast<ClientTerminal*>(game->OwnedClientOf(GetTerminal()))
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

void VehicleTerminalUI::FillItemGrid() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    auto* avatar = game != nullptr ? dynamic_cast<Avatar*>(game->GetPlayerObject()) : nullptr;
    if (avatar == nullptr || mVehicleDataSource == nullptr) {
        return;
    }
    const std::vector<TerminalItem> entries = BuildEntries();
    mVehicleDataSource->Clear();
    const std::u16string colour = ColorManager::Instance().GetColorString(57);
    const int32_t listWidth = mVehicleListbox != nullptr ? mVehicleListbox->GetSize().x : 0;
    for (const TerminalItem& entry : entries) {
        if (entry.Test(TerminalItem::kLocked) || entry.typeName.c_str() == nullptr) {
            continue;
        }
        const std::string name = entry.typeName.c_str();
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetName(name);
        const bool armorOk = FILE_LOCAL::DriverAcceptsArmor(entry.typeName, avatar->GetArmorType());
        (void)row->SetProperty(
            "ValidArmor", armorOk
                              ? std::u16string()
                              : std::u16string(StringTable::GetInstance().Lookup("@InvalidArmor")));
        (void)row->SetProperty("armorok", armorOk ? u"true" : u"false");
        (void)row->SetProperty("internationalize", entry.displayName);
        (void)row->SetProperty("time", FILE_LOCAL::Remaining(*avatar, entry.typeName));
        (void)row->SetProperty("color", colour);
        std::vector<std::string> paths;
        if (const char* empire = avatar->GetEmpireCode()) {
            paths.push_back("/ItemIcons1GridHigh." + name + "_" + empire);
        }
        paths.push_back("/ItemIcons1GridHigh." + name);
        bool hasIcon = false;
        for (const std::string& path : paths) {
            auto* style = static_cast<UIImageStyle*>(
                mPage != nullptr ? mPage->GetObjectFromPathTyped(path, UITypeId::ImageStyle)
                                 : nullptr);
            if (style != nullptr && mVehicleListbox != nullptr) {
                (void)row->SetProperty("item.icon", ToWideString(path));
                (void)row->SetProperty("item.x",
                                       FILE_LOCAL::Decimal(listWidth - style->GetWidth() - 25));
                (void)row->SetProperty("item.w", FILE_LOCAL::Decimal(style->GetWidth()));
                hasIcon = true;
                break;
            }
        }
        (void)row->SetProperty("HasIcon", hasIcon ? u"true" : u"false");
        (void)mVehicleDataSource->AddChild(row.Get());
    }
}

void VehicleTerminalUI::OnShow(UIWidget* widget) {
    if (widget != mPage || mPage == nullptr) {
        return;
    }
    BindPlayer(true);
    FillItemGrid();
    if (mVehicleListbox != nullptr) {
        mVehicleListbox->ScrollToRow(0);
        mSelectedIndex = -1;
        mVehicleListbox->SetSelectedItemIndex(0);
        OnListboxSelect(mVehicleListbox);
    }
    mLastTick = GameClock::Instance()->now;
    UpdateVehicleInfo();
}

void VehicleTerminalUI::OnHide(UIWidget* widget) {
    if (widget == mPage) {
        BindPlayer(false);
    }
}

void VehicleTerminalUI::UpdateVehicleInfo() {
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    if (mVehicleInfoText == nullptr || row == nullptr) {
        return;
    }
    std::string key = "@" + row->GetName() + "info";
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    mVehicleInfoText->SetText(StringTable::GetInstance().Lookup(key));
    mVehicleInfoText->SetScrollLocation(UIPoint(0, 0));
}

void VehicleTerminalUI::UpdateBuyButton() {
    if (mBuyButton == nullptr) {
        return;
    }
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    bool armorOk = true;
    if (row != nullptr && !row->GetPropertyBoolean("armorok", armorOk)) {
        armorOk = true;
    }
    mBuyButton->SetEnabled(row != nullptr && armorOk);
}

void VehicleTerminalUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mVehicleListbox) {
        return;
    }
    const int32_t index = mVehicleListbox->GetSelectedItemIndex();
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
    if (listbox != nullptr && listbox == mVehicleListbox && !mPurchasePending &&
        mBuyButton != nullptr && mBuyButton->IsEnabled()) {
        Buy();
    }
}

void VehicleTerminalUI::Buy() {
    UIData* row = mVehicleListbox != nullptr ? mVehicleListbox->GetSelectedItem() : nullptr;
    GameObject* terminal = GetTerminal();
    if (mPurchasePending || row == nullptr || terminal == nullptr) {
        return;
    }
    // Pending only once the purchase went out: without a world session and
    // outside the local mode nothing would ever end it.
    if (KorvaneComm* world = TerminalListScreen::ConnectedWorld()) {
        mPurchasePending = true;
        world->SendItemTransaction(terminal->GetGuid(), kTransactionBuyVehicle, kListIndex,
                                   row->GetName().c_str(), 0, 0);
    }
}

void VehicleTerminalUI::OnTransactionResult(const ItemTransactionResultMessage& message) {
    if (!mPurchasePending) {
        return;
    }
    mPurchasePending = false;
    if (message.mSuccess != 0) {
        UpdateBuyButton();
        CloseAllViews();
        return;
    }
    std::u16string text;
    if (GetTerminalErrorText(static_cast<int32_t>(message.mErrorCode), text) && !text.empty()) {
        if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
            ui->ShowOKDialog(text);
        }
    }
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
    const std::string name = row != nullptr ? row->GetName() : std::string();
    FillItemGrid();
    UIData* same = mVehicleDataSource != nullptr && !name.empty()
                       ? static_cast<UIData*>(mVehicleDataSource->GetChild(name))
                       : nullptr;
    if (same != nullptr) {
        mVehicleListbox->SelectItem(same);
    } else {
        mVehicleListbox->SetSelectedItemIndex(index);
    }
    UpdateBuyButton();
}

void VehicleTerminalUI::UpdatePurchaseDelays() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    auto* avatar = game != nullptr ? dynamic_cast<Avatar*>(game->GetPlayerObject()) : nullptr;
    if (avatar == nullptr || mVehicleDataSource == nullptr) {
        return;
    }
    UIObjectList rows;
    mVehicleDataSource->GetChildren(rows);
    for (UIBaseObject* row : rows) {
        const std::u16string time =
            FILE_LOCAL::Remaining(*avatar, InternName(row->GetName().c_str()));
        std::u16string old;
        if (!row->GetProperty("time", old) || old != time) {
            (void)row->SetProperty("time", time);
        }
    }
}

void VehicleTerminalUI::OnClock(GameClock* clock) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    GameObject* avatar = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObject* terminal = GetTerminal();
    if (avatar == nullptr || terminal == nullptr || mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    const Vector3d& a = avatar->GetPosition();
    const Vector3d& b = terminal->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    if (dx * dx + dy * dy + dz * dz > static_cast<double>(kDistanceSquared)) {
        CloseAllViews();
        return;
    }
    const uint32_t now = clock != nullptr ? clock->now : GameClock::Instance()->now;
    if (now - mLastTick > 1000) {
        mLastTick = now;
        UpdatePurchaseDelays();
    }
}
