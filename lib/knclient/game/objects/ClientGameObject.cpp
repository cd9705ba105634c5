#include "knclient/game/objects/ClientGameObject.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeconstructEffect.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

float gCloakRevealRange = 0.0f;

// Bit 22 of the first debug word: projectiles may hurt objects offline.
constexpr uint32_t kDebugLocalDamage = 0x400000;

}  // namespace FILE_LOCAL
}  // namespace

// --- flags -------------------------------------------------------------------------

void ClientObjectFlags::Check(uint32_t bit) {
    if (bit >= kCount) {
        RaiseFatalErrorFormatted("ClientObjectFlags: bit %u out of range", bit);
    }
}

bool ClientObjectFlags::Test(uint32_t bit) const {
    Check(bit);
    return mBits.test(bit);
}

void ClientObjectFlags::Set(uint32_t bit, bool on) {
    Check(bit);
    mBits.set(bit, on);
}

// --- construction ----------------------------------------------------------------

ClientGameObject::ClientGameObject(GameObject* object, ClientGameObjectProperties* properties)
    : mGameObject(object), mProperties(properties) {
    mLastTouched = NowMilliseconds();
    mFlags.Set(Flag::kVisible);
    mFlags.Set(Flag::kAmbientEnabled);
    mFlags.Set(Flag::kDrawMeshes);
}

ClientGameObject::~ClientGameObject() {
    TimedEventManager* events = mGameObject != nullptr && mGameObject->GetManager() != nullptr
                                    ? mGameObject->GetManager()->GetTimedEventManager()
                                    : nullptr;
    if (events != nullptr && mDamageEvent != nullptr) {
        events->RemoveTimedEvent(mDamageEvent, this);
    }
    mDamageEvent = nullptr;
    mDamageTracker.reset();
    mDeconstructEffect.reset();
    if (mFlags.Test(Flag::kClockRegistered)) {
        if (ClientGameObjectManager* manager = GetClientManager()) {
            manager->RemoveClockObserver(this);
        }
        mFlags.Clear(Flag::kClockRegistered);
    }
    mParentBones.clear();
    mChildBones.clear();
    mBehavior.reset();
    DestroyPhysics();
    DestroyEffectPackages();
    DestroyMeshes();
    if (mJammedSound != nullptr) {
        mJammedSound->Stop();
    }
    if (mBurnSound != nullptr) {
        mBurnSound->Stop();
    }
    TerminateMarkers();
    // The timed-event base detaches what is still scheduled for this object.
}

bool ClientGameObject::Initialize() {
    const ClientGameObjectProperties* record = mProperties;
    if (record != nullptr && record->UsesFullSkeleton() && HasMeshNames()) {
        const std::vector<StringRef> names = GetMeshNames();
        engine3d::Engine3d* engine = Engine();
        if (engine != nullptr && !names.empty()) {
            engine->AddFullSkeletonMesh(names.front());
        }
    }
    mParentBones.clear();
    mChildBones.clear();
    if (mFlags.Test(Flag::kNoOwnMeshes)) {
        mMeshSequences.clear();
    } else {
        // A mesh that cannot be made is logged and left out; the object lives.
        (void)InitializeMeshSequence();
    }
    if (record != nullptr && record->UsesPhysics()) {
        CreatePhysics();
        ResetPhysicsToObject();
    }
    if (mGameObject->IsXpActive() &&
        !mGameObject->GetRecord().TestObjectFlag(GameObjectProperties::kXpActivateOnUse)) {
        ScheduleTimedEvent(kEventFirstTimeMarker, 250, 0, 0, 0);
    } else {
        mGameObject->AssignFlag(GameObject::kFlag26, true);
    }
    // The range marker belongs to deployables: the shared records carry no
    // marker record of their own, so the client flag stands for it.
    if (record != nullptr &&
        record->TestClientFlag(ClientGameObjectProperties::kIsADeployableObject)) {
        ScheduleTimedEvent(kEventRangeMarker, 500, 0, 0, 0);
    }
    return true;
}

