/*
 * Keeps an item's zoom state and answers pose, timing and sound queries from its type record. That
 * record may be null, and the queries then fall back to zero or the small sounds, the zoom target
 * to 1.0. Zooming takes two steps: NextZoomLevel picks an index, then UpdateZoom brings the factor
 * to that index's level. Initialize registers the clock observer, and parent changes switch it
 * from then on.
 */
#include "knclient/objects/items/ClientInventoryObject.h"

#include <cmath>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientInventoryObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {

// Applied per UpdateZoom call, not per second: a smooth zoom from 1.0 to 4.0 takes 12 calls,
// whatever the time between them.
constexpr float kZoomStep = 0.25f;
constexpr float kZoomSnap = 0.01f;

}  // namespace

// A record of another type makes the cast give null, so the methods below test the pointer before
// reading it.
ClientInventoryObject::ClientInventoryObject(GameObject* object,
                                             ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mInventoryProperties(dynamic_cast<ClientInventoryObjectProperties*>(properties)) {}

ClientInventoryObject::~ClientInventoryObject() = default;

bool ClientInventoryObject::Initialize() {
    if (!ClientGameObject::Initialize()) {
        return false;
    }
    RegisterClockObserver();
    return true;
}

void ClientInventoryObject::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject ||
        message->mCode != GameObject_ParentChanged) {
        return;
    }
    // The cast relies on the code test above, which ties the message to this layout.
    const auto* change = static_cast<GameObjectParentChangedMessage*>(message);
    if (change->mNewParent != nullptr) {
        UnregisterClockObserver();
    } else {
        RegisterClockObserver();
    }
}

void ClientInventoryObject::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mInventoryProperties =
            manager->GetClientInventoryObjectProperties(mGameObject->GetClassName());
    }
}

uint32_t ClientInventoryObject::GetBasePose() const {
    return mInventoryProperties != nullptr ? mInventoryProperties->basePose : 0;
}

void ClientInventoryObject::ResetZoom() {
    mZoomIndex = 0;
    // The factor jumps to 1.0 even with smooth zoom on, without asking for level 0's value.
    mZoomFactor = 1.0f;
}

void ClientInventoryObject::NextZoomLevel() {
    const uint32_t count =
        mInventoryProperties != nullptr ? mInventoryProperties->GetZoomLevelCount() : 0;
    // A type without zoom levels stays at index 0.
    mZoomIndex = count == 0 ? 0 : (mZoomIndex + 1) % count;
}

void ClientInventoryObject::UpdateZoom() {
    const float target =
        mInventoryProperties != nullptr ? mInventoryProperties->GetZoomLevel(mZoomIndex) : 1.0f;
    if ((mStateBits & kSmoothZoom) == 0) {
        mZoomFactor = target;
        return;
    }
    // The sign of d gives the direction, and a step is cut off at the target so the factor cannot
    // swing around it: from 1.9 towards 2.0 a step gives 2.15, which becomes 2.0.
    const float d = mZoomFactor - target;
    if (std::fabs(d) <= kZoomSnap) {
        mZoomFactor = target;
    } else if (d > 0.0f) {
        mZoomFactor -= kZoomStep;
        if (mZoomFactor <= target) {
            mZoomFactor = target;
        }
    } else {
        mZoomFactor += kZoomStep;
        if (mZoomFactor > target) {
            mZoomFactor = target;
        }
    }
}

StringRef ClientInventoryObject::GetDropSoundName(int32_t surface) const {
    static const StringRef kNames[9] = {
        InternName("equipment_drop_small_grass.wav"),
        InternName("equipment_drop_small_metal.wav"),
        InternName("equipment_drop_small_concrete.wav"),
        InternName("equipment_drop_medium_grass.wav"),
        InternName("equipment_drop_medium_metal.wav"),
        InternName("equipment_drop_medium_concrete.wav"),
        InternName("equipment_drop_large_grass.wav"),
        InternName("equipment_drop_large_metal.wav"),
        InternName("equipment_drop_large_concrete.wav"),
    };
    const uint32_t size = mInventoryProperties != nullptr ? mInventoryProperties->sizeClass : 0;
    // A size or surface outside the table has no sound rather than another row's.
    if (size > 2 || surface < 0 || surface > 2) {
        return StringRef::NullName();
    }
    // Three surfaces per size: size 1 on metal (1) gives 1 * 3 + 1 = 4, the medium metal name.
    return kNames[size * 3 + static_cast<uint32_t>(surface)];
}

float ClientInventoryObject::GetEquipTime() const {
    return mInventoryProperties != nullptr ? mInventoryProperties->equipTime : 0.0f;
}

float ClientInventoryObject::GetHolsterTime() const {
    return mInventoryProperties != nullptr ? mInventoryProperties->holsterTime : 0.0f;
}

StringRef ClientInventoryObject::GetPickupSoundName() const {
    const uint32_t size = mInventoryProperties != nullptr ? mInventoryProperties->sizeClass : 0;
    // Sizes 1 and 2 share the medium name; unlike the drop names, there is no large one.
    return InternName(size > 0 ? "object_pickup_medium.wav" : "object_pickup_small.wav");
}

void ClientInventoryObject::SetSmoothZoom(bool on) {
    mStateBits = on ? static_cast<uint8_t>(mStateBits | kSmoothZoom)
                    : static_cast<uint8_t>(mStateBits & ~kSmoothZoom);
}
