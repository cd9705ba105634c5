/*
 * Ties a shared weapon to its meshes, bones, effects and sounds on the client. Initialize builds
 * the animation systems and resolves the bones; Update then steps the shared weapon's firing,
 * followed by targeting, recoil and the displays; the destructor ends the sounds, effects and
 * timed events still held. Muzzle queries start from a fire mode, which picks the client mode
 * record and the fire mesh and, with that mode's shot counter, the muzzle bone. The shared weapon,
 * the client record and the engine may each be missing, so the queries test for them and fall back
 * to values such as 0, false or a null handle.
 */
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"

namespace {
namespace FILE_LOCAL {

// The remote electronics kit's selected hack effect.
constexpr uint32_t kAttributeHackEffect = 116;
// Avatar reload animations by grip.
constexpr int32_t kReloadRifle = 183, kReloadLow = 255, kReloadOther = 219;

// Takes the owning pointer by reference and empties it, so a second call does nothing. The
// destructor relies on this, as it may reach mLoopingSound twice.
void StopEmitter(std::unique_ptr<SoundEmitter>& emitter) {
    if (emitter != nullptr) {
        emitter->Stop();
        emitter.reset();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast leaves mWeaponProperties null when the record is of another class, which is why its
// users test it first.
ClientWeapon::ClientWeapon(GameObject* object, ClientGameObjectProperties* properties)
    : ClientInventoryObject(object, properties),
      mWeaponProperties(dynamic_cast<ClientWeaponProperties*>(properties)) {}

ClientWeapon::~ClientWeapon() {
    if (mWeaponFlags.Test(kLoopingSound)) {
        FILE_LOCAL::StopEmitter(mLoopingSound);
        mWeaponFlags.Clear(kLoopingSound);
    } else if (IsOICW()) {
        if (SessionFace* game = Session(); game != nullptr && GetWeapon() != nullptr) {
            game->LockOn().StopTargetTones(*GetWeapon());
        }
    }
    HideActiveEffect(0.0f);
    StopLoopingFire();
    StopInfiniteFireEffect();
    StopBeam();
    ReleaseAnimationSystems();
    FILE_LOCAL::StopEmitter(mSpinDownSound);
    FILE_LOCAL::StopEmitter(mFireLoopSound);
    FILE_LOCAL::StopEmitter(mLoopingSound);
    ReleaseEffect(mChargeEffect);
    // Cancelled here so that none of the five comes due for a weapon that no longer exists.
    for (TimedEvent** event :
         {&mFireIdleEvent, &mFireEndEvent, &mReloadEndEvent, &mSpinDownEvent, &mDryFireEvent}) {
        (void)CancelTimedEvent(*event);
    }
}

// --- the object ------------------------------------------------------------------------

Weapon* ClientWeapon::GetWeapon() const {
    // The kind test guards the static cast; an object of another kind gives null just as a missing
    // one does.
    return mGameObject != nullptr && mGameObject->IsKindOf(ObjectClassId::Weapon)
               ? static_cast<Weapon*>(mGameObject)
               : nullptr;
}

// The answer 0 is also a real mode number, so it does not tell whether there is a weapon.
uint32_t ClientWeapon::CurrentMode() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr ? weapon->GetFireMode() : 0;
}

const ClientWeaponFireMode* ClientWeapon::ClientMode(int32_t mode) const {
    if (mWeaponProperties == nullptr) {
        return nullptr;
    }
    // A negative mode stands for the current one: with mode 2 selected, -1 asks the record for
    // mode 2.
    return mWeaponProperties->GetClientFireMode(mode < 0 ? CurrentMode()
                                                         : static_cast<uint32_t>(mode));
}

bool ClientWeapon::Initialize() {
    bool result = ClientInventoryObject::Initialize();
    InitializeEffectPackages();
    Weapon* weapon = GetWeapon();
    if (weapon != nullptr) {
        weapon->AssignState(Weapon::kStateCountsAmmo, false);
        // One entry for each fire mode, starting at 0, so GetFireMeshIndex begins at the mode's
        // base mesh until SetFireMeshEntry moves it.
        mFireMeshEntries.resize(weapon->GetFireModeCount(), 0);
    }
    // Systems that already exist are kept, so a repeated call does not append a second set.
    if (mAnimationSystems.empty()) {
        CreateAnimationSystems();
    }
    const StringRef name = mGameObject->GetClassName();
    static const StringRef kComet = InternName("zuhev_comet");
    static const StringRef kQuasar = InternName("zuhev_quasar");
    static const StringRef kStarfire = InternName("zuhev_starfire");
    mWeaponFlags.Set(kModelComet, name == kComet);
    mWeaponFlags.Set(kModelQuasar, name == kQuasar);
    mWeaponFlags.Set(kModelStarfire, name == kStarfire);
    // Only these weapons get a hit record. For the others it stays null, which OnEffectRaytraceHit
    // and the beam hit getters take as no beam.
    if (weapon != nullptr && (weapon->UsesEffectRaytrace(-1) ||
                              mGameObject->GetTypeId() == ObjectClassId::ArmorSiphon)) {
        mBeamHit = std::make_unique<BeamHitRecord>();
        result = result && mBeamHit != nullptr;
    }
    ResolveBones();
    WatchParent(mGameObject->GetParent());
    return result;
}

void ClientWeapon::CreateAnimationSystems() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const std::vector<StringRef> names = GetMeshNames();
    for (size_t i = 0; i < GetMeshSequenceCount(); ++i) {
        const engine3d::E3DHandle sequence = GetMeshSequence(i);
        // Stopping at the first null sequence, not skipping it, keeps each system's index equal to
        // its mesh index.
        if (sequence.IsNull()) {
            break;
        }
        // With three sequences and two names, the third system takes the object's general
        // animation package.
        const StringRef package = i < names.size() ? names[i] : GetAnimationPackageName();
        mAnimationSystems.push_back(engine->CreateAnimationSystem(sequence, package));
    }
}

void ClientWeapon::ReleaseAnimationSystems() {
    if (DeferredCommandQueue* queue = Queue()) {
        for (const engine3d::E3DHandle& system : mAnimationSystems) {
            ReleaseRequest request;
            request.kind = ReleaseRequest::kAnimationSystem;
            request.system = system;
            // A full queue has it released at once.
            (void)DeferredCommandQueue::QueueOrRelease(queue, Engine(), request);
        }
    }
    // Emptying the list keeps a second call from releasing the same handles again and lets
    // Initialize build new ones.
    mAnimationSystems.clear();
}

bool ClientWeapon::SetAttribute(uint32_t id, int32_t value) {
    const Weapon* weapon = GetWeapon();
    // The choice is kept here only for a remote electronics kit without an alternate weapon type;
    // the same id on another weapon goes on to the base.
    if (id == FILE_LOCAL::kAttributeHackEffect && weapon != nullptr &&
        mGameObject->GetTypeId() == ObjectClassId::RemoteElectronicsKit &&
        !weapon->HasAlternateWeaponType()) {
        mSelectedHackEffect = value;
        return true;
    }
    return ClientInventoryObject::SetAttribute(id, value);
}

void ClientWeapon::GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    // A contained weapon looks through its container's eyes; only a loose one uses its own pose.
    if (const ClientGameObject* container = GetContainerObject()) {
        container->GetEyePose(position, orientation);
        return;
    }
    ClientInventoryObject::GetEyePose(position, orientation);
}

void ClientWeapon::GetCenter(Vector3d& position) const {
    engine3d::Engine3d* engine = Engine();
    // Three sources in order: the sound bone, the holder's client object, the weapon itself. A
    // bone whose position can't be read falls through to the holder instead of failing.
    if (mWeaponFlags.Test(kSoundEmitBone) && engine != nullptr &&
        engine->GetBonePos(GetMeshSequence(0), mSoundEmitBone, position)) {
        return;
    }
    if (const ClientGameObject* holder = ClientGameObject::Of(Holder())) {
        holder->GetCenter(position);
        return;
    }
    ClientInventoryObject::GetCenter(position);
}

bool ClientWeapon::Update(float dt) {
    const bool result = ClientInventoryObject::Update(dt);
    if (Weapon* weapon = GetWeapon()) {
        // A requested stop takes the place of this step's firing and is used up by it. A guided
        // shot marked during UpdateFiring is therefore acted on in the following Update, before
        // another shot can be stepped.
        if (mWeaponFlags.Test(kStopFiringRequested)) {
            mWeaponFlags.Clear(kStopFiringRequested);
            weapon->StopFiring();
        } else {
            (void)weapon->UpdateFiring();
        }
    }
    if (mWeaponFlags.Test(kTargetingDue)) {
        // Cleared before the call, so a request raised inside UpdateTargetingState survives until
        // the next Update.
        mWeaponFlags.Clear(kTargetingDue);
        UpdateTargetingState();
    }
    UpdateRecoil(dt);
    UpdateChargeMotion(dt);
    UpdateTargetDistanceDisplay();
    return result;
}

void ClientWeapon::RefreshVisibility(bool visible) {
    ClientInventoryObject::RefreshVisibility(visible);
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    for (const engine3d::E3DHandle& effect : {mChargeEffect, mBeamEffect}) {
        if (!effect.IsNull()) {
            (void)(visible ? engine->ShowEffect(effect) : engine->HideEffect(effect));
        }
    }
    // The active effect is touched only while its flag says it is on, so making the weapon visible
    // does not light an effect that was off. A negative index means the package has no such key.
    if (mWeaponFlags.Test(kActiveEffect) && !Package().IsNull()) {
        const int32_t index = engine->GetEffectIndex(Package(), ActiveEffectKey());
        if (index >= 0) {
            (void)(visible ? engine->Show(Package(), index) : engine->Hide(Package(), index));
        }
    }
}

bool ClientWeapon::IsDestroyed() const {
    const Weapon* weapon = GetWeapon();
    // The weapon's own component state counts too, so this can be true before the shared object
    // itself is flagged destroyed.
    return mGameObject->IsDestroyed() ||
           (weapon != nullptr && weapon->IsComponentDamaged(Weapon::kComponentDestroyed));
}

void ClientWeapon::RefreshProperties() {
    ClientInventoryObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mWeaponProperties = manager->GetClientWeaponProperties(mGameObject->GetClassName());
    }
    // The indices come from bone names in the record, so they must be looked up again once the
    // record may have changed.
    ResolveBones();
}