// --- clock -------------------------------------------------------------------------

int32_t ClientGameObject::ClockCategoryOf(const GameObject& object) {
    namespace id_ = ObjectClassId;
    const uint32_t id = object.GetTypeId();
    switch (id) {
        case id_::GameObject:
        case id_::AmbientSoundSource:
        case id_::AncientWeaponRechargeTerminal:
        case id_::Ball:
        case id_::BFMTerminal:
        case id_::CaptureFlagSocket:
        case id_::ChainLashDamager:
        case id_::DispenserTerminal:
        case id_::EMPBlast:
        case id_::GenericTeleportation:
        case id_::LockerContainer:
        case id_::Monolith:
        case id_::MonolithUnit:
        case id_::OrbitalStrike:
        case id_::PainTerminal:
        case id_::RearmTerminal:
        case id_::RepairTerminal:
        case id_::ZureCradle:
        case id_::ZureModuleFactory:
            return 1;
        case id_::Projectile:
            return 2;
        case id_::Avatar:
            return 8;
        case id_::ArmorSiphon:
        case id_::Lazer:
        case id_::NTUSiphon:
        case id_::Weapon:
            return 9;
        case id_::FlightVehicle:
            return 11;
        case id_::HoverVehicle:
            return 12;
        case id_::Building:
            return 16;
        case id_::Warpgate:
            return 17;
        case id_::VehicleCreationPad:
            return 18;
        case id_::AnimatedBarrier:
            return 19;
        case id_::OrbitalShuttlePad:
            return 21;
        case id_::Applicator:
        case id_::Bank:
        case id_::BoomerTrigger:
        case id_::HandGrenade:
        case id_::HeavyWeapon:
        case id_::Medkit:
        case id_::NanoDispenser:
        case id_::RemoteElectronicsKit:
        case 63:
            return 22;
        case id_::Boomer:
        case id_::HEMine:
            return 23;
        case id_::FrameVehicle:
            return 26;
        case id_::Vehicle: {
            const int32_t kind = static_cast<const Vehicle&>(object).GetVehicleType();
            if (kind == 23) {
                return 13;
            }
            if (kind == 9) {
                return 14;
            }
            if (kind == 17 || kind == 37 || kind == 38) {
                return 15;
            }
            return 10;
        }
        default:
            return id > 86 ? 1 : 20;
    }
}

void ClientGameObject::RegisterClockObserver() {
    if (mFlags.Test(Flag::kClockRegistered)) {
        return;
    }
    if (ClientGameObjectManager* manager = GetClientManager()) {
        manager->AddClockObserver(this, ClockCategoryOf(*mGameObject));
        mFlags.Set(Flag::kClockRegistered);
    }
}

void ClientGameObject::UnregisterClockObserver() {
    if (!mFlags.Test(Flag::kClockRegistered)) {
        return;
    }
    if (IsAlwaysTicked() && !mGameObject->IsDestroyed() && !mGameObject->IsBeingDestroyed()) {
        return;
    }
    if (ClientGameObjectManager* manager = GetClientManager()) {
        manager->RemoveClockObserver(this);
    }
    mFlags.Clear(Flag::kClockRegistered);
}

void ClientGameObject::OnClock(GameClock* clock) {
    const float seconds = clock != nullptr ? clock->frameSeconds : 0.0f;
    (void)Update(seconds);
    if (mFlags.Test(Flag::kTickStates)) {
        if (!mGameObject->GetStates().Tick(seconds)) {
            mFlags.Clear(Flag::kTickStates);
        }
    }
}

