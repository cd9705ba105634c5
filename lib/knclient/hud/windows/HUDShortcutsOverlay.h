#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UITypes.h"

class Avatar;
class GameObject;
class HUDDragAndDropManager;
class UIButton;
class UIGrid;
class UIPage;
class UIText;

// The shortcut bar: one row of eight slots of the player avatar's current
// bank, the bank number with its step buttons, a highlight over the slot
// under the mouse and the labels of the eight shortcut keys.  The avatar
// keeps the table; the bar edits it and fills it as items and implants
// arrive.
class HUDShortcutsOverlay : public HUDWindow, public GameObjectObserver {
public:
    static constexpr int32_t kFirstShortcutAction = 39;
    static constexpr int32_t kEntries = 64;
    static constexpr int32_t kDropColour = 62;
    static constexpr int32_t kRefuseColour = 63;
    static constexpr float kHighlightOpacity = 0.6f;

    explicit HUDShortcutsOverlay(const ClientContext& context);
    ~HUDShortcutsOverlay() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Follows the change of player once the session's objects exist (the
    // HUD is made before the game's session) and takes up a player chosen
    // before; nothing while it follows already.
    void FollowPlayerAvatar();
    // Follows the avatar's bank, new items and implants (null: none).
    void SetAvatar(GameObject* object);
    void ClearAvatar();
    // The current bank counted from 1.
    void UpdateBankNumber();
    // Label i names the first key of action 39 + i, else is empty.
    void UpdateKeyLabels();
    // What other windows call when the bar may be stale.
    void Refresh() {
        UpdateKeyLabels();
        UpdateBankNumber();
    }
    // A new item that may have a shortcut takes the first empty entry of the
    // whole table, unless one of its class is there already.
    void AddItemShortcut(GameObject* item);
    // The same for a non-automatic implant in the slot.
    void AddImplantShortcut(int32_t slot, int32_t implantType);
    // Implant shortcuts no remaining implant names are emptied.
    void RemoveStaleImplantShortcuts();
    // Shows the highlight over an occupied slot: colour 62 where the drop is
    // taken, 63 where not; hidden over an empty slot or when leaving.
    void UpdateHighlight(HUDDragAndDropManager* drag, UIPoint cell, bool leaving);

    Avatar* GetAvatar() const { return mAvatar; }
    UIGrid* GetGrid() const { return mShortcutGrid; }
    UIPage* GetHighlight() const { return mHighlight; }
    UIText* GetBankNumber() const { return mBankNumber; }
    const std::vector<UIText*>& GetKeyLabels() const { return mKeyLabels; }

private:
    const ClientContext& mContext;
    void AddNamedShortcut(int32_t kind, const std::string& name);
    void Forget();
    void HandleGridInput(const UIMessage& message);

    UIWidget* mPage = nullptr;
    UIPage* mHighlight = nullptr;
    UIGrid* mShortcutGrid = nullptr;
    UIText* mBankNumber = nullptr;
    UIButton* mIncreaseBank = nullptr;
    UIButton* mDecreaseBank = nullptr;
    std::vector<UIText*> mKeyLabels;
    Avatar* mAvatar = nullptr;
    bool mFollowingPlayer = false;
};
