#pragma once
#include <array>
#include <cstdint>

#include "core/ClockObserver.h"
#include "knclient/hud/windows/HUDMenu.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIRef.h"

class GameObject;
class UIDataSource;
class UIPopupMenu;

// The pop-up menu of actions on another soldier of the player's empire,
// opened when the player uses him: invite to the squad, kick from it, add
// as a friend, or trade.  Which set of items it offers follows the
// player's squad role and whether the other soldier is in his squad.  It
// follows both soldiers while open: it closes when either goes or the
// player walks out of the other's use range.
class PlayerInterfaceMenu : public HUDMenu, public GameObjectObserver, public ClockObserver {
public:
    static constexpr uint32_t kObjectGoneCode = 58;
    static constexpr uint32_t kObjectDestroyedCode = 44;
    // A new player object closes the menu too.
    static constexpr uint32_t kPlayerChangedCode = 0;
    static constexpr int32_t kClockCategory = 6;

    // The item indices.
    enum Item : int32_t { kTrade = 0, kInvite = 1, kKick = 2, kAddFriend = 3 };
    // The three item sets, in the order of their markup sources.
    enum ItemSet : int32_t { kMemberItems = 0, kKickItems = 1, kInviteItems = 2, kSetCount = 3 };

    PlayerInterfaceMenu() = default;
    ~PlayerInterfaceMenu() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnHide(UIWidget* widget) override;
    // Shows the menu for the target with the items that fit.
    void Open(GameObject* target);
    void OnMenuItem(int32_t index) override;
    // Either soldier dying or going away, or a new player object, closes
    // the menu.
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // The range check: in the target's use range the items fit afresh,
    // outside it the menu closes.
    void OnClock(GameClock* clock) override;
    void OnItemChosen(int32_t index) { OnMenuItem(index); }

    GameObject* GetTarget() const { return mTarget; }
    // The set the last opening chose; -1 for none.
    int32_t GetItemSet() const { return mItemSet; }

private:
    ItemSet ChooseItems() const;
    // The player's soldier and the target, observed while the menu is open.
    void Watch(GameObject* player, GameObject* target);
    void Unwatch();
    void ShowItems();

    UIWidget* mPage = nullptr;
    UIPopupMenu* mMenuWidget = nullptr;
    std::array<UIRef<UIDataSource>, kSetCount> mItems;
    std::array<ShortcutMap, kSetCount> mShortcuts;
    GameObject* mTarget = nullptr;
    GameObject* mWatchedPlayer = nullptr;
    GameObject* mWatchedTarget = nullptr;
    bool mClockRegistered = false;
    bool mPlayerCodeObserved = false;
    int32_t mItemSet = -1;
};