bool ClientGameObject::Update(float dt) {
    if (mDeconstructEffect != nullptr && !mDeconstructEffect->Update(dt)) {
        if (mFlags.Test(Flag::kTakingApart)) {
            FinishTakeApart();
            mFlags.Set(Flag::kSkipDraw);
        } else {
            mGameObject->SetFlag21(false);
        }
    }
    mGameObject->AssignFlag(GameObject::kFlagCentroidValid, false);
    if (mBusyTime > 0.0f) {
        mBusyTime -= dt;
        if (mBusyTime <= 0.0f) {
            ClearBusyTime();
        }
    } else if (mGameObject->TestFlag(GameObject::kFlagBusy)) {
        ClearBusyTime();
    }
    if (mGameObject->IsAutoTargeting()) {
        mFlags.Set(Flag::kAutoTargetTouched);
        // Reading bone 0 keeps the skeleton current; the value is not used.
        if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mMeshSequences.empty()) {
            Vector3d unused;
            (void)engine->GetBonePos(mMeshSequences.front(), 0, unused);
        }
    }
    if (mBehavior != nullptr) {
        (void)mBehavior->Update(dt);
    }
    mStatusSoundTimer += dt;
    if (mStatusSoundTimer >= 0.1f) {
        ClientGameObjectManager* manager = GetClientManager();
        const SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
        UpdateStatusSounds(mStatusSoundTimer,
                           sound != nullptr ? sound->GetListenerPosition() : Vector3d());
    }
    if (mFlags.Test(Flag::kFlash)) {
        mFlashTime -= dt;
        if (mFlashTime <= 0.0f) {
            mFlags.Clear(Flag::kFlash);
        }
    }
    if (mProperties != nullptr && mProperties->UsesPhysics()) {
        ResetPhysicsToObject();
    }
    if (mCountdown >= 0.0f) {
        mCountdown -= dt;
        if (mCountdown < 0.0f) {
            mCountdown = -1.0f;
        }
    }
    UpdateOpacityFade(dt);
    if (mFlags.Test(Flag::kDrawn) && mFlags.Test(Flag::kAlphaDirty) &&
        !mFlags.Test(Flag::kBuildingUp)) {
        SetAlpha(mAlpha, 0, 2, 1, true);
        mFlags.Clear(Flag::kAlphaDirty);
    }
    mGameObject->SetConstructed(false);
    return true;
}

// --- simple virtuals ----------------------------------------------------------------

std::string ClientGameObject::GetDisplayName() const {
    StringRef name = mProperties != nullptr ? mProperties->displayName : StringRef::EmptyName();
    if (name == StringRef::EmptyName() || name.IsNull()) {
        name = mGameObject->GetClassName();
    }
    std::string key = "@" + std::string(name.c_str());
    if (mGameObject->IsDestroyed() || mGameObject->TestFlag(GameObject::kFlag16)) {
        key += "d";
    }
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr ? hud->chat->LocalizeGameText(key) : key;
}

std::string ClientGameObject::GetTypeDisplayName() const {
    std::string key = "@" + std::string(mGameObject->GetClassName().c_str());
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr ? hud->chat->LocalizeGameText(key) : key;
}

const Vector3d& ClientGameObject::GetPositionRef() const {
    return mGameObject->GetPosition();
}

bool ClientGameObject::GetViewPose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    if (ClientGameObject* container = GetContainerObject()) {
        container->GetChildEyePose(this, position, orientation);
        return false;
    }
    GetEyePose(position, orientation);
    return false;
}

void ClientGameObject::GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    position = mGameObject->GetPosition();
    position.z += 1.6f;
    orientation = mGameObject->GetOrientation();
}

void ClientGameObject::GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                                       std::array<int32_t, 3>& orientation) const {
    if (child == nullptr) {
        return;
    }
    position = child->GetGameObject()->GetPosition();
    position.z += 1.6f;
    orientation = child->GetGameObject()->GetOrientation();
}

void ClientGameObject::GetCenter(Vector3d& position) const {
    position = mGameObject->GetPosition();
    position.z += mGameObject->GetRadius() * 0.5f;
}

void ClientGameObject::GetViewLimits(const ClientGameObject* object, int32_t& a, int32_t& b,
                                     int32_t& c, int32_t& d) const {
    (void)object;
    a = b = c = d = 4096;
}

void ClientGameObject::GetViewAngleOffsets(const ClientGameObject* object, int32_t& a,
                                           int32_t& b) const {
    (void)object;
    a = b = 0;
}