void ClientWeapon::ResolveBones() {
    // Cleared before the early return: without a record or engine the list stays empty, and
    // GetAttachBonePosition then refuses every mesh.
    mAttachBoneIndices.clear();
    engine3d::Engine3d* engine = Engine();
    if (mWeaponProperties == nullptr || engine == nullptr) {
        return;
    }
    for (size_t i = 0; i < GetMeshSequenceCount(); ++i) {
        const engine3d::E3DHandle sequence = GetMeshSequence(i);
        if (sequence.IsNull()) {
            break;
        }
        mWeaponProperties->ResolveMuzzleBones(static_cast<int32_t>(i), sequence);
        const auto& names = mWeaponProperties->weaponAttachBoneNames;
        // A mesh without a name still gets an entry, bone 0, so that the list stays parallel to
        // the mesh sequences.
        mAttachBoneIndices.push_back(i < names.size() ? engine->GetBoneIndex(sequence, names[i])
                                                      : 0);
    }
    const StringRef bone = mWeaponProperties->soundEmitBone;
    const engine3d::E3DHandle first = GetMeshSequence(0);
    const bool named = !bone.IsNull() && !bone.IsEmpty();
    // The bone is looked up on the first mesh only. Without a name or that mesh the index is -1
    // and the flag is cleared, which sends GetCenter on to the holder.
    mSoundEmitBone = named && !first.IsNull() ? engine->GetBoneIndex(first, bone) : -1;
    mWeaponFlags.Set(kSoundEmitBone, named && !first.IsNull());
}

