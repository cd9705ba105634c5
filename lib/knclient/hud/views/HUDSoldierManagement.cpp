/*
 * Runs a window of launcher buttons, each of which toggles another HUD window and then hides this
 * one. One static table ties a button's place on the page to its title, its key action and the
 * function it runs, and mButtons follows the table's order. AttachWidget binds the widgets,
 * registers the callbacks and starts following the player's avatar; DetachWidget undoes the page's
 * part, while the avatar stays watched until it is deleted, replaced or the window is destroyed.
 * Avatar and vehicle messages lead back to RefreshButtons, which sets texts and enabled states.
 */
#include "knclient/hud/views/HUDSoldierManagement.h"

#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/files/IniFile.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kVisibleKey = "visible";
// While the avatar charges a module or imprints a battle frame the game
// holds its panes back.
constexpr uint32_t kBusyFlags[] = {Avatar::kChargingModule, Avatar::kImprinting};

GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// Turns each byte into one UTF-16 unit without decoding, which suits the plain ASCII action names.
// The cast through unsigned char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

// Builds the path from the volume, so "%s.Button" with "Volume.Map" looks up "Volume.Map.Button";
// a path over 95 characters is cut short. The cast is unchecked, so T and type have to name the
// same widget class.
template <class T>
T* Find(UIWidget* in, const char* format, const char* volume, int32_t type) {
    char path[96];
    std::snprintf(path, sizeof path, format, volume);
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

void Enable(UIButton* button, bool on) {
    if (button != nullptr) {
        button->SetEnabled(on);
    }
}

// The player belongs to an outfit, pending or formed, or may form one.
bool MayUseOutfits() {
    const SessionFace* game = HUDSession();
    if (game == nullptr) {
        return false;
    }
    if (game->Managers().GetOutfitRecord() != nullptr) {
        return true;
    }
    const auto* outfits =
        OutfitManagerOf(game->Managers().GetManager(SessionManagerKind::kOutfits));
    return outfits != nullptr && outfits->CanFormOutfit();
}

// The toggles share one signature so that the table can hold them all; a parameter a toggle does
// not need is left unnamed.
void ToggleMap(HUD&, Avatar&) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->ToggleOverheadMap(false);
    }
}

void ToggleInventory(HUD& hud, Avatar&) {
    if (hud.IsInventoryOpen()) {
        hud.CloseAllObjectViews();
    } else {
        hud.OpenInventory();
    }
}

void ToggleCharacter(HUD& hud, Avatar&) {
    if (hud.IsCharacterPaneOpen()) {
        hud.HideCharacterInfo();
    } else {
        hud.ShowCharacterInfo(false);
    }
}

void TogglePlayers(HUD& hud, Avatar&) {
    if (hud.IsPlayerPaneOpen()) {
        hud.HidePlayerPane();
    } else {
        hud.ShowPlayerPane();
    }
}

void ToggleSession(HUD& hud, Avatar&) {
    hud.ToggleSessionStats();
}

void TogglePerformance(HUD& hud, Avatar&) {
    hud.TogglePerformanceWindow();
}

void ToggleOutfit(HUD& hud, Avatar&) {
    hud.ToggleOutfitWindow();
}

// The vehicle pane is a view of the avatar itself in vehicle mode, which is why this toggle uses
// its avatar argument.
void ToggleVehicle(HUD& hud, Avatar& avatar) {
    (void)hud.ToggleObjectView(&avatar, HUDView::kModeVehicle, nullptr);
}

void ToggleCombatEngineering(HUD& hud, Avatar&) {
    hud.CycleCombatEngineering();
}

void ToggleMail(HUD& hud, Avatar&) {
    hud.ToggleMailPane();
}

}  // namespace FILE_LOCAL
}  // namespace

HUDSoldierManagement::HUDSoldierManagement(const ClientContext& context) : mContext(context) {}

