/*
 * Offers actions on a targeted object and carries out the chosen one. Attaching builds three item
 * sets from the page's data sources; each opening stores the target and puts the set that fits the
 * squad situation into the one menu widget. A chosen item hides the menu and then acts through the
 * HUD, the squad handler or the friends manager. The target is a plain pointer held while the menu
 * is open and cleared when the page hides.
 */
#include "knclient/hud/PlayerInterfaceMenu.h"

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/game/ClientFriendsManager.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Indexed by ItemSet, so the order here has to follow that enum.
constexpr const char* kSources[PlayerInterfaceMenu::kSetCount] = {
    "SquadMemberData", "SquadLeaderKickData", "SquadLeaderInviteData"};

const Avatar* AsAvatar(const GameObject* object) {
    return dynamic_cast<const Avatar*>(object);
}

}  // namespace FILE_LOCAL
}  // namespace

PlayerInterfaceMenu::~PlayerInterfaceMenu() {
    if (GetWidget() != nullptr) {
        PlayerInterfaceMenu::DetachWidget();
    }
}

bool PlayerInterfaceMenu::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDMenu::AttachWidget(widget);
    mPage = widget;
    // The page may already carry this callback; the test avoids registering it twice.
    if (!widget->HasCallback(this)) {
        widget->AddCallback(this);
    }
    mMenuWidget = static_cast<UIPopupMenu*>(
        widget->GetObjectFromPathTyped("MenuPage.Menu", UITypeId::PopupMenu));
    if (mMenuWidget != nullptr) {
        mMenuWidget->AddCallback(this);
        if (auto* title = static_cast<UIText*>(
                widget->GetObjectFromPathTyped("MenuPage.MenuTitle", UITypeId::Text))) {
            // Keeps the menu at least as wide as its title.
            mMenuWidget->SetMinimumWidth(title->GetSize().x);
        }
    }
    for (int32_t set = 0; set < kSetCount; ++set) {
        auto* source = static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kSources[set], UITypeId::DataSource));
        // Made even when the markup lacks the source, so that after attaching Open finds an item
        // source, possibly empty, for each set.
        mItems[set] = MakeUIRef<UIDataSource>();
        if (source == nullptr) {
            continue;
        }
        // An item named "Trade" never shows: the trade is offered only by an
        // item of index 0 under another name.
        if (UIBaseObject* trade = source->GetChild("Trade")) {
            (void)source->RemoveChild(trade);
        }
        BuildMenuItems(source, mItems[set].Get(), mShortcuts[set]);
    }
    SetFlag(kActivateOnHover, true);
    (void)LoadLayout();
    return true;
}

void PlayerInterfaceMenu::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // The menu was given pointers to an item source and a shortcut map held here, so it lets go of
    // them before both are emptied below.
    SetMenu(mMenuWidget, nullptr, nullptr);
    if (mMenuWidget != nullptr) {
        mMenuWidget->RemoveCallback(this);
        mMenuWidget = nullptr;
    }
    for (int32_t set = 0; set < kSetCount; ++set) {
        mItems[set].Reset();
        mShortcuts[set].clear();
    }
    if (mPage != nullptr) {
        mPage->RemoveCallback(this);
        mPage = nullptr;
    }
    mTarget = nullptr;
    HUDMenu::DetachWidget();
}

// The local player's role is tested first. A leader gets the kick items for a target in the squad
// and the invite items for anyone else; an ordinary member gets the member items whoever the
// target is; a player without a squad, or without a squad handler, gets the invite items.
PlayerInterfaceMenu::ItemSet PlayerInterfaceMenu::ChooseItems() const {
    const ClientSquadHandler* squads = Services::Get<ClientSquadHandler>();
    if (squads == nullptr) {
        return kInviteItems;
    }
    const uint32_t self = squads->GetLocalDatabaseId();
    const Avatar* target = FILE_LOCAL::AsAvatar(mTarget);
    if (squads->IsSquadLeader(self)) {
        return target != nullptr && squads->IsSquadMember(target->GetDatabaseId()) ? kKickItems
                                                                                   : kInviteItems;
    }
    return squads->IsSquadMember(self) ? kMemberItems : kInviteItems;
}

void PlayerInterfaceMenu::Open(GameObject* target) {
    if (mPage == nullptr) {
        return;
    }
    mTarget = target;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (game == nullptr || game->GetPlayerAvatar() == nullptr) {
        // Without a player avatar the menu is emptied and no set counts as chosen.
        mItemSet = -1;
        SetMenu(mMenuWidget, nullptr, nullptr);
    } else {
        mItemSet = ChooseItems();
        SetMenu(mMenuWidget, mItems[mItemSet].Get(), &mShortcuts[mItemSet]);
    }
    // Opening again while the page is visible only swaps the target and the items.
    if (!mPage->IsVisible()) {
        (void)SetVisible(true);
    }
}

void PlayerInterfaceMenu::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        mTarget = nullptr;
    }
}

void PlayerInterfaceMenu::OnMenuItem(int32_t index) {
    // Copied before Hide, because hiding the page clears mTarget through OnHide.
    GameObject* target = mTarget;
    const Avatar* avatar = FILE_LOCAL::AsAvatar(target);
    Hide();
    HUD* hud = dynamic_cast<HUD*>(GetHUD());
    ClientSquadHandler* squads = Services::Get<ClientSquadHandler>();
    switch (index) {
        // A trade takes any target object, while the other actions need an avatar for its database
        // id or name.
        case kTrade:
            if (hud != nullptr && target != nullptr) {
                (void)hud->StartTrade(target, true);
            }
            break;
        case kInvite:
            if (squads != nullptr && avatar != nullptr) {
                squads->RequestInvitation(avatar->GetDatabaseId());
            }
            break;
        case kKick:
            if (squads != nullptr && avatar != nullptr) {
                squads->RequestKick(avatar->GetDatabaseId());
            }
            break;
        case kAddFriend:
            if (avatar != nullptr) {
                ClientFriendsManager::Instance().AddFriend(avatar->GetNameText());
            }
            break;
        default:
            break;
    }
}