bool ClientWeapon::OnEffectRaytraceHit(engine3d::RayTraceTask& hit) {
    // A hit that arrives with no beam showing is ignored, yet still answered with true like a
    // recorded one.
    if (mBeamEffect.IsNull() || mBeamHit == nullptr) {
        return true;
    }
    // Only the low 16 bits of the id are kept, and GetBeamHitObject reads 0 as no hit.
    mBeamHit->guid = static_cast<uint16_t>(hit.hitId);
    mBeamHit->point = hit.hitPoint;
    mBeamHit->extra = hit.wordA;
    return true;
}

uint32_t ClientWeapon::GetBasePose() const {
    // The shared weapon's animation type, counted from 1 (pistol 1 .. sword 5).
    const Weapon* weapon = GetWeapon();
    const int32_t type = weapon != nullptr ? weapon->GetAnimationType() + 1 : 0;
    // Animation type 0 gives pose 1 and type 4 gives pose 5; types outside that range, such as 5,
    // give 0, as does a missing weapon.
    return type >= 1 && type <= 5 ? static_cast<uint32_t>(type) : 0;
}

// --- meshes, muzzles and counters ----------------------------------------------------

int32_t ClientWeapon::SumFireMeshCounts(int32_t n) const {
    const std::vector<StringRef> names = GetMeshNames();
    // With fewer than two mesh names there is nothing to offset into, so every mode starts at mesh
    // 0.
    if (names.size() < 2 || n < 1) {
        return 0;
    }
    // Every term uses the current mode's count, not mode i's.
    const ClientWeaponFireMode* mode = ClientMode();
    // With a mesh count of 2, n = 3 gives 6; without a mode record each mode counts as one mesh.
    return n * (mode != nullptr ? mode->meshCount : 1);
}