StringRef ClientGameObject::GetMountAnimationName(const ClientGameObject* object, StringRef prefix,
                                                  StringRef suffix) const {
    (void)object, (void)prefix, (void)suffix;
    return StringRef::NullName();
}

void ClientGameObject::SetPosition(const Vector3d& position) {
    if (HasContainer() && GetContainerObject() != nullptr) {
        return;
    }
    // The physics instance is taken off so the change is not fed back.
    Physics_C* physics = mPhysics;
    mPhysics = nullptr;
    mGameObject->SetPosition(position);
    mPhysics = physics;
}

void ClientGameObject::SetOrientation(const std::array<int32_t, 3>& angles) {
    if (HasContainer() && GetContainerObject() != nullptr) {
        return;
    }
    Physics_C* physics = mPhysics;
    mPhysics = nullptr;
    mGameObject->SetOrientation(angles[0], angles[1], angles[2]);
    mPhysics = physics;
}

uint32_t ClientGameObject::GetVisibleChildCount() const {
    return mGameObject->GetSlotCount();
}

const Vector3d& ClientGameObject::GetMarkerOffset() const {
    static const Vector3d kOffset(0.0f, 0.0f, 2.0f);
    return kOffset;
}

void ClientGameObject::DropLocalBehavior() {
    if (mBehavior != nullptr && mBehavior->IsLocal()) {
        mBehavior.reset();
    }
}

void ClientGameObject::DropNetworkBehavior() {
    if (mBehavior != nullptr && !mBehavior->IsLocal()) {
        mBehavior.reset();
    }
}

StringRef ClientGameObject::GetAnimationPackageName() const {
    if (mProperties != nullptr && !mProperties->animationPackage.IsNull()) {
        return mProperties->animationPackage;
    }
    std::vector<StringRef> names = GetMeshNames();
    return names.empty() ? StringRef::NullName() : names.front();
}

void ClientGameObject::OnDestroyedWithModel() {
    if (mGameObject->IsCloaked()) {
        mGameObject->Uncloak();
    }
}

bool ClientGameObject::IsDestroyed() const {
    return mGameObject->IsDestroyed();
}

void ClientGameObject::SetBurnState(int32_t value) {
    mFlags.Set(Flag::kBurning, value != 0);
    mFlags.Set(Flag::kFlamerBurn, (value & 0x8) != 0);
}

StringRef ClientGameObject::GetOverlayName() const {
    return StringRef::EmptyName();
}

StringRef ClientGameObject::GetAmbientSound() const {
    if (mProperties != nullptr && mFlags.Test(Flag::kAmbientEnabled) &&
        !mGameObject->TestFlag(GameObject::kFlag16)) {
        return mProperties->ambientSound;
    }
    return StringRef::EmptyName();
}

bool ClientGameObject::HasSpecificType() const {
    return mGameObject->GetTypeId() != 0;
}

bool ClientGameObject::IsNameVisible() const {
    return mProperties != nullptr &&
           mProperties->TestClientFlag(
               ClientGameObjectProperties::kNameVisibleByNameDisplayManager);
}

bool ClientGameObject::IsCloakedForDraw() const {
    return mGameObject->IsCloaked() || mFlags.Test(Flag::kTreatAsCloaked);
}

Vector3d ClientGameObject::GetReportedPosition() const {
    if (mBehavior != nullptr && mBehavior->IsLocal()) {
        return mGameObject->GetPreviousPosition();
    }
    return mNetworkPosition;
}

int32_t ClientGameObject::GetLocationId() const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr ? engine->GetLocationId(mGameObject->GetPosition()) : 0;
}

void ClientGameObject::GetBounds(Vector3d& boxMin, Vector3d& boxMax, float& a, float& b, float& c,
                                 float& d) const {
    const float r = mGameObject->GetRadius();
    boxMin = Vector3d(-r, -r, -r);
    boxMax = Vector3d(r, r, r);
    a = b = 0.5f;
    c = d = 0.0f;
}

