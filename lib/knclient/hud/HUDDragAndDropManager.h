#pragma once
#include <cstdint>

#include "knobjects/shared/avatar/ShortcutTable.h"

class GameObject;
class HUD;

// Drags items between the HUD's item windows.  The HUD ticks it at most
// once a game-clock second while the cursor is off.
class HUDDragAndDropManager {
public:
    explicit HUDDragAndDropManager(HUD& hud) : mHud(hud) {}

    void Bind() { mBound = true; }
    bool IsBound() const { return mBound; }
    bool IsDragInProgress() const { return mDragging; }
    // Ends a drag in progress; true when one was cancelled.
    bool CancelDrag() {
        const bool was = mDragging;
        mDragging = false;
        return was;
    }
    // Drops the dragged object when a screen it came to goes away; true when
    // a drag was in progress.
    bool DiscardDraggedObject() { return CancelDrag(); }
    // The periodic step (a held item that left its container is dropped).
    void PeriodicStep() { ++mPeriodicSteps; }

    // Set by the item windows when a drag starts.
    void SetDragInProgress(bool dragging) { mDragging = dragging; }
    int32_t GetPeriodicSteps() const { return mPeriodicSteps; }

    // The inventory item being carried; null for none.
    GameObject* GetDraggedObject() const { return mDraggedObject; }
    void SetDraggedObject(GameObject* object) { mDraggedObject = object; }
    // An award picked from the character window on its way to a display
    // slot; -1 for none.
    void BeginAwardDrag(int32_t award) { mDraggedAward = award; }
    void CancelAwardDrag() { mDraggedAward = -1; }
    int32_t GetDraggedAward() const { return mDraggedAward; }
    bool IsAwardDragged() const { return mDraggedAward != -1; }
    // A shortcut record (an implant's) on its way to the shortcut bar;
    // kind -1 for none.
    void BeginShortcutDrag(const Shortcut& shortcut) { mDraggedShortcut = shortcut; }
    void ClearShortcutDrag() { mDraggedShortcut = Shortcut(); }
    const Shortcut& GetDraggedShortcut() const { return mDraggedShortcut; }
    bool IsShortcutDragged() const { return mDraggedShortcut.kind != -1; }
    HUD& GetOwner() const { return mHud; }

private:
    HUD& mHud;
    bool mBound = false;
    bool mDragging = false;
    int32_t mPeriodicSteps = 0;
    GameObject* mDraggedObject = nullptr;
    int32_t mDraggedAward = -1;
    Shortcut mDraggedShortcut;
};
