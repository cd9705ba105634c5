#pragma once
#include <cstdint>

#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/hud/windows/HUDMenu.h"
#include "knclient/ui/ClientContext.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIRef.h"

class GameObject;
class UIData;

// The menu the escape key opens in the game: recall, recall to the outfit,
// instant action, the options screen on one of five tabs, help and quit.
// Its rows come from the markup's "EscapeData"; the outfit-recall row is
// shown only where outfit recall is available, and the recall row names the
// orbital station for a privileged player.
class HUDEscape : public HUDMenu, public GameObjectObserver {
public:
    // Menu indexes.
    enum Item : int32_t {
        kRecall = 0,
        kOutfitRecall = 1,
        kInstantAction = 2,
        kVideoOptions = 3,
        kSoundOptions = 4,
        kGeneralOptions = 5,
        kColourOptions = 6,
        kKeyMapOptions = 7,
        kHelp = 8,
        kQuit = 9,
    };
    // Chat types of the commands the menu runs.
    static constexpr int32_t kChatInstantAction = 47;
    static constexpr int32_t kChatRecall = 48;
    static constexpr int32_t kChatOutfitRecall = 49;
    static constexpr int32_t kChatQuit = 61;
    // The zone action that is outfit recall.
    static constexpr int32_t kActionOutfitRecall = 3;
    // Notices followed: the player's avatar changed (code-wide), about to be
    // deleted, privileged flag changed.
    static constexpr uint32_t kCodePlayerAvatarChanged = 0;
    static constexpr uint32_t kCodeAboutToDelete = 58;
    static constexpr uint32_t kCodePrivilegeChanged = 85;
    static constexpr int32_t kPageMargin = 32;
    static constexpr float kOpacity = 0.95f;

    explicit HUDEscape(const ClientContext& context);
    ~HUDEscape() override;

    void SetLinks(const HUDEscapeLinks& links) { mLinks = links; }
    const HUDEscapeLinks& GetLinks() const { return mLinks; }

    // Binds "MenuPage", "MenuPage.Menu", "MenuPage.MenuTitle" and builds the
    // rows from "EscapeData"; always follows the player's avatar.  True.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnInputModeChanged(bool keyboard) override;
    void OnMenuItem(int32_t index) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Outfit recall: the zone allows it, no training zone, not local mode.
    bool IsOutfitRecallAvailable() const;
    // Removes or puts back (as the second row) the outfit-recall row.
    void RefreshOutfitRecall();
    // The first row reads the orbital recall text for a privileged player.
    void UpdateRecallText();

    UIWidget* GetPage() const { return mPage; }
    GameObject* GetPlayerAvatar() const { return mPlayerAvatar; }
    const ShortcutMap& GetShortcuts() const { return mShortcutMap; }

private:
    const ClientContext& mContext;
    void Release(bool saveLayout);
    void FollowAvatar(GameObject* avatar);
    void RunChatCommand(int32_t chatType);
    bool IsBlockedByMission() const;
    void ShowOptions(int32_t tab);

    UIWidget* mPage = nullptr;
    UIPopupMenu* mMenuWidget = nullptr;
    ShortcutMap mShortcutMap;
    UIRef<UIData> mRecallItemCopy;
    // The data source the menu shows; the menu holds a reference too.
    UIRef<UIDataSource> mItems;
    GameObject* mPlayerAvatar = nullptr;
    bool mFollowingCode = false;
    HUDEscapeLinks mLinks;
};