std::pair<size_t, size_t> ClientWeapon::GetFireMeshRange() const {
    const uint32_t current = CurrentMode();
    const ClientWeaponFireMode* mode = ClientMode();
    const int32_t count = mode != nullptr ? mode->meshCount : 1;
    const bool common = mode != nullptr && mode->HasFlag(ClientWeaponFireMode::kCommonMesh);
    const int32_t first = common ? 0 : SumFireMeshCounts(static_cast<int32_t>(current));
    const size_t systems = mAnimationSystems.size();
    // The range reaches one system past the mesh count. Mode 1 with a count of 1 starts at 1 and
    // ends at 3, covering systems 1 and 2; with only two systems in the list the end is cut to 2.
    // A common mesh starts at 0 whatever the mode.
    const auto begin = std::min(static_cast<size_t>(std::max(first, 0)), systems);
    const auto end = std::min(static_cast<size_t>(std::max(first + count + 1, 0)), systems);
    return {begin, std::max(begin, end)};
}

int32_t ClientWeapon::GetFireMeshIndex(int32_t mode) const {
    const Weapon* weapon = GetWeapon();
    // The mode must be a real number here: -1 is not read as the current mode but gives mesh 0.
    if (weapon == nullptr || mode < 0 ||
        static_cast<uint32_t>(mode) >= weapon->GetFireModeCount()) {
        return 0;
    }
    const int32_t base = SumFireMeshCounts(mode);
    const auto m = static_cast<size_t>(mode);
    const int32_t entry = m < mFireMeshEntries.size() ? mFireMeshEntries[m] : 0;
    const ClientWeaponFireMode* current = ClientMode();
    const int32_t count = current != nullptr ? current->meshCount : 1;
    const int32_t result = base + entry;
    // With two mesh names and a count of 1, mode 1 with entry 0 gives 1 and stays; with entry 1
    // the sum is 2, above the count, and drops back to 1.
    return result > count ? result - 1 : result;
}

void ClientWeapon::SetFireMeshEntry(int32_t value, int32_t mode) {
    const Weapon* weapon = GetWeapon();
    if (weapon == nullptr || mode < 0 ||
        static_cast<uint32_t>(mode) >= weapon->GetFireModeCount()) {
        return;
    }
    const auto m = static_cast<size_t>(mode);
    // The list may be shorter than the mode count, for instance before Initialize has sized it, so
    // it grows on demand with zeros in between.
    if (m >= mFireMeshEntries.size()) {
        mFireMeshEntries.resize(m + 1, 0);
    }
    mFireMeshEntries[m] = value;
}

uint32_t ClientWeapon::GetShotCounter(int32_t mode) const {
    const uint32_t m = mode < 0 ? CurrentMode() : static_cast<uint32_t>(mode);
    // Counters exist for modes 0 to 5; a higher mode reads as 0 here and is not counted by
    // AdvanceShotCounter.
    return m < mShotCounters.size() ? mShotCounters[m] : 0;
}