void ClientGameObject::GetCollisionZoneRegion(ZoneRegion& region) {
    float full = 0.0f, mode = 0.0f;
    GetBounds(region.low, region.high, region.margin, region.value, full, mode);
    region.full = full != 0.0f;
    // The box's last output is a small whole number; truncated, as every
    // float-to-integer conversion here.
    region.mode = static_cast<int32_t>(mode);
}

void ClientGameObject::RefreshProperties() {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr) {
        return;
    }
    auto* record = dynamic_cast<ClientGameObjectProperties*>(
        manager->GetGameObjectProperties(mGameObject->GetClassName()));
    if (record != nullptr) {
        mProperties = record;
    }
}

const std::vector<StringRef>& ClientGameObject::GetSecondaryPhysicsNames() const {
    static const std::vector<StringRef> kNone;
    return mProperties != nullptr ? mProperties->secondaryPhysicsAggregateNames : kNone;
}

bool ClientGameObject::GetAttachOffset(Vector3d& offset) const {
    offset = Vector3d();
    return false;
}

// --- non-virtual operations --------------------------------------------------------

ClientGameObjectManager* ClientGameObject::GetClientManager() const {
    return ClientManagerOf(mGameObject->GetManager());
}

bool ClientGameObject::TestClientStateBit(uint32_t bit) const {
    return bit < ClientObjectFlags::kCount && mFlags.Test(bit);
}

void ClientGameObject::SetClientStateBit(uint32_t bit, bool on) {
    if (bit < ClientObjectFlags::kCount) {
        mFlags.Set(bit, on);
    }
}

ClientGameObject* ClientGameObject::Of(const GameObject* object) {
    // The link is set once creation succeeded; the first observer says which
    // client object it is (other managers keep other things in the link).
    if (object == nullptr || object->GetClientObject() == nullptr) {
        return nullptr;
    }
    GameObjectObserver* first = object->GetFirstObserver();
    return first != nullptr ? first->AsClientObject() : nullptr;
}

ClientGameObject* ClientGameObject::GetContainerObject() const {
    return Of(mGameObject->GetParent());
}

bool ClientGameObject::HasContainer() const {
    return mGameObject->GetParent() != nullptr;
}

ClientGameObject* ClientGameObject::GetRootContainer() {
    GameObject* root = mGameObject;
    while (root->GetParent() != nullptr) {
        root = root->GetParent();
    }
    ClientGameObject* client = Of(root);
    return client != nullptr ? client : this;
}

bool ClientGameObject::IsWithin(const ClientGameObject* other) const {
    if (other == nullptr) {
        return false;
    }
    for (const GameObject* object = mGameObject; object != nullptr; object = object->GetParent()) {
        if (other->GetGameObject() == object) {
            return true;
        }
    }
    return false;
}

void ClientGameObject::SetBusyTime(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    mBusyTime = std::max(mBusyTime, seconds);
    mGameObject->AssignFlag(GameObject::kFlagBusy, true);
}

void ClientGameObject::ClearBusyTime() {
    mBusyTime = 0.0f;
    mGameObject->AssignFlag(GameObject::kFlagBusy, false);
    mGameObject->ProcessEvents();
}

void ClientGameObject::SetBehavior(std::unique_ptr<Behavior> behavior) {
    if (behavior.get() == mBehavior.get()) {
        return;
    }
    mBehavior = std::move(behavior);
    if (mBehavior != nullptr) {
        mBehavior->Attach(this);
    }
}

void ClientGameObject::StartFlash() {
    mFlags.Set(Flag::kFlash);
    mFlashTime = 1.0f;
}

void ClientGameObject::TouchTimestamp() {
    mLastTouched = NowMilliseconds();
}

bool ClientGameObject::AreChildrenAtBaseDetail() const {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return true;
    }
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(slot));
        if (child != nullptr && !child->mMeshSequences.empty() &&
            engine->GetCurrentLOD(child->mMeshSequences.front()) > 1) {
            return false;
        }
    }
    return true;
}

