#pragma once
#include <array>
#include <cstdint>

#include "knclient/hud/HUDMenu.h"
#include "ui/UIRef.h"

class GameObject;
class UIDataSource;
class UIPopupMenu;

// The pop-up menu of actions on another soldier of the player's empire,
// opened when the player uses him: invite to the squad, kick from it, add
// as a friend, or trade.  Which set of items it offers follows the
// player's squad role and whether the other soldier is in his squad.
class PlayerInterfaceMenu : public HUDMenu {
public:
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
    void OnItemChosen(int32_t index) { OnMenuItem(index); }

    GameObject* GetTarget() const { return mTarget; }
    // The set the last opening chose; -1 for none.
    int32_t GetItemSet() const { return mItemSet; }

private:
    ItemSet ChooseItems() const;

    UIWidget* mPage = nullptr;
    UIPopupMenu* mMenuWidget = nullptr;
    std::array<UIRef<UIDataSource>, kSetCount> mItems;
    std::array<ShortcutMap, kSetCount> mShortcuts;
    GameObject* mTarget = nullptr;
    int32_t mItemSet = -1;
};