int32_t ClientWeapon::GetMuzzleBone() const {
    return mWeaponProperties != nullptr
               ? mWeaponProperties->GetMuzzleBone(GetShotCounter(-1), CurrentMode())
               : 0;
}

int32_t ClientWeapon::GetNextMuzzleBone() const {
    return mWeaponProperties != nullptr
               ? mWeaponProperties->GetMuzzleBone(GetShotCounter(-1) + 1, CurrentMode())
               : 0;
}

StringRef ClientWeapon::GetMuzzleBoneName() const {
    const ClientWeaponFireMode* mode = ClientMode();
    if (mode == nullptr || mode->muzzleNames.empty()) {
        return StringRef::NullName();
    }
    // The names are used in turn: with three of them, counter 7 gives index 1. The empty test
    // above also keeps the remainder from dividing by zero.
    return mode->muzzleNames[GetShotCounter(-1) % mode->muzzleNames.size()];
}

void ClientWeapon::AdvanceShotCounter() {
    const uint32_t m = CurrentMode();
    if (m < mShotCounters.size()) {
        ++mShotCounters[m];
    }
}

bool ClientWeapon::GetMuzzlePosition(Vector3d& out, int32_t mode) const {
    const int32_t m = mode < 0 ? static_cast<int32_t>(CurrentMode()) : mode;
    engine3d::E3DHandle mesh;
    int32_t bone = 0;
    // The order matters: FindMuzzleBone returns true only with an engine present, so the call
    // behind it may use Engine() unchecked.
    return FindMuzzleBone(m, mesh, bone) && Engine()->GetBonePos(mesh, bone, out);
}

bool ClientWeapon::FindMuzzleBone(int32_t mode, engine3d::E3DHandle& mesh, int32_t& bone) const {
    // Callers turn a negative mode into a number first. Left at -1, GetShotCounter would read it
    // as the current mode while GetFireMeshIndex would answer mesh 0.
    mesh = GetMeshSequence(static_cast<size_t>(GetFireMeshIndex(mode)));
    if (mesh.IsNull() || Engine() == nullptr) {
        return false;
    }
    bone = mWeaponProperties != nullptr
               ? mWeaponProperties->GetMuzzleBone(GetShotCounter(mode), static_cast<uint32_t>(mode))
               : 0;
    return true;
}

bool ClientWeapon::GetMuzzleTransform(Vector3d& position, Vector3d& axis, int32_t mode) const {
    int32_t m = mode;
    if (m < 0) {
        const ClientWeaponFireMode* current = ClientMode();
        // Modes that share a common mesh resolve to mode 0 here, so mesh and shot counter are both
        // those of mode 0. GetMuzzlePosition makes no such exception and takes the current mode.
        m = current != nullptr && current->HasFlag(ClientWeaponFireMode::kCommonMesh)
                ? 0
                : static_cast<int32_t>(CurrentMode());
    }
    engine3d::E3DHandle mesh;
    int32_t bone = 0;
    if (!FindMuzzleBone(m, mesh, bone)) {
        return false;
    }
    engine3d::Engine3d* engine = Engine();
    // The axis formula expects a unit quaternion; an unrotated bone, with x, y, z at 0 and w at 1,
    // points along (1, 0, 0).
    Quaternion q;
    if (!engine->GetBonePos(mesh, bone, position) || !engine->GetBoneQuat(mesh, bone, q)) {
        return false;
    }
    // The rotation's first column: the direction the muzzle points.
    axis = Vector3d(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z),
                    2.0f * (q.x * q.z - q.w * q.y));
    return true;
}

bool ClientWeapon::GetAttachBonePosition(Vector3d& out, size_t mesh) const {
    engine3d::Engine3d* engine = Engine();
    const engine3d::E3DHandle sequence = GetMeshSequence(mesh);
    // The index list may be shorter than the mesh list, as ResolveBones stops at the first null
    // mesh, so its size is tested as well.
    if (engine == nullptr || sequence.IsNull() || mesh >= mAttachBoneIndices.size()) {
        return false;
    }
    return engine->GetBonePos(sequence, mAttachBoneIndices[mesh], out);
}

