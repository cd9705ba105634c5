/*
 * Turns a barrier model name into fixed physics models and, for the force-field model, mirrors an
 * owner's state as an effect, a mesh and sounds. SetUpBarrier stores the name that the force-field
 * code later tests, and SetOwner subscribes to the owner's notices. Notify passes those notices on
 * to UpdateForceField, which compares what the owner now wants with the on bit, the effect handle
 * and the mesh list, and changes what differs. A newly made mesh resets the draw count, which lets
 * Render draw it once. Teardown runs through SetOwner(nullptr) and DestroyPhysics.
 */
#include "knclient/objects/buildings/ClientBarrier.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <string>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {

struct KindRow {
    bool equals;  // else: contains
    const char* text;
    int32_t kind;
};

// The more specific names come before the names they contain.
constexpr KindRow kKinds[] = {
    {false, "vehicle", 2},
    {false, "animated", 7},
    {false, "virtual_training", 3},
    {false, "orbital_building", 4},
    {false, "pad_landing", 8},
    {false, "cavern", 10},
    {false, "warpgate_alt", 6},
    {false, "warpgate", 5},
    {false, "force_dome_generator_top", 13},
    {false, "force_dome_generator", 12},
    {false, "force_dome", 11},
    {false, "bfm_door", 14},
    {true, "monolith_barrier", 15},
    {false, "avatar_barrier", 1},
    {false, "spitfire_turret", 16},
    {false, "sled", 17},
    {false, "cloaking_shield", 18},
    {true, ClientBarrier::kForceFieldModel, 9},
};

// SetOwner walks this one table both to subscribe and to unsubscribe, so the two stay matched. A
// new case in Notify is not heard until its code is listed here.
constexpr uint32_t kOwnerCodes[] = {GameObject_EmpireChanged, Building_Flag6Changed,
                                    GameObject_Deleting};

}  // namespace

ClientBarrier::ClientBarrier(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {}

ClientBarrier::~ClientBarrier() {
    // Unsubscribes first, so that the owner keeps no observer entry for a destroyed barrier.
    SetOwner(nullptr);
    if (!mForceFieldEffect.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->TerminateEffect(mForceFieldEffect);
        }
        mForceFieldEffect = engine3d::E3DHandle();
    }
    // The base destructor reaches only its own physics release.
    DestroyPhysics();
}

int32_t ClientBarrier::KindOfModelName(const char* name, int32_t unchanged) {
    if (name == nullptr) {
        return unchanged;
    }
    // The first matching row wins. "force_dome_generator_top" gives 13, although rows 12 and 11
    // would match it too, and "Monolith_Barrier" gives 15 because that row compares whole names
    // without regard to case.
    for (const KindRow& row : kKinds) {
        const bool match =
            row.equals ? strcasecmp(name, row.text) == 0 : std::strstr(name, row.text) != nullptr;
        if (match) {
            return row.kind;
        }
    }
    return unchanged;
}

void ClientBarrier::SetUpBarrier(StringRef modelName, float size, BarrierTriangleSource* dome) {
    mModelName = modelName;
    // The present kind goes in as the fallback, so a name that matches no row leaves the kind as
    // it was, which is 1 on a new barrier.
    mBarrierKind = KindOfModelName(modelName.c_str(), mBarrierKind);
    if (PhysicsFactory* physics = Physics()) {
        (void)physics->CreateFixedPhysics(modelName, mGameObject->GetPosition(),
                                          mGameObject->GetOrientation().data(), mStaticModels,
                                          mBarrierKind, size, dome);
    }
    // Ray traces stay off until UpdateForceField raises the field and turns them on for the sphere
    // pack.
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mSpherePack.IsNull()) {
        (void)engine->SetSpherePackRaytrace(mSpherePack, false);
    }
}

// Moves the physics models and nothing else: the shared object's position and mForceFieldPosition
// keep their values.
void ClientBarrier::MoveModels(const Vector3d& position, const int32_t angles[3], bool direct) {
    PhysicsFactory* physics = Physics();
    if (mStaticModels.empty() || physics == nullptr) {
        return;
    }
    physics->MoveFixedModels(mStaticModels, position, angles, StringRef::NullName(), direct);
}

void ClientBarrier::ResizeModel(float a, float b, float c, int32_t index) {
    PhysicsFactory* physics = Physics();
    // With two models, indices 0 and 1 pass, while 2 and -1 return without effect.
    if (index < 0 || static_cast<size_t>(index) >= mStaticModels.size() || physics == nullptr) {
        return;
    }
    (void)physics->ResizeFixedModel(mStaticModels[static_cast<size_t>(index)], a, b, c);
}

// Leaves the old owner before joining the new one, so passing the same owner again does not
// register twice. The field itself is not refreshed here; that waits for a notice or a direct call
// to UpdateForceField.
void ClientBarrier::SetOwner(GameObject* owner) {
    if (mOwner != nullptr) {
        for (uint32_t code : kOwnerCodes) {
            mOwner->RemoveObserver(this, code);
        }
    }
    mOwner = owner;
    if (mOwner != nullptr) {
        for (uint32_t code : kOwnerCodes) {
            (void)mOwner->AddObserver(this, code);
        }
    }
}

void ClientBarrier::Notify(GameObjectMessage* message) {
    if (message == nullptr || mOwner == nullptr || message->mSubject != mOwner) {
        return;
    }
    switch (message->mCode) {
        case GameObject_EmpireChanged:
            // The barrier takes over the owner's empire whatever its model name; the update that
            // follows goes on only for the force-field model.
            mGameObject->SetEmpire(mOwner->GetEmpire());
            UpdateForceField();
            break;
        case Building_Flag6Changed:
            UpdateForceField();
            break;
        case GameObject_Deleting:
            // Drops the pointer while the owner can still be reached, so the destructor does not
            // later unsubscribe from an object that is gone.
            SetOwner(nullptr);
            break;
        default:
            break;
    }
}

