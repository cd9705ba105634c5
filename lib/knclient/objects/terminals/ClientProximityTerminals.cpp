/*
 * Turns a change of a shared terminal's in-use flag into a mesh key fade, start and stop sounds
 * and a loop that follows the object. SetInUse writes the flag to the shared object; the effects
 * run when the change arrives in Notify. The loop emitter is the common state: MakeLoopSound binds
 * it, Update moves it and DropLoopSound ends it. The repair terminal adds a use count, a delayed
 * fade-in and companion objects, whose links are held by the shared RepairTerminal. Initialize
 * makes those companions, activation makes them children, and the position and orientation
 * callbacks move and turn them.
 */
#include "knclient/objects/terminals/ClientProximityTerminals.h"

#include <array>

#include "core/LocalGuidFactory.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

namespace {
namespace FILE_LOCAL {

// The engine's argument for "this mesh state itself".
constexpr int32_t kOwnMeshState = 9;
// Loops of terminals play in 3-D with no extra flags.
constexpr uint32_t kLoopPlayFlags = 0;

// The name is interned on the first call and reused afterwards, so no interning happens during
// static initialisation.
const StringRef& ActiveKey() {
    static const StringRef key = InternName("active");
    return key;
}

// A crystal repair terminal's recharge companion faces the other way.
constexpr int32_t kCrystalCompanionTurn = 8192;

// An object that is not a Terminal counts as having no flag, so callers can pass their game object
// without a type check.
bool HasRepairFlag(const GameObject* object, uint32_t bit) {
    const auto* terminal = As<const Terminal>(object);
    return terminal != nullptr && terminal->HasTerminalFlag(bit);
}

// Both the code and the subject must match. A terminal can also be told about other objects, as
// the repair terminal is about its recharge companion, and those must not start its own effects.
bool IsOwnUseChange(const GameObjectMessage* message, const GameObject* object) {
    return message != nullptr && message->mCode == Terminal_ProximityUseChanged &&
           message->mSubject == object;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- common ----------------------------------------------------------------------

ClientProximityTerminal::ClientProximityTerminal(GameObject* object,
                                                 ClientGameObjectProperties* properties)
    : ClientTerminal(object, properties) {}

// The loop is stopped here, because a derived class may be destroyed while it is still in use and
// no stop message has come.
ClientProximityTerminal::~ClientProximityTerminal() {
    DropLoopSound();
}

// Stores the flag in whichever of the three shared types the object is; another kind of object is
// left untouched. No sound or fade starts here: that is the work of Notify, which reads the flag
// back through IsInUse.
void ClientProximityTerminal::SetInUse(bool inUse) {
    if (auto* medical = As<MedicalTerminal>(mGameObject)) {
        medical->SetProximityUseActive(inUse);
    } else if (auto* repair = As<RepairTerminal>(mGameObject)) {
        repair->SetProximityUseActive(inUse);
    } else if (auto* recharge = As<AncientWeaponRechargeTerminal>(mGameObject)) {
        recharge->SetProximityUseActive(inUse);
    }
}

// Reads the flag from the shared object instead of a client copy, so it must cover the same types
// as SetInUse. An object of another type reads as not in use.
bool ClientProximityTerminal::IsInUse() const {
    if (const auto* medical = As<const MedicalTerminal>(mGameObject)) {
        return medical->IsProximityUseActive();
    }
    if (const auto* repair = As<const RepairTerminal>(mGameObject)) {
        return repair->IsProximityUseActive();
    }
    if (const auto* recharge = As<const AncientWeaponRechargeTerminal>(mGameObject)) {
        return recharge->IsProximityUseActive();
    }
    return false;
}

// Without an engine or a mesh state there is nothing to fade and the call does nothing, so callers
// such as the recharge terminal need not test for a mesh first.
void ClientProximityTerminal::FadeActive(bool in) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle state = MeshState();
    if (engine == nullptr || state.IsNull()) {
        return;
    }
    if (in) {
        (void)engine->FadeInKey(state, FILE_LOCAL::ActiveKey(), kActiveFadeIn,
                                FILE_LOCAL::kOwnMeshState);
    } else {
        (void)engine->FadeOutKey(state, FILE_LOCAL::ActiveKey(), kActiveFadeOut,
                                 FILE_LOCAL::kOwnMeshState);
    }
}

// The entry and the sound system are checked before the old emitter is dropped, so these early
// returns leave an existing loop as it was. Once they pass, the old loop is replaced.
bool ClientProximityTerminal::MakeLoopSound() {
    const SoundEntry& entry = GetActiveLoopSound();
    if (entry.name.IsNull() || entry.name.IsEmpty()) {
        return false;
    }
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr) {
        return false;
    }
    DropLoopSound();
    loopSound = std::make_unique<SoundEmitter>(*sound);
    // An emitter that could not be bound is deleted at once. The rest of the code can then read a
    // non-null loopSound as a loop that is ready to play.
    if (!loopSound->Set(entry, true, FILE_LOCAL::kLoopPlayFlags)) {
        loopSound.reset();
        return false;
    }
    return true;
}

// Stops before deleting and leaves the pointer null, so a second call, such as the destructor's
// after a normal stop, does nothing.
void ClientProximityTerminal::DropLoopSound() {
    if (loopSound != nullptr) {
        loopSound->Stop();
        loopSound.reset();
    }
}

Vector3d ClientProximityTerminal::LoopPosition() const {
    Vector3d centre;
    GetCenter(centre);
    return centre;
}

// Passes the current position on every call, so the loop follows a terminal that moves, for
// example one carried by another object.
bool ClientProximityTerminal::Update(float dt) {
    const bool result = ClientTerminal::Update(dt);
    if (loopSound != nullptr) {
        loopSound->Update(LoopPosition());
    }
    return result;
}

// --- medical -----------------------------------------------------------------------

ClientMedicalTerminal::~ClientMedicalTerminal() = default;

// The module flag is tested first and overrides whatever the base class would answer.
bool ClientMedicalTerminal::IsUsable() const {
    const auto* terminal = As<const Terminal>(mGameObject);
    if (terminal != nullptr &&
        terminal->HasTerminalFlag(TerminalProperties::kRequiresModuleForActivation)) {
        return false;
    }
    return ClientTerminal::IsUsable();
}

// The base class sees every message first. Without a mesh state the medical terminal skips its
// sounds as well as its fade, unlike the recharge terminal below.
void ClientMedicalTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (!FILE_LOCAL::IsOwnUseChange(message, mGameObject) || MeshState().IsNull()) {
        return;
    }
    if (IsInUse()) {
        FadeActive(true);
        PlayTerminalSound(GetActivateSound());
        // The clock is needed here only to move the loop, so a terminal whose type has no loop
        // sample is not registered.
        if (MakeLoopSound()) {
            RegisterClockObserver();
        }
    } else {
        FadeActive(false);
        // The terminal leaves the clock before its emitter goes, the reverse of the order in which
        // they were set up.
        UnregisterClockObserver();
        DropLoopSound();
        PlayTerminalSound(GetDeactivateSound());
    }
}