engine3d::E3DHandle ClientWeapon::GetAnimationSystem(size_t index) const {
    return index < mAnimationSystems.size() ? mAnimationSystems[index] : engine3d::E3DHandle();
}

// --- accessors ---------------------------------------------------------------------------

float ClientWeapon::GetReloadClipHideTime() const {
    const ClientWeaponFireMode* mode = ClientMode();
    return mode != nullptr ? mode->reloadClipHideTime : 0.0f;
}

float ClientWeapon::GetReloadClipShowTime() const {
    const ClientWeaponFireMode* mode = ClientMode();
    return mode != nullptr ? mode->reloadClipShowTime : 0.0f;
}

void ClientWeapon::HideClipMaterials() {
    SetClipMaterialsShown(false);
}

void ClientWeapon::ShowClipMaterials() {
    SetClipMaterialsShown(true);
}

void ClientWeapon::SetClipMaterialsShown(bool shown) {
    engine3d::Engine3d* engine = Engine();
    // The material list is that of the mode current at the time of the call, for hiding and
    // showing alike.
    const ClientWeaponFireMode* mode = ClientMode();
    const engine3d::E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mode == nullptr || mesh.IsNull()) {
        return;
    }
    for (StringRef material : mode->clipTextureNames) {
        (void)(shown ? engine->ShowMaterial(mesh, material, 0)
                     : engine->HideMaterial(mesh, material, 0));
    }
}

// The low and chaingun poses share one animation. A weapon without a usable pose, or no weapon at
// all, ends in the default.
int32_t ClientWeapon::GetAvatarReloadAnimation() const {
    switch (GetBasePose()) {
        case ClientInventoryObjectProperties::kPoseRifle:
            return FILE_LOCAL::kReloadRifle;
        case ClientInventoryObjectProperties::kPoseLow:
        case ClientInventoryObjectProperties::kPoseChaingun:
            return FILE_LOCAL::kReloadLow;
        default:
            return FILE_LOCAL::kReloadOther;
    }
}

StringRef ClientWeapon::GetCrosshairName() const {
    const ClientWeaponFireMode* mode = ClientMode();
    return mode != nullptr ? mode->crosshair : StringRef::NullName();
}

StringRef ClientWeapon::GetFirstPersonMeshName() const {
    return mWeaponProperties != nullptr ? mWeaponProperties->fpMesh : StringRef::NullName();
}

StringRef ClientWeapon::FirstPersonModelOf(const Weapon& weapon) {
    const auto* client = As<const ClientWeapon>(ClientGameObject::Of(&weapon));
    const StringRef name = client != nullptr ? client->GetFirstPersonMeshName() : StringRef();
    return name.IsNull() ? StringRef::EmptyName() : name;
}

int32_t ClientWeapon::GetFireAnimState() const {
    // Without a client record the fire mode's own number serves as the animation state.
    return mWeaponProperties != nullptr ? mWeaponProperties->GetFpFireAnimState(CurrentMode())
                                        : static_cast<int32_t>(CurrentMode());
}

bool ClientWeapon::HasChargeTime() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr && weapon->GetChargeTime() > 0;
}

bool ClientWeapon::IsKnife() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr && weapon->IsKnife();
}

int32_t ClientWeapon::GetFireModeMeshCount() const {
    const ClientWeaponFireMode* mode = ClientMode();
    // Answers 0 without a mode record, whereas the mesh range and index code assume one mesh in
    // that case.
    return mode != nullptr ? mode->meshCount : 0;
}

uint32_t ClientWeapon::GetParentPermissionFlags(int32_t mode) const {
    const ClientWeaponFireMode* m = ClientMode(mode);
    if (m == nullptr) {
        return 0;
    }
    const uint32_t permission =
        m->HasFlag(ClientWeaponFireMode::kRequiresParentPermissionToFire) ? 1u : 0u;
    // Bit 0 tells whether the parent's permission is needed, and the mode flags from bit 17 up
    // move down to start at bit 8: flags 0x60000 contribute 0x300.
    return permission | ((m->flags >> 17) << 8);
}

bool ClientWeapon::IsFireModeFlagged(int32_t mode) const {
    const ClientWeaponFireMode* m = ClientMode(mode);
    return m != nullptr && m->HasFlag(ClientWeaponFireMode::kUseBallisticTargeting);
}

