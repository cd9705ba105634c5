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
    if (mFirstPersonPart.mOwnedFirstPerson != nullptr) {
        mFirstPersonPart.mOwnedFirstPerson->SetClientObjects(clientObjects);
    }
}

void KorvaneGameFirstPerson::SetFirstPersonModels(std::unique_ptr<FirstPersonModels> models) {
    // The view goes first: it plays on the models it was made with.
    DropOwnedFirstPerson();
    mFirstPersonModels = std::move(models);
    CreateFirstPerson();
}

void KorvaneGameFirstPerson::DropOwnedFirstPerson() {
    if (mGame.mFirstPerson == mOwnedFirstPerson.get()) {
        mGame.mFirstPerson = nullptr;
    }
    mOwnedFirstPerson.reset();
}

void KorvaneGameFirstPerson::CreateFirstPerson() {
    // The old view stops watching while its objects still exist.
    DropOwnedFirstPerson();
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    if (mFirstPersonModels == nullptr) {
        mFirstPersonModels = std::make_unique<FILE_LOCAL::NoModels>();
    }
    mOwnedFirstPerson =
        std::make_unique<KorvaneFirstPerson>(*mFirstPersonModels, mGame.mTimedEvents.get());
    mOwnedFirstPerson->Initialize(mGame.mObjectManager, mGame.mClientObjects);
    if (mGame.mFirstPerson == nullptr) {
        mGame.mFirstPerson = mOwnedFirstPerson.get();
    }
    // A player chosen before the view existed is taken at once.
    if (GameObject* avatar = mGame.GetPlayerAvatar()) {
        GameObjectMessage chosen(Game_PlayerAvatarChanged, avatar);
        mOwnedFirstPerson->NotifyObjectChanged(&chosen);
    }
}

void KorvaneGameFirstPerson::DrawFirstPerson(const Vector3d& eye, float dt) {
    if (mGame.mFirstPerson == nullptr) {
        return;
    }
    Vector3d camera = eye;
    std::array<int32_t, 3> angles{};
    const bool posed = mGame.mClientObjects != nullptr &&
                       mGame.mClientObjects->Scene().GetCameraPose(camera, angles);
    // Over the overhead map the arms only go on moving, as from outside.
    const bool mapShown = mGame.mHud != nullptr && mGame.mHud->map->IsOverheadMapOpen();
    // Seated in a vehicle the player looks through the vehicle: no arms.
    const GameObject* player = mGame.GetPlayerObject();
    const GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    const bool inVehicle = seat != nullptr && seat->IsKindOf(ObjectClassId::Vehicle);
    if (posed && player != nullptr && !inVehicle &&
        !mGame.mClientObjects->Scene().IsViewExternal() && !mapShown) {
        mGame.mFirstPerson->Render(camera, eye, angles, dt);
    } else {
        mGame.mFirstPerson->Hide(dt);
    }
}

KorvaneGameFirstPerson::~KorvaneGameFirstPerson() = default;

KorvaneGameFirstPerson::KorvaneGameFirstPerson(KorvaneGame& game) : mGame(game) {}
