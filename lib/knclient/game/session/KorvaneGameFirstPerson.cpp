// The session's first-person view: made with the object manager, fed the
// player's avatar through code 0, drawn by the draw step.
#include <memory>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Until the program hands over the engine's models: no model, nothing plays.
class NoModels : public FirstPersonModels {
public:
    bool HasModel(Model) override { return false; }
    bool HasAnimation(Model, StringRef) override { return false; }
    float GetAnimationLength(Model, StringRef) override { return 0.0f; }
    bool PlayAnimation(Model, StringRef, float, bool) override { return false; }
    void StopAnimations(Model) override {}
    void SetAlpha(Model, uint8_t) override {}
    void SetFirstPassState(Model, int32_t) override {}
    void SetTextureFactor(Model, uint32_t) override {}
    void SetSecondPassMaterial(Model, StringRef) override {}
    bool BuildModels(Weapon*, bool) override { return false; }
};

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGame::SetClientObjects(ClientObjectHost* clientObjects) {
    mClientObjects = clientObjects;
    if (mOwnedFirstPerson != nullptr) {
        mOwnedFirstPerson->SetClientObjects(clientObjects);
    }
}

void KorvaneGame::SetFirstPersonModels(std::unique_ptr<FirstPersonModels> models) {
    // The view goes first: it plays on the models it was made with.
    DropOwnedFirstPerson();
    mFirstPersonModels = std::move(models);
    CreateFirstPerson();
}

void KorvaneGame::DropOwnedFirstPerson() {
    if (mFirstPerson == mOwnedFirstPerson.get()) {
        mFirstPerson = nullptr;
    }
    mOwnedFirstPerson.reset();
}

void KorvaneGame::CreateFirstPerson() {
    // The old view stops watching while its objects still exist.
    DropOwnedFirstPerson();
    if (mObjectManager == nullptr) {
        return;
    }
    if (mFirstPersonModels == nullptr) {
        mFirstPersonModels = std::make_unique<FILE_LOCAL::NoModels>();
    }
    mOwnedFirstPerson =
        std::make_unique<KorvaneFirstPerson>(*mFirstPersonModels, mTimedEvents.get());
    mOwnedFirstPerson->Initialize(mObjectManager, mClientObjects);
    if (mFirstPerson == nullptr) {
        mFirstPerson = mOwnedFirstPerson.get();
    }
    // A player chosen before the view existed is taken at once.
    if (GameObject* avatar = GetPlayerAvatar()) {
        GameObjectMessage chosen(Game_PlayerAvatarChanged, avatar);
        mOwnedFirstPerson->NotifyObjectChanged(&chosen);
    }
}

void KorvaneGame::DrawFirstPerson(const Vector3d& eye, float dt) {
    if (mFirstPerson == nullptr) {
        return;
    }
    Vector3d camera = eye;
    std::array<int32_t, 3> angles{};
    const bool posed =
        mClientObjects != nullptr && mClientObjects->Scene().GetCameraPose(camera, angles);
    // Over the overhead map the arms only go on moving, as from outside.
    const bool mapShown = mHud != nullptr && mHud->map->IsOverheadMapOpen();
    // Seated in a vehicle the player looks through the vehicle: no arms.
    const GameObject* player = GetPlayerObject();
    const GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    const bool inVehicle = seat != nullptr && seat->IsKindOf(ObjectClassId::Vehicle);
    if (posed && player != nullptr && !inVehicle && !mClientObjects->Scene().IsViewExternal() &&
        !mapShown) {
        mFirstPerson->Render(camera, eye, angles, dt);
    } else {
        mFirstPerson->Hide(dt);
    }
}