bool ClientBarrier::IsForceFieldModel() const {
    return !mModelName.IsNull() && strcasecmp(mModelName.c_str(), kForceFieldModel) == 0;
}

void ClientBarrier::QueueForceFieldSound(const char* key) {
    const SoundEntry& entry = GetSoundEntry(InternName(key));
    DeferredCommandQueue* queue = Queue();
    // A key without a named sound entry is silent, and so is a missing queue.
    if (entry.name.IsNull() || entry.name.IsEmpty() || queue == nullptr) {
        return;
    }
    (void)queue->QueueSound(SoundRequest(entry.name, 1, mGameObject->GetPosition(), entry.second,
                                         entry.first, kForceFieldSoundFlags));
}

void ClientBarrier::UpdateForceField() {
    if (!IsForceFieldModel()) {
        return;
    }
    // Empire 3 doubles as the value for "no owner"; either way no field is wanted and no empire
    // code is added to the effect name.
    const int32_t empire = mOwner != nullptr ? mOwner->GetEmpire() : 3;
    std::string effect = "defender_ff_";
    if (empire != 3) {
        effect += EmpireCode(empire);
    }
    const auto* building = As<const Building>(mOwner);
    // Needs an empire other than 3, an owner that is a Building, and the owner's bit. Flags of
    // 0x41 pass, since 0x41 & 0x40 is 0x40; flags of 0x01 do not.
    const bool wanted = empire != 3 && building != nullptr &&
                        (building->GetBuildingFlags() & kOwnerForceFieldBit) != 0;
    engine3d::Engine3d* engine = Engine();
    // The running effect ends on each pass, even when the field stays up, because its name carries
    // the empire code and a change of empire needs another effect.
    if (!mForceFieldEffect.IsNull()) {
        if (engine != nullptr) {
            (void)engine->TerminateEffect(mForceFieldEffect);
        }
        mForceFieldEffect = engine3d::E3DHandle();
    }
    if (!wanted) {
        // The on bit limits the sound to the moment of change; repeated notices with the field
        // already down stay quiet.
        if ((mStateBits & kForceFieldOn) != 0) {
            mStateBits &= ~kForceFieldOn;
            QueueForceFieldSound("deactivate");
        }
        // The sphere pack is given a null sequence after the meshes go, so it does not keep the
        // handle of a destroyed one.
        if (!mMeshSequences.empty()) {
            DestroyMeshes();
            if (engine != nullptr && !mSpherePack.IsNull()) {
                (void)engine->SetSpherePackRaytrace(mSpherePack, false);
                (void)engine->SetSpherePackMeshSequence(mSpherePack, engine3d::E3DHandle());
            }
        }
        return;
    }
    if ((mStateBits & kForceFieldOn) == 0) {
        mStateBits |= kForceFieldOn;
        QueueForceFieldSound("activate");
    }
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    if (engine != nullptr) {
        mForceFieldEffect = engine->CreateEffect(InternName(effect.c_str()), &mForceFieldPosition,
                                                 angles.data(), engine3d::E3DHandle(), 0, 2);
    }
    // Existing meshes mean the field was already up, so replacing the effect was enough.
    if (!mMeshSequences.empty()) {
        return;
    }
    (void)InitializeMeshSequence();
    // Zero lets Render draw the new mesh; without the reset, a field raised a second time would
    // not be drawn.
    mDrawCount = 0;
    const engine3d::E3DHandle first = GetMeshSequence(0);
    if (engine == nullptr || first.IsNull()) {
        return;
    }
    (void)engine->SetPosRot(first, 0, mForceFieldPosition, angles.data());
    if (!mSpherePack.IsNull()) {
        (void)engine->SetSpherePackPos(mSpherePack, mForceFieldPosition);
        (void)engine->SetSpherePackRaytrace(mSpherePack, true);
        (void)engine->SetSpherePackMeshSequence(mSpherePack, first);
    }
    (void)engine->SetSwapPackage(first, InternName("gen"), StringRef());
    (void)engine->SetAlpha(first, 0, 0, 0, false);
}

void ClientBarrier::GetCenter(Vector3d& position) const {
    position = mGameObject->GetPosition();
}

void ClientBarrier::Render(const ClientRenderContext& context) {
    // The force-field mesh stands still: one draw places it in the world.
    if (!GetMeshSequence(0).IsNull() && mDrawCount == 0) {
        ClientMapObject::Render(context);
        // Goes from 0 to 1 and then blocks further draws until UpdateForceField makes a new mesh.
        ++mDrawCount;
    }
}

void ClientBarrier::DestroyPhysics() {
    PhysicsFactory* physics = Physics();
    if (physics != nullptr) {
        for (StaticModelRecord* model : mStaticModels) {
            physics->DestroyFixedModel(model, false);
        }
    }
    // Emptied so that a later move, resize or second release cannot reach
    // released models.
    mStaticModels.clear();
}

// The base's ambient sound is heard while the on bit is set; otherwise the name is empty.
StringRef ClientBarrier::GetAmbientSound() const {
    return (mStateBits & kForceFieldOn) != 0 ? ClientMapObject::GetAmbientSound()
                                             : StringRef::EmptyName();
}

bool ClientBarrier::HasMeshNames() const {
    if (!IsForceFieldModel()) {
        return false;
    }
    // Fills the list on first use and adds the name once. GetMeshNames returns the list as it
    // stands, so it is empty until this has been called.
    if (mMeshNames.empty()) {
        mMeshNames.push_back(InternName(kForceFieldMesh));
    }
    return true;
}