// --- recharge ------------------------------------------------------------------------

ClientAncientWeaponRechargeTerminal::~ClientAncientWeaponRechargeTerminal() = default;

// The loop sits at the object's own position, not at the computed centre that the base class uses.
Vector3d ClientAncientWeaponRechargeTerminal::LoopPosition() const {
    return mGameObject->GetPosition();
}

// There is no mesh test here: FadeActive returns by itself when the state is null, and the sounds
// still play.
void ClientAncientWeaponRechargeTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (!FILE_LOCAL::IsOwnUseChange(message, mGameObject)) {
        return;
    }
    if (IsInUse()) {
        FadeActive(true);
        PlayTerminalSound(GetActivateSound());
        if (MakeLoopSound()) {
            // Gives the new loop its place at once instead of leaving it without one until the
            // next Update.
            loopSound->Update(LoopPosition());
            RegisterClockObserver();
        }
    } else {
        FadeActive(false);
        DropLoopSound();
        UnregisterClockObserver();
        PlayTerminalSound(GetDeactivateSound());
    }
}

// The base class takes the pack first; after that the pack is kept out of ray traces, so a trace
// does not stop at this terminal's sphere.
void ClientAncientWeaponRechargeTerminal::SetSpherePack(E3DHandle pack) {
    ClientTerminal::SetSpherePack(pack);
    ExcludeFromRayTraces(Engine(), pack);
}

