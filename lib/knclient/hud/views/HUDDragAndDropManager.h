#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/avatar/ShortcutTable.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"
#include "ui/UITypes.h"

class GameObject;
class HUD;
class InventoryGrid;
class KorvaneComm;
class UIGrid;
class UIPage;
class UIWidget;

// The current drag and the target under the mouse.
struct HUDDropTarget {
    // What putting the dragged item down at the target would do.
    enum Result : int32_t {
        kSwap = 0,     // one item there that the dragged one does not stack onto
        kStack = 1,    // the dragged item joins the partner's stack
        kFree = 3,     // the cells are free
        kBlocked = 4,  // several items, or a holster that cannot take it
        kInvalid = 5,  // not a target for this item
    };
    void Reset() { *this = HUDDropTarget(); }

    int32_t mResult = kBlocked;
    GameObject* mContainer = nullptr;
    GameObject* mObject = nullptr;
    int32_t mSlot = 0;
    // The highlighted area, in cells.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    GameObject* mPartner = nullptr;
    UIGrid* mTargetGrid = nullptr;
    // A cell layout a window gives for a target that has none of its own.
    const InventoryGrid* mLayout = nullptr;
};

// The HUD's one drag-and-drop service: carries an inventory item, a shortcut
// or an award row under the mouse.  Picking an item up asks the world server
// to move it into the player's hand slot (250) and moves it there locally at
// once; while it is carried the cells it would cover on the grid under the
// mouse are painted allowed or not, and putting it down, dropping it into the
// world, using or destroying it end the drag with a request (or, without a
// world connection, locally).  The server emptying the hand slot ends the
// drag without any request.
class HUDDragAndDropManager : public GameObjectObserver, public UIEventCallback {
public:
    static constexpr uint32_t kHandSlot = 250;
    static constexpr float kCellOpacity = 0.6f;
    static constexpr UIColor kAllowedColor{0, 242, 201, 255};
    static constexpr UIColor kRefusedColor{255, 0, 0, 255};
    static constexpr const char* kSelectSound = "interface_item_select.wav";
    static constexpr const char* kDropSound = "interface_item_drop.wav";
    static constexpr const char* kErrorSound = "interface_feedback_error.wav";

    explicit HUDDragAndDropManager(HUD& hud);
    ~HUDDragAndDropManager() override;

    // Called once by the HUD: follows the player and the HUD page's mouse.
    void Bind();
    void Attach() { Bind(); }
    bool IsBound() const { return mBound; }
    // Moves the player's watches to the new player (null for none).
    void SetPlayer(GameObject* player);
    GameObject* GetPlayer() const { return mPlayer; }

    // --- queries -------------------------------------------------------------
    bool IsDragInProgress() const {
        return mDragging || mDrop.mObject != nullptr || IsShortcutDragged() || IsAwardDragged();
    }
    // The inventory item being carried; null for none.
    GameObject* GetDraggedObject() const { return mDrop.mObject; }
    GameObject* GetDraggedItem() const { return GetDraggedObject(); }
    bool HasObjectInHand() const { return mDrop.mObject != nullptr; }
    int32_t GetDropResult() const { return mDrop.mResult; }
    const HUDDropTarget& GetDropTarget() const { return mDrop; }
    bool IsDraggedAllowedInTrunk() const;
    // The highlight pages on show, and the picture under the mouse (null
    // when none).
    const std::vector<UIRef<UIPage>>& GetCellsInUse() const { return mCellsInUse; }
    UIPage* GetDragImage() const { return mDragImage.Get(); }

    // --- item drags ----------------------------------------------------------
    void BeginDrag(GameObject* item);
    // The windows tell the target under the mouse on every move over their
    // grids, then refresh.
    void SetDropContainer(GameObject* container);
    void SetTargetObject(GameObject* container) { SetDropContainer(container); }
    void SetDropSlot(int32_t slot) { mDrop.mSlot = slot; }
    void SetTargetSlot(int32_t slot) { SetDropSlot(slot); }
    void SetDropGrid(const InventoryGrid* layout) { mDrop.mLayout = layout; }
    // The grid widget under the mouse as the window saw it; null lets the
    // manager find it under the mouse itself.
    void SetTargetGrid(UIGrid* grid) { mGivenGrid = grid; }
    void RefreshDropTarget();
    void RefreshDragDisplay() { RefreshDropTarget(); }

