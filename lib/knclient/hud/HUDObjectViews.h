#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GameObject;
class HUD;
class HUDView;
class TradeViewUI;
class UIPoint;
struct ClientContext;

// The HUD's object-view registry: at most one open view per game object.  A
// closed view is queued, not deleted: views often close from inside their
// own event handlers, so the queue is emptied at the next game frame
// (PurgeClosedViews); until then opening the same object in the same mode
// takes the queued view back.  A trade view closed on its own is deleted at
// once.  The HUD owns it and answers the views' operations through it; it
// takes the HUD (for the windows it closes and the cursor) and the context
// its own views are made over at construction.
class HUDObjectViews {
public:
    // Makes the view of an object in a mode; the window classes register it.
    using ViewFactory = std::function<std::unique_ptr<HUDView>(GameObject* object, int32_t mode)>;

    HUDObjectViews(HUD& hud, const ClientContext& context);
    ~HUDObjectViews();
    HUDObjectViews(const HUDObjectViews&) = delete;
    HUDObjectViews& operator=(const HUDObjectViews&) = delete;

    void SetViewFactory(ViewFactory factory) { mViewFactory = std::move(factory); }
    // At most one view per object: a closed view of the same mode is shown
    // again, otherwise a new one is made and opened at the position
    // (100, 100 when none); a failing Open destroys it.  Null on failure.
    HUDView* OpenObjectView(GameObject* object, int32_t mode, const UIPoint* position = nullptr);
    // The object's open view; else a view of it still queued, which is
    // registered as open again (hidden, its close step done); else null.
    HUDView* FindObjectView(const GameObject* object);
    // Whether the object has an open or a queued view.
    bool HasObjectView(const GameObject* object) const;
    // Takes a view made elsewhere into the registry, opens and shows it.
    HUDView* OpenView(std::unique_ptr<HUDView> view, const UIPoint* position = nullptr);
    void CloseObjectView(GameObject* object, bool closedByServer);
    // After a view has closed: the mouse cursor stays while one of the views
    // still open (or another window that takes input) needs it, and goes
    // back to the game otherwise.
    void RefreshObjectViews();
    // Closes the object's view when it is open in that mode; otherwise every
    // window closes and the view opens at the position.  Always true.
    bool ToggleObjectView(GameObject* object, int32_t mode, const UIPoint* position);
    // Closes every window, then opens the other object's view in mode 1 at
    // (50, 100) and, for anything but a terminal, the own object's
    // inventory at (500, 100).
    void OpenObjectWithInventory(GameObject* own, GameObject* other);
    // A vehicle the player uses: opened beside the open rearm or battle-frame
    // terminal (a frame at a battle-frame terminal in its own viewer, mode 4),
    // else beside the own inventory; every other window closes.
    void OpenVehicleLoadoutViews(GameObject* own, GameObject* vehicle);
    // Closes every open view whose object is of the class (queued as
    // CloseView does).
    void CloseViewsOfClass(uint32_t classId);
    // Hides the view and calls its OnClose; a trade view is destroyed at
    // once (true), the others are queued until the next game frame (false).
    // A view that is not open is left alone (false).
    bool CloseView(HUDView* view);
    // Every open view closes (a trade view is queued like the others).
    void CloseAllObjectViews();
    // Deletes the queued views (the game frame's step).
    void PurgeClosedViews();
    // Deletes every view, open or queued (the HUD's end).
    void DestroyViews();
    size_t GetClosedViewCount() const;
    bool IsViewOpen(const HUDView* view) const;
    size_t GetOpenViewCount() const;
    // Whether an open view keeps the mouse cursor.
    bool IsCursorNeededByView() const;
    // The open views of the object, in the order they were opened.
    std::vector<HUDView*> GetOpenViewsOf(const GameObject* object) const;
    // The open views, in the order they were opened.
    std::vector<HUDView*> GetOpenViews() const;
    // The container viewer on show, if any: the inventory window moves an
    // item straight into its container.  A viewer registers itself when it
    // is made and unregisters when it goes.
    void SetOpenContainerViewer(HUDView* viewer) { mOpenContainerViewer = viewer; }
    HUDView* GetOpenContainerViewer() const { return mOpenContainerViewer; }
    // The one trade window: it registers itself when it is made and
    // unregisters when it goes.
    void SetTradeView(TradeViewUI* view) { mTradeView = view; }
    TradeViewUI* GetTradeView() const { return mTradeView; }
    // Opens the trade window over the other player's avatar at (50, 100):
    // the initiator's sends the invitation, the invited player's shows its
    // prompt.  Null while a trade window is open or when it cannot be built.
    TradeViewUI* StartTrade(GameObject* other, bool initiator);
    // The menu of actions on another soldier: the other windows close, then
    // the menu opens for him.
    void OpenPlayerMenu(GameObject* target);

private:
    struct ViewEntry {
        std::unique_ptr<HUDView> view;
        bool open = false;
    };
    ViewEntry* FindView(const HUDView* view);
    // The object's open view, else its queued view of that mode.
    ViewEntry* FindView(const GameObject* object, int32_t queuedMode);
    bool CloseView(HUDView* view, bool deleteTrade);
    // The object's open view, else its queued one (of the mode when there
    // is one) registered as open again, with `queued` set.
    ViewEntry* TakeBackView(const GameObject* object, int32_t queuedMode, bool* queued);

    HUD& mHud;
    const ClientContext& mContext;
    ViewFactory mViewFactory;
    TradeViewUI* mTradeView = nullptr;
    HUDView* mOpenContainerViewer = nullptr;
    std::vector<ViewEntry> mViews;
};