// --- repair --------------------------------------------------------------------------

ClientRepairTerminal::~ClientRepairTerminal() {
    (void)CancelTimedEvent(pendingFadeIn);
    // Undoes the AddObserver call of CreateCompanions. The companion is a separate object that may
    // live longer, and it would otherwise announce its use changes to a deleted observer.
    if (AncientWeaponRechargeTerminal* recharge = RechargeCompanion()) {
        recharge->RemoveObserver(this, Terminal_ProximityUseChanged);
    }
}

// The aggregate flag decides whether there is a companion at all, and the two vehicle flags decide
// which. Ground and flight together give the multivehicle type, one alone gives its own type, and
// neither gives an empty name, which CreateCompanion turns into null.
std::string ClientRepairTerminal::RearmCompanionType() const {
    if (!FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kHasAggregateRearmTerminal)) {
        return {};
    }
    const bool ground =
        FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kCanRepairGroundVehicles);
    const bool flight =
        FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kCanRepairFlightVehicles);
    if (ground && flight) {
        return "multivehicle_rearm_terminal";
    }
    if (ground) {
        return "ground_rearm_terminal";
    }
    return flight ? "air_rearm_terminal" : std::string();
}

// Here the crystal flag picks between two types, so a set aggregate flag always yields a name.
std::string ClientRepairTerminal::RechargeCompanionType() const {
    if (!FILE_LOCAL::HasRepairFlag(mGameObject,
                                   TerminalProperties::kHasAggregateRechargeTerminal)) {
        return {};
    }
    return FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kIsCrystal)
               ? "crystals_vehicle_recharge_terminal"
               : "ground_vehicle_recharge_terminal";
}

GameObject* ClientRepairTerminal::CreateCompanion(const std::string& typeName) {
    GameObjectManager* manager = mGameObject->GetManager();
    LocalGuidFactoryInterface* guids =
        manager != nullptr ? manager->GetLocalGuidFactory() : nullptr;
    uint16_t guid = 0;
    // The order of the tests matters: an empty name stops the condition before TryAllocate, so a
    // companion that is not wanted uses up no local guid.
    if (typeName.empty() || guids == nullptr || !guids->TryAllocate(guid)) {
        return nullptr;
    }
    GameObject* companion = manager->CreateGameObject(InternName(typeName.c_str()), guid, 0);
    if (companion == nullptr) {
        // The guid is already taken at this point, so without the release each failed creation
        // would use one up for good.
        guids->Release(guid);
        return nullptr;
    }
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    companion->SetOrientation(angles[0], angles[1], angles[2]);
    companion->SetPosition(mGameObject->GetPosition());
    return companion;
}

// Each companion is linked both ways: the repair terminal holds it as its aggregate, and it knows
// the repair terminal as its owner. The other methods find companions through the first link.
void ClientRepairTerminal::CreateCompanions() {
    auto* repair = As<RepairTerminal>(mGameObject);
    if (repair == nullptr) {
        return;
    }
    // A companion of another kind than its name promises stays unlinked.
    if (auto* rearm = As<RearmTerminal>(CreateCompanion(RearmCompanionType()))) {
        repair->SetAggregateRearmTerminal(rearm);
        rearm->SetAggregateOwner(repair);
    }
    if (FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kHasAggregateBfmTerminal)) {
        if (auto* frames = As<BFMTerminal>(CreateCompanion("bfm_rearm_terminal"))) {
            repair->SetAggregateBFMTerminal(frames);
            frames->SetAggregateOwner(repair);
            // A companion serves the frames that stand near it, never a pad.
            frames->ClearCreationPad();
        }
    }
    if (auto* recharge =
            As<AncientWeaponRechargeTerminal>(CreateCompanion(RechargeCompanionType()))) {
        repair->SetAggregateRechargeTerminal(recharge);
        // The recharge companion is also observed, since its use has to expand this terminal. Its
        // messages arrive in Notify with the companion as subject.
        recharge->SetAggregateOwner(repair);
        (void)recharge->AddObserver(this, Terminal_ProximityUseChanged);
    }
}