bool ClientGameObject::IsOutside() const {
    engine3d::Engine3d* engine = Engine();
    return mSpherePack.IsNull() || engine == nullptr || engine->IsOutside(mSpherePack);
}

void ClientGameObject::HideMeshState() {
    engine3d::Engine3d* engine = Engine();
    const engine3d::E3DHandle state = MeshState();
    if (engine != nullptr && !state.IsNull()) {
        (void)engine->HideMeshState(state);
    }
}

const SoundEntry& ClientGameObject::GetSoundEntry(StringRef key) const {
    static const SoundEntry kNone;
    return mProperties != nullptr ? mProperties->GetSoundEntry(key) : kNone;
}

void ClientGameObject::SetLocalDamage(float amount) {
    SessionFace* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    if (host != nullptr && host->IsWorldConnected()) {
        return;
    }
    if ((ClientSettings::Get().debugFlags & FILE_LOCAL::kDebugLocalDamage) == 0) {
        return;
    }
    mGameObject->SetHealth(std::max(0.0f, mGameObject->GetHealth() - amount));
}

const char* ClientGameObject::GetEmpireColor(int32_t empire) {
    switch (empire) {
        case 0:
            return "#DE4E4E";
        case 1:
            return "#6572D6";
        case 2:
            return "#92579E";
        default:
            return "#FFFFFF";
    }
}

std::string ClientGameObject::GetEmpireDisplayName(int32_t empire) {
    static const char* const kKeys[] = {"@EmpireTR", "@EmpireNC", "@EmpireVS"};
    if (empire < 0 || empire > 2) {
        return {};
    }
    KorvaneGame* game = KorvaneGame::GetCurrent();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr ? hud->chat->LocalizeGameText(kKeys[empire]) : kKeys[empire];
}

void ClientGameObject::RequestDeconstruct(int32_t mode) {
    mGameObject->Deconstruct(mode);
}

bool ClientGameObject::GetShieldState() const {
    if (mForceFieldId == 0) {
        return false;
    }
    GameObjectManager* manager = mGameObject->GetManager();
    const auto* shield = As<const ShieldGenerator>(
        manager != nullptr ? manager->GetObject(static_cast<uint16_t>(mForceFieldId)) : nullptr);
    if (shield == nullptr || shield->GetEmpire() != mGameObject->GetEmpire()) {
        return false;
    }
    // The generator's own state word, whose radar-full bit its charge sets.
    return (shield->GetChargeFlags() & ShieldGenerator::kRadarFullBit) != 0;
}

float ClientGameObject::GetCloakRevealRange() {
    return FILE_LOCAL::gCloakRevealRange;
}

void ClientGameObject::SetCloakRevealRange(float range) {
    FILE_LOCAL::gCloakRevealRange = range;
}

SessionFace* ClientGameObject::Session() const {
    ClientGameObjectManager* manager = GetClientManager();
    if (manager != nullptr && manager->GetServices().session != nullptr) {
        return manager->GetServices().session;
    }
    return KorvaneGame::GetCurrent();
}

engine3d::Engine3d* ClientGameObject::Engine() const {
    ClientGameObjectManager* manager = mGameObject != nullptr ? GetClientManager() : nullptr;
    return manager != nullptr ? manager->GetEngine3d() : nullptr;
}

DeferredCommandQueue* ClientGameObject::Queue() const {
    ClientGameObjectManager* manager = GetClientManager();
    return manager != nullptr ? manager->GetServices().queue : nullptr;
}

uint32_t ClientGameObject::NowMilliseconds() const {
    return GameClock::Get()->now;
}

void ClientGameObject::BindMapMeshState(GameObject& object, E3DHandle state) {
    if (ClientGameObject* client = Of(&object)) {
        client->SetMapMeshState(state);
    }
}

engine3d::E3DHandle ClientGameObject::MeshState() const {
    // Only the map loader links a map object to the map's mesh state.
    return mMapMeshState;
}