    void PlaceDraggedObject();
    void DropOnTarget() { PlaceDraggedObject(); }
    // Drops the item into the world (or asks for it to be destroyed); false
    // for an item that may not be dropped.
    bool DropOnGround();
    bool ReleaseOutside() { return DropOnGround(); }
    void UseDraggedObject();
    void DestroyDraggedObject();
    void DestroyDraggedItem() { DestroyDraggedObject(); }
    // Puts the item back where it was picked up.
    void ReturnDraggedObject();
    // Ends whatever is dragged; an item goes back where it came from rather
    // than staying in the hand slot.  True when something was dragged.
    bool CancelDrag();
    // Like CancelDrag, for a screen the item came to that goes away: an item
    // whose origin is gone is destroyed instead.
    bool DiscardDraggedObject();
    // Escape with the windows closing: an item still in the hand slot (its
    // drag cancelled, or never begun here) goes back to an origin that
    // still exists; without one the world is asked to drop it, or to
    // destroy what cannot be picked up, and a "nodrop" item stays.  True
    // when a request was sent.
    bool DiscardHeldItem();

    // The periodic step the HUD runs while the cursor is off.
    void PeriodicStep() { ++mPeriodicSteps; }
    int32_t GetPeriodicSteps() const { return mPeriodicSteps; }
    // A drag the toolkit runs for a window (not an item of the manager's).
    void SetDragInProgress(bool dragging) { mDragging = dragging; }
    // Carries an object without the pick-up request (a window that got the
    // item into the hand another way).
    void SetDraggedObject(GameObject* object) { mDrop.mObject = object; }

    // --- shortcut and award drags -------------------------------------------
    void BeginAwardDrag(int32_t award);
    void CancelAwardDrag() { BeginAwardDrag(-1); }
    int32_t GetDraggedAward() const { return mDraggedAward; }
    bool IsAwardDragged() const { return mDraggedAward != -1; }
    void BeginShortcutDrag(const Shortcut& shortcut);
    // True when the player still had a cursor shortcut.
    bool ClearShortcutDrag();
    const Shortcut& GetDraggedShortcut() const { return mDraggedShortcut; }
    bool IsShortcutDragged() const { return mDraggedShortcut.kind != -1; }
    HUD& GetOwner() const { return mHud; }

    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;

    // The world session when it is connected; null otherwise.
    static KorvaneComm* ConnectedWorld();

private:
    void WatchPlayer(bool on);
    void WatchContainer(bool on);
    void WatchItem(bool on);
    // Unwatches the item, drops the image, resets the drag and shows the
    // (empty) target.
    void EndDrag();
    void UpdateDragImage();
    void DestroyDragImage();
    void RecycleCells();
    void ShowTarget();
    void ComputeDropResult();
    bool ComputeHolsterTarget();
    void ComputeGridTarget();
    void PaintCells();
    void PaintArea(UIGrid* grid, UIPoint start, int32_t width, int32_t height);
    UIColor CellColor(UIPoint cell) const;
    UIGrid* GridUnderMouse() const;
    void DestroyItem(GameObject* item);
    static void PlaySound(const char* name);

    HUD& mHud;
    UIPage* mHudPage = nullptr;
    bool mBound = false;
    bool mDragging = false;
    int32_t mPeriodicSteps = 0;
    GameObject* mPlayer = nullptr;
    HUDDropTarget mDrop;
    UIGrid* mGivenGrid = nullptr;
    UIRef<UIPage> mDragImage;
    std::vector<UIRef<UIPage>> mCellsInUse;
    std::vector<UIRef<UIPage>> mFreeCells;
    // Where the item was picked up: its parent by guid (it may go while the
    // item is carried), or no parent.
    bool mHasOrigin = false;
    uint16_t mOriginGuid = 0;
    int32_t mOriginSlot = 0;
    int32_t mDraggedAward = -1;
    Shortcut mDraggedShortcut;
};