float ClientWeapon::GetMaxRange() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr ? weapon->GetRange() : ClientInventoryObject::GetMaxRange();
}

void ClientWeapon::SetTrackedPoint(const Vector3d& point, uint32_t value, uint32_t extra) {
    // Allocated on first use and overwritten after that, so weapons that track nothing carry only
    // a null pointer.
    if (mTrackedPoint == nullptr) {
        mTrackedPoint = std::make_unique<TrackedPoint>();
    }
    mTrackedPoint->point = point;
    mTrackedPoint->value = value;
    mTrackedPoint->extra = extra;
    mWeaponFlags.Set(kTrackedPoint);
}

Vector3d ClientWeapon::GetTrackedPoint() const {
    return mTrackedPoint != nullptr ? mTrackedPoint->point : Vector3d();
}

uint32_t ClientWeapon::GetTrackedPointValue() const {
    return mTrackedPoint != nullptr ? mTrackedPoint->value : 0;
}

GameObject* ClientWeapon::GetBeamHitObject() const {
    // The record holds the object's number and not a pointer, so the object is looked up anew on
    // each call.
    if (mBeamHit == nullptr || mBeamHit->guid == 0) {
        return nullptr;
    }
    const GameObjectManager* manager = GetClientManager();
    return manager != nullptr ? manager->GetObject(mBeamHit->guid) : nullptr;
}

Vector3d ClientWeapon::GetBeamHitPoint() const {
    return mBeamHit != nullptr ? mBeamHit->point : Vector3d();
}

uint32_t ClientWeapon::GetBeamHitExtra() const {
    return mBeamHit != nullptr ? mBeamHit->extra : 0;
}

void ClientWeapon::ClearBeamHit() {
    if (mBeamHit != nullptr) {
        // Only the number is reset, which makes GetBeamHitObject return null; the last point and
        // extra value stay readable.
        mBeamHit->guid = 0;
    }
}

// --- helpers -------------------------------------------------------------------------------

SoundSystem* ClientWeapon::Sound() const {
    ClientGameObjectManager* manager = GetClientManager();
    return manager != nullptr ? manager->GetServices().sound : nullptr;
}

bool ClientWeapon::SoundOff() const {
    const SoundSystem* sound = Sound();
    // Without a sound system this is false, so a caller that goes on to use Sound() can still get
    // null.
    return sound != nullptr && sound->IsSoundOff();
}

GameObject* ClientWeapon::Holder() const {
    return mGameObject->GetParent();
}

uint32_t ClientWeapon::PickFlags(PlayFlags flags) const {
    const GameObject* holder = Holder();
    // A weapon nobody holds takes the flags meant for other holders.
    return holder != nullptr && holder->TestFlag(GameObject::kFlagPlayerObject) ? flags.player
                                                                                : flags.other;
}

bool ClientWeapon::IsOnShow() const {
    const ClientGameObject* container = GetContainerObject();
    // Both sides must agree: the weapon visible or touched by auto-targeting, and its container
    // drawn. A weapon without a container is never on show.
    return (mFlags.Test(Flag::kVisible) || mFlags.Test(Flag::kAutoTargetTouched)) &&
           container != nullptr && container->TestFlag(Flag::kDrawn);
}

engine3d::E3DHandle ClientWeapon::Package(size_t index) const {
    return GetEffectPackage(index);
}

bool ClientWeapon::IsOICW() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr && weapon->IsOICW();
}

bool ClientWeapon::IsMelee() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr && weapon->IsMelee();
}

void ClientWeapon::Watch(GameObject* object, uint32_t code, bool on) {
    // Null is accepted, so a caller may pass a parent that might not exist.
    if (object == nullptr) {
        return;
    }
    if (on) {
        (void)object->AddObserver(this, code);
    } else {
        object->RemoveObserver(this, code);
    }
}

void ClientWeapon::ReleaseEffect(engine3d::E3DHandle& effect) {
    if (effect.IsNull()) {
        return;
    }
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->HideEffect(effect);
        (void)engine->TerminateEffect(effect);
    }
    // The caller's handle is cleared even when there is no engine, so a later call returns at once
    // and does not end the same effect twice.
    effect = engine3d::E3DHandle();
}
