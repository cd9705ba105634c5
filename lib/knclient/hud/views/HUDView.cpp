/*
 * Ties a view to the life of one game object. SubscribeToObject registers the view for each code
 * in the table, and NotifyObjectChanged answers those codes by asking the owning HUD to close the
 * view. Unsubscribe walks the same table, so what was added and what is removed stay matched. A
 * missing session or object turns both into no-ops.
 */
#include "knclient/hud/views/HUDView.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kViewCodes[] = {HUDView::kCodeDeconstructChanged, HUDView::kCodeDestroyed,
                                   HUDView::kCodeAboutToDelete};

}  // namespace FILE_LOCAL
}  // namespace

HUDView::HUDView(const ClientContext& context, int32_t mode, GameObject* object)
    : mContext(context), mMode(mode), mObject(object) {}

HUDView::~HUDView() {
    Unsubscribe();
}

GameObjectManager* HUDView::SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

HUD* HUDView::GetOwningHUD() {
    return GameHudOf(GetHUD());
}

bool HUDView::SubscribeToObject(const UIPoint* position) {
    (void)position;
    GameObjectManager* objects = SessionObjects();
    if (objects != nullptr && mObject != nullptr) {
        for (uint32_t code : FILE_LOCAL::kViewCodes) {
            objects->AddObjectObserver(this, mObject, code);
        }
    }
    SetFlag(kNeedsMouse, true);
    return true;
}

void HUDView::Unsubscribe() {
    GameObjectManager* objects = SessionObjects();
    // The manager is looked up again on each call, so once the session has gone there is nothing
    // left to remove.
    if (objects == nullptr || mObject == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kViewCodes) {
        objects->RemoveObjectObserver(this, mObject, code);
    }
}

void HUDView::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || mObject == nullptr || message->mSubject != mObject) {
        return;
    }
    const uint32_t code = message->mCode;
    if (code != kCodeDeconstructChanged && code != kCodeDestroyed && code != kCodeAboutToDelete) {
        return;
    }
    // A trade view is destroyed by its close, and its destructor already
    // dropped the subscriptions: nothing of it may be touched afterwards.
    HUD* hud = GetOwningHUD();
    const bool destroyed = hud != nullptr && hud->CloseView(this);
    if (!destroyed) {
        // Must come before mObject is cleared, because Unsubscribe does nothing without an object.
        // The null then makes later notices and the destructor's own Unsubscribe return early.
        Unsubscribe();
        mObject = nullptr;
    }
}
