/*
 * Unpacks each tactics message into one replicated list, then posts a change notice through the
 * object manager.
 */
#include "knclient/squads/TacticsLayer.h"

#include "knclient/messages/ReplicationStreamMessage.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

TacticsLayer::TacticsLayer(GameObjectManager& objects) : mObjects(objects) {}

void TacticsLayer::SetObserver(AutoReplication::ContainerObserver* observer) {
    mVector.SetObserver(observer);
}

void TacticsLayer::HandleTacticsMessage(const TacticsMessage&, BitStream& stream) {
    AutoReplication::UnpackVector(stream, mVector);
    // Built only after unpacking, so an observer that reads the list during the notice finds the
    // new cells.
    GameObjectMessage notice(kTacticsChangedCode, nullptr);
    mObjects.NotifyObjectObservers(&notice);
    mObjects.NotifyCodeObservers(&notice);
}

void TacticsLayer::Clear() {
    mVector.ClearAll();
}
