/*
 * Mirrors the module held by a shared receptacle onto two keys of a map mesh state, and gives
 * avatars new modules of the same type. Notify drives the display: activation registers this
 * object as the receptacle's callback, and an empire, carrier or module change first moves the
 * watch to the module now held and then refreshes both keys. The watched module is a raw pointer,
 * so its two observer registrations have to be removed before it goes away. Both key updates do
 * nothing while the mesh state or the engine is missing.
 */
#include "knclient/objects/buildings/ClientZureReceptacle.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/ZoneDataManager.h"

namespace {
namespace FILE_LOCAL {
constexpr int32_t kKeyFlags = 9;
constexpr float kNodeFadeSeconds = 0.2f;
constexpr int32_t kEmptyModule = 1;
// The type of the modules a receptacle hands out.
constexpr const char* kModuleType = "zure_module";
}  // namespace FILE_LOCAL
}  // namespace

ClientZureReceptacle::~ClientZureReceptacle() {
    WatchModule(nullptr);
    // The callback is cleared only while it still points here, so a receptacle that has since been
    // given another one keeps it.
    if (ZureReceptacle* receptacle = Receptacle();
        receptacle != nullptr && receptacle->GetReceptacleCallback() == this) {
        receptacle->SetReceptacleCallback(nullptr);
    }
}

int32_t ClientZureReceptacle::CheckUse(GameObject* avatar) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    GameObjectManager* manager = mGameObject->GetManager();
    // Without an avatar, zone data or a manager there is nothing to count against, and the answer
    // is "allowed" rather than a refusal.
    if (avatar == nullptr || zones == nullptr || manager == nullptr) {
        return ZoneDataManager::kModuleAllowed;
    }
    return zones->CheckModuleLimits(avatar->GetEmpire(),
                                    static_cast<uint32_t>(manager->GetCurrentZoneNumber()));
}

void ClientZureReceptacle::Use(GameObject* avatar) {
    ZureReceptacle* receptacle = Receptacle();
    const ZureModule* held = receptacle != nullptr ? receptacle->GetModule() : nullptr;
    GameObjectManager* manager = mGameObject->GetManager();
    auto* carrier = As<Avatar>(avatar);
    // These checks come before the creation, so leaving here needs no clean-up.
    if (held == nullptr || manager == nullptr || carrier == nullptr) {
        return;
    }
    GameObject* object = manager->CreateGameObject(InternName(FILE_LOCAL::kModuleType), 0, 0);
    auto* module = As<ZureModule>(object);
    // The cast gives null both when nothing was created and when the object is of another kind;
    // only the second case leaves an object to destroy.
    if (module == nullptr) {
        klog::Warning("ClientZureReceptacle", "Use", "No %s to hand out from receptacle %u",
                      FILE_LOCAL::kModuleType, static_cast<unsigned>(mGameObject->GetGuid()));
        if (object != nullptr) {
            manager->DestroyGameObject(object, true);
        }
        return;
    }
    // The held module is only read for its type and stays where it is; the avatar gets the new
    // object.
    module->SetModuleType(held->GetModuleType());
    // The slot takes one carried object: a ball already there goes.
    if (GameObject* ball = carrier->GetCarriedBall()) {
        manager->DestroyGameObject(ball, true);
    }
    carrier->PickUpBall(module);
}

// Moves both registrations from the old module to the new one; null just stops watching. The early
// return for an unchanged module keeps repeated notices from registering a second time.
void ClientZureReceptacle::WatchModule(GameObject* module) {
    if (module == mWatchedModule) {
        return;
    }
    if (mWatchedModule != nullptr) {
        mWatchedModule->RemoveObserver(this, GameObject_ModuleCarrierChanged);
        mWatchedModule->RemoveObserver(this, GameObject_Deleting);
    }
    mWatchedModule = module;
    if (mWatchedModule != nullptr) {
        (void)mWatchedModule->AddObserver(this, GameObject_ModuleCarrierChanged);
        (void)mWatchedModule->AddObserver(this, GameObject_Deleting);
    }
}

ZureReceptacle* ClientZureReceptacle::Receptacle() const {
    // The type test guards the static cast, so callers get null for an object of another kind and
    // have to check for it.
    return mGameObject->IsKindOf(ZureReceptacle::kTypeId)
               ? static_cast<ZureReceptacle*>(mGameObject)
               : nullptr;
}