const std::array<HUDSoldierManagement::LauncherEntry, HUDSoldierManagement::kButtonCount>&
HUDSoldierManagement::GetEntries() {
    using namespace FILE_LOCAL;
    // The order matters: mButtons[i] belongs to row i, and kOutfitButton and kVehicleButton pick
    // their buttons by position. Moving a row means changing those constants too.
    static const std::array<LauncherEntry, kButtonCount> entries = {{
        {"Volume.Map", "@MapTitle", "GA_ToggleOverheadMap/global", &ToggleMap},
        {"Volume.Inventory", "@InventoryTitle", "GA_ToggleInventory/hud", &ToggleInventory},
        {"Volume.Character", "@CharacterTitle", "GA_ToggleCharacterPane/hud", &ToggleCharacter},
        {"Volume.Players", "@PlayerPane", "GA_TogglePlayerPane/hud", &TogglePlayers},
        {"Volume.Session", "@SessionStatsTitle", "GA_ToggleSessionStats/hud", &ToggleSession},
        {"Volume.Performance", "@PerformanceTitle", "GA_TogglePerformance/hud", &TogglePerformance},
        {"Volume.Outfit", "@OutfitPane", "GA_ToggleOutfitPane/hud", &ToggleOutfit},
        {"Volume.Vehicle", "@VehicleAccessTitle", "GA_ToggleVehiclePane/hud", &ToggleVehicle},
        {"Volume.CE", "@CETitle", "GA_ToggleCombatEngineering/hud", &ToggleCombatEngineering},
        {"Volume.Mail", "@MailTitle", "GA_ToggleMailPane/hud", &ToggleMail},
    }};
    return entries;
}

// DetachWidget does nothing without a page and leaves the avatar's observers alone, so Unwatch is
// needed as well; otherwise the avatar would go on notifying a destroyed window.
HUDSoldierManagement::~HUDSoldierManagement() {
    HUDSoldierManagement::DetachWidget();
    Unwatch();
}

// A widget that is no page is passed over with true and nothing is bound; false means only that
// the base refused the page.
bool HUDSoldierManagement::AttachWidget(UIWidget* widget) {
    auto* page = As<UIPage>(widget);
    if (page == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(page)) {
        return false;
    }
    mPage = page;
    (void)mPage->SetProperty("WantsInput", u"true");
    // The flag keeps a second attach from registering the observer twice, and tells DetachWidget
    // whether there is one to remove.
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects(); objects && !mWatchingCode) {
        mWatchingCode = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    using FILE_LOCAL::Find;
    const auto& entries = GetEntries();
    for (size_t i = 0; i < kButtonCount; ++i) {
        LauncherButton& record = mButtons[i];
        record.index = i;
        record.button = Find<UIButton>(page, "%s.Button", entries[i].volume, UITypeId::Button);
        record.nameText = Find<UIText>(page, "%s.Name", entries[i].volume, UITypeId::Text);
        record.keymapText = Find<UIText>(page, "%s.Keymap", entries[i].volume, UITypeId::Text);
        if (record.button != nullptr) {
            record.button->AddCallback(this);
        }
    }
    SetFlag(kHideOnEscape | kFixedPlacement, true);
    // From here on showing or hiding the page reaches OnShow and OnHide, also when LoadLayout
    // restores the visibility; mLoading marks that case.
    mPage->AddCallback(this);
    // The avatar the player already has when the page comes (a HUD attached
    // again during a session) is watched at once.
    if (mAvatar == nullptr) {
        SessionFace* game = HUDSession();
        Watch(As<Avatar>(game != nullptr ? game->GetPlayerAvatar() : nullptr));
    }
    (void)LoadLayout();
    RefreshButtons();
    return true;
}

void HUDSoldierManagement::DetachWidget() {
    // The layout is saved before anything is undone, while IsVisible still tells what the player
    // left.
    if (mPage == nullptr) {
        return;
    }
    (void)SaveLayout();
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects(); objects && mWatchingCode) {
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    mWatchingCode = false;
    ForgetButtons();
    // The base hides the page as it lets go: the callback goes first, so
    // that hiding is not taken for the player's.
    mPage->RemoveCallback(this);
    mPage = nullptr;
    HUDWindow::DetachWidget();
}

void HUDSoldierManagement::ForgetButtons() {
    for (LauncherButton& record : mButtons) {
        if (record.button != nullptr) {
            record.button->RemoveCallback(this);
        }
        record = LauncherButton{};
    }
}

