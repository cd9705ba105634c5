#pragma once
#include <cstdint>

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
    HUD& GetOwner() const { return mHud; }

private:
    HUD& mHud;
    bool mBound = false;
    bool mDragging = false;
    int32_t mPeriodicSteps = 0;
};