// Looked up from the shared terminal on each call rather than kept in a field, so it follows the
// shared link and gives null when there is no companion.
AncientWeaponRechargeTerminal* ClientRepairTerminal::RechargeCompanion() const {
    const auto* repair = As<const RepairTerminal>(mGameObject);
    return repair != nullptr
               ? As<AncientWeaponRechargeTerminal>(repair->GetAggregateRechargeTerminal())
               : nullptr;
}

void ClientRepairTerminal::AdoptCompanions() {
    const auto* repair = As<const RepairTerminal>(mGameObject);
    if (repair == nullptr) {
        return;
    }
    for (GameObject* companion :
         {repair->GetAggregateRearmTerminal(), repair->GetAggregateBFMTerminal(),
          repair->GetAggregateRechargeTerminal()}) {
        // A companion that is already a child is skipped, so a second activation does not add it
        // again. New children go into the slot after the last one.
        if (companion == nullptr || companion->GetParent() == mGameObject) {
            continue;
        }
        (void)mGameObject->AddChild(companion, mGameObject->GetSlotCount());
        if (ClientGameObject* client = Of(companion)) {
            ExcludeFromRayTraces(Engine(), client->GetSpherePack());
        }
    }
}

bool ClientRepairTerminal::Initialize() {
    const bool result = ClientTerminal::Initialize();
    if (result) {
        // Companions and loop are made only after the base class has succeeded; a failed
        // initialisation leaves neither behind.
        CreateCompanions();
        // The loop waits, bound to its entry, until the terminal expands.
        (void)MakeLoopSound();
    }
    return result;
}

// Handles three messages: its own activation, its own use change and a use change of the recharge
// companion. The last two both feed OnUseChanged. If the terminal starts (1), the companion starts
// (2) and the terminal stops (1), it stays expanded until the companion stops too (0).
void ClientRepairTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (message == nullptr) {
        return;
    }
    // The same code is sent for switching on and off, so the flag is tested and companions are
    // adopted only when it is set.
    if (message->mSubject == mGameObject && message->mCode == GameObject_ActiveChanged &&
        mGameObject->TestFlag(GameObject::kFlagActive)) {
        AdoptCompanions();
        return;
    }
    if (message->mCode != Terminal_ProximityUseChanged) {
        return;
    }
    if (message->mSubject == mGameObject) {
        OnUseChanged(IsInUse() ? 1 : -1);
        return;
    }
    const AncientWeaponRechargeTerminal* recharge = RechargeCompanion();
    if (recharge != nullptr && message->mSubject == recharge) {
        OnUseChanged(recharge->IsProximityUseActive() ? 1 : -1);
    }
}

