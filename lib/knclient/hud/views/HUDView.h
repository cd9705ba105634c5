#pragma once
#include <cstdint>

#include "knclient/hud/views/GridCellAtPoint.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class HUD;
class ItemTransactionResultMessage;

// The base of every window that shows one game object and lives only while
// that object can be shown (the inventory, the terminal screens, the
// viewers, the trade window).  The HUD's object-view registry creates, opens,
// shows and closes views; a view asks the HUD to close it when its object
// starts deconstructing, is destroyed or is about to be deleted.
class HUDView : public HUDWindow, public GameObjectObserver {
public:
    // The HUD's view modes.
    enum Mode : int32_t {
        kModeInventory = 0,
        kModeTerminal = 1,
        kModeTrade = 2,
        kModeVehicle = 3,
        kModeBattleFrame = 4,
    };
    // The notices that end a view.
    static constexpr uint32_t kCodeDeconstructChanged = 27;
    static constexpr uint32_t kCodeDestroyed = 44;
    static constexpr uint32_t kCodeAboutToDelete = 58;

    // Subscribes to nothing yet.  The view takes what it uses of the
    // client from the context (its HUD's).
    HUDView(const ClientContext& context, int32_t mode, GameObject* object);
    // Drops the subscriptions of SubscribeToObject.
    ~HUDView() override;

    // Builds and binds the view's page; starts with SubscribeToObject and
    // answers false when the page cannot be found.
    virtual bool Open(const UIPoint* position) = 0;
    // The HUD closed the view (after hiding it).
    virtual void OnClose() {}
    // While any open view answers true the HUD keeps the free cursor.
    virtual bool NeedsMouseCursor() { return true; }
    // A transaction result of this view's terminal.
    virtual void OnTransactionResult(const ItemTransactionResultMessage& message) { (void)message; }

    // Codes 27, 44 and 58 of the viewed object close the view through the HUD.
    void NotifyObjectChanged(GameObjectMessage* message) override;

    int32_t GetMode() const { return mMode; }
    GameObject* GetObject() const { return mObject; }
    bool IsClosedByServer() const { return mClosedByServer; }
    void SetClosedByServer(bool closed) { mClosedByServer = closed; }

    // The game session's object manager; null while there is no session.
    static GameObjectManager* SessionObjects();
    // The item grids' one cell helper (GridCellAtPoint.h).
    static bool GetGridCellAtPoint(const UIGrid* grid, UIPoint point, UIPoint& cell) {
        return GridCellAtPoint(grid, point, cell);
    }
    // The HUD this window belongs to; null when the UI module has none.
    HUD* GetOwningHUD();
    const ClientContext& Context() const { return mContext; }

protected:
    // Subscribes to codes 27, 44 and 58 of the object (when there is a
    // session and an object) and wants the mouse.  Always true.
    bool SubscribeToObject(const UIPoint* position);

private:
    void Unsubscribe();

    const ClientContext& mContext;
    const int32_t mMode;
    GameObject* mObject;
    bool mClosedByServer = false;
};
