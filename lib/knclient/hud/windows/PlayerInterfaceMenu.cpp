/*
 * Runs the menu of actions on another player: trade, invite, kick and add friend. AttachWidget
 * builds one item list per set from the markup; Open notes the target, ShowItems picks the set
 * that suits the squad roles, and Watch registers for news of both objects and for the clock.
 * While the menu is open, the clock refreshes the set and closes the menu once the target is out
 * of reach; the loss of either object or a change of player closes it too. What Watch registers,
 * Unwatch must remove, as the managers hold a pointer to this menu.
 */
#include "knclient/hud/windows/PlayerInterfaceMenu.h"

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Indexed by ItemSet, so the order here must follow that enumeration.
constexpr const char* kSources[PlayerInterfaceMenu::kSetCount] = {
    "SquadMemberData", "SquadLeaderKickData", "SquadLeaderInviteData"};

const Avatar* AsAvatar(const GameObject* object) {
    return As<const Avatar>(object);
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
    // Tested first so that this menu is not added a second time as a callback of the page.
    if (!widget->HasCallback(this)) {
        widget->AddCallback(this);
    }
    mMenuWidget = static_cast<UIPopupMenu*>(
        widget->GetObjectFromPathTyped("MenuPage.Menu", UITypeId::PopupMenu));
    if (mMenuWidget != nullptr) {
        mMenuWidget->AddCallback(this);
        // Keeps the menu from being narrower than its title.
        if (auto* title = static_cast<UIText*>(
                widget->GetObjectFromPathTyped("MenuPage.MenuTitle", UITypeId::Text))) {
            mMenuWidget->SetMinimumWidth(title->GetSize().x);
        }
    }
    for (int32_t set = 0; set < kSetCount; ++set) {
        auto* source = static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kSources[set], UITypeId::DataSource));
        // Made even when the markup lacks the source, so ShowItems has an empty list to hand over
        // instead of null.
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
    // The menu gives up its items before the lists and shortcuts behind them are cleared below.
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
    Unwatch();
    mTarget = nullptr;
    HUDMenu::DetachWidget();
}

// A squad leader gets the kick items for a member of the squad and the invite items for anyone
// else. A member who does not lead gets the member items. A player in no squad gets the invite
// items, as happens when there is no squad handler.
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

// Called on clock ticks as well as on opening, so the menu is set again only when the set differs
// from mItemSet. This way a promotion or a new squad member shows up while the menu is open.
void PlayerInterfaceMenu::ShowItems() {
    SessionFace* game = HUDSession();
    if (game == nullptr || game->GetPlayerAvatar() == nullptr) {
        mItemSet = -1;
        SetMenu(mMenuWidget, nullptr, nullptr);
    } else {
        const ItemSet set = ChooseItems();
        if (set != mItemSet) {
            mItemSet = set;
            SetMenu(mMenuWidget, mItems[mItemSet].Get(), &mShortcuts[mItemSet]);
        }
    }
}

void PlayerInterfaceMenu::Open(GameObject* target) {
    if (mPage == nullptr) {
        return;
    }
    mTarget = target;
    // Forces ShowItems to fill the menu even when the same set was used last time.
    mItemSet = -1;
    ShowItems();
    SessionFace* game = HUDSession();
    Watch(game != nullptr ? game->GetPlayerAvatar() : nullptr, target);
    if (!mPage->IsVisible()) {
        (void)SetVisible(true);
    }
}

void PlayerInterfaceMenu::Watch(GameObject* player, GameObject* target) {
    // Opening on a second target without closing first would otherwise leave the registrations for
    // the former one behind.
    Unwatch();
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr || player == nullptr || target == nullptr) {
        return;
    }
    mWatchedPlayer = player;
    mWatchedTarget = target;
    for (GameObject* watched : {player, target}) {
        (void)objects->AddObjectObserver(this, watched, kObjectGoneCode);
        (void)objects->AddObjectObserver(this, watched, kObjectDestroyedCode);
    }
    // The result is remembered, so Unwatch takes back this registration only if it was made.
    mPlayerCodeObserved = objects->AddCodeObserver(this, kPlayerChangedCode);
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, kClockCategory);
        mClockRegistered = true;
    }
}

// Can be called repeatedly: the pointers and flags are cleared, so a second call finds nothing to
// remove. The clock is handled apart from the object manager and is released even when the session
// has gone.
void PlayerInterfaceMenu::Unwatch() {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    for (GameObject* watched : {mWatchedPlayer, mWatchedTarget}) {
        if (objects != nullptr && watched != nullptr) {
            objects->RemoveObjectObserver(this, watched, kObjectGoneCode);
            objects->RemoveObjectObserver(this, watched, kObjectDestroyedCode);
        }
    }
    if (objects != nullptr && mPlayerCodeObserved) {
        objects->RemoveCodeObserver(this, kPlayerChangedCode);
    }
    mPlayerCodeObserved = false;
    mWatchedPlayer = nullptr;
    mWatchedTarget = nullptr;
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
}

void PlayerInterfaceMenu::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    const bool watchedGone =
        (message->mCode == kObjectGoneCode || message->mCode == kObjectDestroyedCode) &&
        (message->mSubject == mWatchedPlayer || message->mSubject == mWatchedTarget);
    // Two things get past this test: the end of a watched object, and a change of player while
    // that code is observed.
    if (!watchedGone && !(message->mCode == kPlayerChangedCode && mPlayerCodeObserved)) {
        return;
    }
    // For a destroyed object the pointer is kept, so that Unwatch still removes its observers.
    if (message->mCode == kObjectGoneCode) {
        // Its observers are going with it.
        if (message->mSubject == mWatchedPlayer) {
            mWatchedPlayer = nullptr;
        } else if (message->mSubject == mWatchedTarget) {
            mWatchedTarget = nullptr;
        }
    }
    Unwatch();
    mTarget = nullptr;
    Hide();
}

void PlayerInterfaceMenu::OnClock(GameClock* clock) {
    (void)clock;
    if (mWatchedPlayer != nullptr && mWatchedTarget != nullptr) {
        const Vector3d& from = mWatchedPlayer->GetPosition();
        const Vector3d& to = mWatchedTarget->GetPosition();
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double dz = to.z - from.z;
        const double radius = mWatchedTarget->GetUseRadius();
        // Squares are compared, which saves a square root. With a use radius of 5, an offset of
        // (3, 4, 0) gives 25 against 25 and closes the menu, so the edge itself is out of reach.
        if (dx * dx + dy * dy + dz * dz < radius * radius) {
            ShowItems();
            return;
        }
    }
    Unwatch();
    Hide();
}

// Ends the watch when the page is hidden by some other path than the ones here that call Unwatch
// themselves.
void PlayerInterfaceMenu::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        Unwatch();
        mTarget = nullptr;
    }
}

void PlayerInterfaceMenu::OnMenuItem(int32_t index) {
    // Copied before Hide, because hiding can lead to OnHide, which clears mTarget. Trade takes the
    // object as it is, while the other actions need an avatar and do nothing without one.
    GameObject* target = mTarget;
    const Avatar* avatar = FILE_LOCAL::AsAvatar(target);
    Hide();
    HUD* hud = GameHudOf(GetHUD());
    ClientSquadHandler* squads = Services::Get<ClientSquadHandler>();
    switch (index) {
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