// Keeps the count and acts only when the kExpanded bit disagrees with it, so a second user neither
// replays the animation nor schedules another fade-in.
void ClientRepairTerminal::OnUseChanged(int32_t change) {
    inUseCount += change;
    if (inUseCount < 0) {
        // A stop the terminal never saw start: nothing is left to retract.
        inUseCount = 0;
    }
    engine3d::Engine3d* engine = Engine();
    const E3DHandle state = MeshState();
    // A use that starts without a mesh state is still counted, but nothing expands. The bit stays
    // clear, so a later change with a positive count can still expand it.
    if (inUseCount > 0 && (useState & kExpanded) == 0 && !state.IsNull()) {
        pendingFadeIn = ScheduleTimedEvent(kFadeInEvent, kFadeInDelayMs, 0, 0, 0);
        if (engine != nullptr) {
            (void)engine->TriggerAnimation(state, InternName("expand"), FILE_LOCAL::kOwnMeshState);
        }
        PlayTerminalSound(GetActivateSound());
        useState |= kLoopAllowed | kExpanded;
        RegisterClockObserver();
    } else if (inUseCount == 0 && (useState & kExpanded) != 0) {
        // Only the animation depends on the mesh. The timer, the loop and the bits are reset even
        // if the mesh is gone, so the next use starts afresh.
        if (engine != nullptr && !state.IsNull()) {
            (void)engine->TriggerAnimation(state, InternName("retract"), FILE_LOCAL::kOwnMeshState);
        }
        // The key was never faded in while its fade-in was still pending.
        if (pendingFadeIn == nullptr || !CancelTimedEvent(pendingFadeIn)) {
            FadeActive(false);
        }
        pendingFadeIn = nullptr;
        // The emitter is stopped but kept, because Initialize binds it once and the next expansion
        // uses it again.
        if (loopSound != nullptr) {
            loopSound->Stop();
        }
        PlayTerminalSound(GetDeactivateSound());
        useState &= static_cast<uint8_t>(~(kLoopAllowed | kExpanded));
    }
}

// Clearing pendingFadeIn records that the key is now in. A use that ends after 400 ms cancels the
// event and needs no fade-out; one that ends after 3000 ms finds null here and fades the key out.
bool ClientRepairTerminal::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event != nullptr && event->type == kFadeInEvent) {
        FadeActive(true);
        pendingFadeIn = nullptr;
        return true;
    }
    return ClientTerminal::OnTimedEvent(now, event);
}

// Calls ClientTerminal::Update directly, because ClientProximityTerminal::Update would drive the
// emitter without looking at kLoopAllowed, and this emitter exists from Initialize on.
bool ClientRepairTerminal::Update(float dt) {
    const bool result = ClientTerminal::Update(dt);
    if (loopSound != nullptr && (useState & kLoopAllowed) != 0) {
        loopSound->Update(LoopPosition());
    }
    return result;
}

// Companions take the terminal's position as it is, without an offset, the same as when they were
// created.
void ClientRepairTerminal::OnPositionChanged() {
    ClientTerminal::OnPositionChanged();
    const auto* repair = As<const RepairTerminal>(mGameObject);
    if (repair == nullptr) {
        return;
    }
    for (GameObject* companion :
         {repair->GetAggregateRearmTerminal(), repair->GetAggregateBFMTerminal(),
          repair->GetAggregateRechargeTerminal()}) {
        if (companion != nullptr) {
            companion->SetPosition(mGameObject->GetPosition());
        }
    }
}

void ClientRepairTerminal::OnOrientationChanged() {
    // Only the companions turn: the terminal's own meshes keep the angles
    // they were placed with.
    const auto* repair = As<const RepairTerminal>(mGameObject);
    if (repair == nullptr) {
        return;
    }
    // The angles are copied, so turning a companion cannot change them in the middle of the loop.
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    for (GameObject* companion :
         {repair->GetAggregateRearmTerminal(), repair->GetAggregateBFMTerminal()}) {
        if (companion != nullptr) {
            companion->SetOrientation(angles[0], angles[1], angles[2]);
        }
    }
    if (GameObject* recharge = repair->GetAggregateRechargeTerminal()) {
        const int32_t turn = FILE_LOCAL::HasRepairFlag(mGameObject, TerminalProperties::kIsCrystal)
                                 ? FILE_LOCAL::kCrystalCompanionTurn
                                 : 0;
        // The turn is added to the third angle alone. With a third angle of 1000, a crystal
        // terminal's companion gets 9192 and any other gets 1000.
        recharge->SetOrientation(angles[0], angles[1], angles[2] + turn);
    }
}

void ClientRepairTerminal::SetSpherePack(E3DHandle pack) {
    ClientTerminal::SetSpherePack(pack);
    ExcludeFromRayTraces(Engine(), pack);
}
