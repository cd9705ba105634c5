#include "knclient/game/objects/ClientObjectViewSubject.h"

#include <algorithm>

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

ClientObjectViewSubject::ClientObjectViewSubject(ClientGameObject& object) : mObject(&object) {}

ClientObjectViewSubject::~ClientObjectViewSubject() {
    // A view still showing the subject lets go of it first, as when its
    // object goes: it never draws through a subject that was replaced.
    const std::vector<Watcher*> watchers = mWatchers;
    for (Watcher* watcher : watchers) {
        watcher->OnSubjectMessage(*this, GameObject_Deleting);
    }
    if (mObserving && mObject != nullptr) {
        mObject->GetGameObject()->RemoveObserver(this, GameObject_Deleting);
    }
}

float ClientObjectViewSubject::GetRadius() const {
    return mObject != nullptr ? mObject->GetGameObject()->GetRadius() : 0.0f;
}

void ClientObjectViewSubject::GetViewCenter(float out[3]) const {
    const ClientGameObjectProperties* record =
        mObject != nullptr ? mObject->GetProperties() : nullptr;
    for (int k = 0; k < 3; ++k) {
        out[k] = record != nullptr ? record->targetPositionOffset[k] : 0.0f;
    }
}

void ClientObjectViewSubject::GetPosition(float out[3]) const {
    const Vector3d at = mObject != nullptr ? mObject->GetGameObject()->GetPosition() : Vector3d();
    out[0] = at.x, out[1] = at.y, out[2] = at.z;
}

void ClientObjectViewSubject::SetPosition(const float position[3]) {
    if (mObject != nullptr) {
        mObject->SetPosition(Vector3d(position[0], position[1], position[2]));
    }
}

void ClientObjectViewSubject::GetOrientation(int32_t out[3]) const {
    std::array<int32_t, 3> angles{};
    if (mObject != nullptr) {
        angles = mObject->GetGameObject()->GetOrientation();
    }
    std::copy(angles.begin(), angles.end(), out);
}

void ClientObjectViewSubject::SetOrientation(const int32_t orientation[3]) {
    if (mObject != nullptr) {
        mObject->SetOrientation(
            std::array<int32_t, 3>{orientation[0], orientation[1], orientation[2]});
    }
}

void ClientObjectViewSubject::SetMeshesVisible(bool on) {
    if (mObject != nullptr) {
        mObject->SetDrawMeshes(on);
    }
}

void ClientObjectViewSubject::SyncMeshToGameObject() {
    if (mObject != nullptr) {
        // Any step at all lets the draw advance the animations by the time
        // since the object was last drawn.
        ClientRenderContext context;
        context.dt = 0.001f;
        // The view draws the object as it is: its alpha is the world's
        // business (an alpha change starts engine state that outlives the
        // view's draw).
        mObject->SetFlag(ClientObjectFlags::kAlphaDirty, false);
        mObject->Render(context);
    }
}

void ClientObjectViewSubject::Subscribe(Watcher& watcher) {
    if (std::find(mWatchers.begin(), mWatchers.end(), &watcher) == mWatchers.end()) {
        mWatchers.push_back(&watcher);
    }
    if (!mObserving && mObject != nullptr) {
        mObserving = mObject->GetGameObject()->AddObserver(this, GameObject_Deleting);
    }
}

void ClientObjectViewSubject::Unsubscribe(Watcher& watcher) {
    std::erase(mWatchers, &watcher);
}

void ClientObjectViewSubject::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || message->mCode != GameObject_Deleting) {
        return;
    }
    // The watchers drop the subject; the object is gone from here on.
    const std::vector<Watcher*> watchers = mWatchers;
    for (Watcher* watcher : watchers) {
        watcher->OnSubjectMessage(*this, GameObject_Deleting);
    }
    // Told once: the subject shows nothing any more.
    mWatchers.clear();
    mObserving = false;
    mObject = nullptr;
}