std::string ClientZureReceptacle::HeldKind() const {
    ZureReceptacle* receptacle = Receptacle();
    ZureModule* module = receptacle != nullptr ? receptacle->GetModule() : nullptr;
    // A non-null module implies a non-null receptacle, so the empire can be read after the first
    // test. An empty module (type 1) counts as holding nothing.
    if (module == nullptr || receptacle->GetEmpire() == GameObject::kNeutralEmpire ||
        module->GetModuleType() == FILE_LOCAL::kEmptyModule) {
        return {};
    }
    return ZureModuleTypeName(static_cast<uint32_t>(module->GetModuleType()));
}

std::string ClientZureReceptacle::StateKey() const {
    const std::string kind = mGameObject->IsDestroyed() ? std::string() : HeldKind();
    return kind.empty() ? "none" : kind;
}

std::string ClientZureReceptacle::ModuleNodeKey() const {
    const std::string kind = HeldKind();
    return kind.empty() ? kind : "module_node_active_" + kind;
}

void ClientZureReceptacle::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    // Two subjects matter: the watched module and this object's own game object. The null test
    // keeps a message without a subject from matching an empty watch.
    if (message->mSubject == mWatchedModule && mWatchedModule != nullptr) {
        if (message->mCode == GameObject_Deleting) {
            // Unregister now, while the pointer can still be used; kept any longer, it would
            // dangle.
            WatchModule(nullptr);
            return;
        }
    } else if (message->mSubject != mGameObject) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ActiveChanged:
            if (ZureReceptacle* receptacle = Receptacle();
                receptacle != nullptr && mGameObject->TestFlag(GameObject::kFlagActive)) {
                receptacle->SetReceptacleCallback(this);
            }
            break;
        case GameObject_EmpireChanged:
        case GameObject_ModuleCarrierChanged:
        case ZureReceptacle_ModuleChanged:
            // The slot may now hold another module or none, so the watch follows before the keys
            // are refreshed. If only the type of the same module changed, the watch stays as it
            // is.
            if (ZureReceptacle* receptacle = Receptacle()) {
                WatchModule(receptacle->GetModule());
            }
            UpdateStateKey();
            UpdateModuleNodeKey();
            break;
        default:
            break;
    }
}

StringRef ClientZureReceptacle::GetAmbientSound() const {
    ZureReceptacle* receptacle = Receptacle();
    ZureModule* module = receptacle != nullptr ? receptacle->GetModule() : nullptr;
    const ClientGameObject* client = Of(module);
    return client != nullptr ? client->GetAmbientSound() : StringRef::EmptyName();
}

// No record of the last state key is kept, so the toggle is issued at each refresh, even for an
// unchanged key.
void ClientZureReceptacle::UpdateStateKey() {
    engine3d::Engine3d* engine = Engine();
    if (MeshState().IsNull() || engine == nullptr) {
        return;
    }
    (void)engine->ToggleMeshStateKey(MeshState(), InternName(StateKey().c_str()),
                                     FILE_LOCAL::kKeyFlags, StringRef::NullName());
}

void ClientZureReceptacle::UpdateModuleNodeKey() {
    engine3d::Engine3d* engine = Engine();
    // Leaving before mModuleNodeKey is touched keeps it equal to the key last faded in, so a later
    // call with a mesh state still sees the difference.
    if (MeshState().IsNull() || engine == nullptr) {
        return;
    }
    std::string key = ModuleNodeKey();
    if (key == mModuleNodeKey) {
        return;
    }
    // The old key fades out before its name is overwritten below. A change of kind fades one key
    // out and the other in over the same 0.2 seconds; losing the module only fades out.
    if (!mModuleNodeKey.empty()) {
        (void)engine->FadeOutKey(MeshState(), InternName(mModuleNodeKey.c_str()),
                                 FILE_LOCAL::kNodeFadeSeconds, FILE_LOCAL::kKeyFlags);
    }
    mModuleNodeKey = std::move(key);
    if (!mModuleNodeKey.empty()) {
        (void)engine->FadeInKey(MeshState(), InternName(mModuleNodeKey.c_str()),
                                FILE_LOCAL::kNodeFadeSeconds, FILE_LOCAL::kKeyFlags);
    }
}