// The previous avatar is released first, so it keeps no observer and watching the same avatar
// again does not register twice. The codes added here must match those Unwatch removes.
void HUDSoldierManagement::Watch(Avatar* avatar) {
    Unwatch();
    mAvatar = avatar;
    if (mAvatar != nullptr) {
        (void)mAvatar->AddObserver(this, Avatar_ControlledVehicleChanged);
        (void)mAvatar->AddObserver(this, GameObject_Deleting);
    }
}

void HUDSoldierManagement::Unwatch() {
    if (mAvatar != nullptr) {
        mAvatar->RemoveObserver(this, Avatar_ControlledVehicleChanged);
        mAvatar->RemoveObserver(this, GameObject_Deleting);
        mAvatar = nullptr;
    }
}

void HUDSoldierManagement::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged: {
            Watch(As<Avatar>(message->mSubject));
            RefreshButtons();
            break;
        }
        case GameObject_Deleting:
            // The pointer is dropped while the avatar is being deleted, so later refreshes and
            // button presses stop at their null checks.
            if (mAvatar != nullptr && message->mSubject == mAvatar) {
                Unwatch();
            }
            break;
        case Avatar_ControlledVehicleChanged:
            RefreshButtons();
            break;
        default:
            break;
    }
}

// Without an avatar texts and states stay as they are; the message for a new avatar fills them in.
// Widgets the page does not have are null and are passed over.
void HUDSoldierManagement::RefreshButtons() {
    if (mAvatar == nullptr) {
        return;
    }
    StringTable& strings = mContext.strings;
    const auto& entries = GetEntries();
    for (const LauncherButton& record : mButtons) {
        const LauncherEntry& entry = entries[record.index];
        if (record.nameText != nullptr) {
            record.nameText->SetLocalText(strings.Lookup(entry.titleKey));
        }
        if (record.keymapText != nullptr) {
            // For the mail button the lookup text is "GA_ToggleMailPane/hud~". The return value is
            // not used: if key stays empty, the label is blank.
            std::u16string key;
            (void)strings.GetKeyBindingText(FILE_LOCAL::Widen(entry.keyAction) + u"~", key);
            record.keymapText->SetLocalText(key);
        }
    }
    FILE_LOCAL::Enable(mButtons[kOutfitButton].button, FILE_LOCAL::MayUseOutfits());
    FILE_LOCAL::Enable(mButtons[kVehicleButton].button, mAvatar->GetControlledVehicle() != nullptr);
}

void HUDSoldierManagement::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->CaptureMouseCursor();
    }
    // The window becomes persistent the first time it is shown or hidden outside loading, so
    // restoring a stored state does not count.
    if (!IsPersistent() && !mLoading) {
        SetPersistent(true);
    }
}

void HUDSoldierManagement::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage && !IsPersistent() && !mLoading) {
        SetPersistent(true);
    }
}

void HUDSoldierManagement::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || mAvatar == nullptr) {
        return;
    }
    // One busy flag is enough to ignore the press, and the window then stays open, as it does
    // without an avatar or a game HUD.
    for (uint32_t bit : FILE_LOCAL::kBusyFlags) {
        if (mAvatar->TestAvatarFlag(bit)) {
            return;
        }
    }
    auto* hud = GameHudOf(GetHUD());
    if (hud == nullptr) {
        return;
    }
    Avatar& avatar = *mAvatar;
    const auto& entries = GetEntries();
    for (const LauncherButton& record : mButtons) {
        if (record.button != nullptr && record.button == button) {
            entries[record.index].run(*hud, avatar);
        }
    }
    Hide();
}

// The window comes back unminimized, and hidden when the file has no stored value. mLoading has to
// surround SetVisible, or OnShow and OnHide would take the restored state for the player's choice.
bool HUDSoldierManagement::LoadWindowSettings(const char* section, const IniFile& file) {
    (void)SetMinimized(false, false);
    mLoading = true;
    (void)SetVisible(file.ReadBool(section, FILE_LOCAL::kVisibleKey, false));
    mLoading = false;
    return true;
}

// Only the visibility is written here, under the key LoadWindowSettings reads; the outcome of the
// write does not change the return value.
bool HUDSoldierManagement::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, FILE_LOCAL::kVisibleKey, IsVisible());
    return true;
}
