#include "knclient/objects/terminals/ClientProximityTerminals.h"

#include "game_engine/Engine3d.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

namespace {
namespace FILE_LOCAL {

// The engine's argument for "this mesh state itself".
constexpr int32_t kOwnMeshState = 9;
// Loops of terminals play in 3-D with no extra flags.
constexpr uint32_t kLoopPlayFlags = 0;

const StringRef& ActiveKey() {
    static const StringRef key = InternName("active");
    return key;
}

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

ClientProximityTerminal::~ClientProximityTerminal() {
    DropLoopSound();
}

void ClientProximityTerminal::SetInUse(bool inUse) {
    if (auto* medical = dynamic_cast<MedicalTerminal*>(mGameObject)) {
        medical->SetProximityUseActive(inUse);
    } else if (auto* repair = dynamic_cast<RepairTerminal*>(mGameObject)) {
        repair->SetProximityUseActive(inUse);
    } else if (auto* recharge = dynamic_cast<AncientWeaponRechargeTerminal*>(mGameObject)) {
        recharge->SetProximityUseActive(inUse);
    }
}

bool ClientProximityTerminal::IsInUse() const {
    if (const auto* medical = dynamic_cast<const MedicalTerminal*>(mGameObject)) {
        return medical->IsProximityUseActive();
    }
    if (const auto* repair = dynamic_cast<const RepairTerminal*>(mGameObject)) {
        return repair->IsProximityUseActive();
    }
    if (const auto* recharge = dynamic_cast<const AncientWeaponRechargeTerminal*>(mGameObject)) {
        return recharge->IsProximityUseActive();
    }
    return false;
}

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
    if (!loopSound->Set(entry, true, FILE_LOCAL::kLoopPlayFlags)) {
        loopSound.reset();
        return false;
    }
    return true;
}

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

bool ClientProximityTerminal::Update(float dt) {
    const bool result = ClientTerminal::Update(dt);
    if (loopSound != nullptr) {
        loopSound->Update(LoopPosition());
    }
    return result;
}

// --- medical -----------------------------------------------------------------------

ClientMedicalTerminal::~ClientMedicalTerminal() = default;

bool ClientMedicalTerminal::IsUsable() const {
    const auto* terminal = dynamic_cast<const Terminal*>(mGameObject);
    if (terminal != nullptr &&
        terminal->HasTerminalFlag(TerminalProperties::kRequiresModuleForActivation)) {
        return false;
    }
    return ClientTerminal::IsUsable();
}

void ClientMedicalTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (!FILE_LOCAL::IsOwnUseChange(message, mGameObject) || MeshState().IsNull()) {
        return;
    }
    if (IsInUse()) {
        FadeActive(true);
        PlayTerminalSound(GetActivateSound());
        if (MakeLoopSound()) {
            RegisterClockObserver();
        }
    } else {
        FadeActive(false);
        UnregisterClockObserver();
        DropLoopSound();
        PlayTerminalSound(GetDeactivateSound());
    }
}

// --- recharge ------------------------------------------------------------------------

ClientAncientWeaponRechargeTerminal::~ClientAncientWeaponRechargeTerminal() = default;

Vector3d ClientAncientWeaponRechargeTerminal::LoopPosition() const {
    return mGameObject->GetPosition();
}

void ClientAncientWeaponRechargeTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (!FILE_LOCAL::IsOwnUseChange(message, mGameObject)) {
        return;
    }
    if (IsInUse()) {
        FadeActive(true);
        PlayTerminalSound(GetActivateSound());
        if (MakeLoopSound()) {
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

void ClientAncientWeaponRechargeTerminal::SetSpherePack(E3DHandle pack) {
    ClientTerminal::SetSpherePack(pack);
    ExcludeFromRayTraces(Engine(), pack);
}

// --- repair --------------------------------------------------------------------------

ClientRepairTerminal::~ClientRepairTerminal() {
    (void)CancelTimedEvent(pendingFadeIn);
}

bool ClientRepairTerminal::Initialize() {
    const bool result = ClientTerminal::Initialize();
    if (result) {
        // The loop waits, bound to its entry, until the terminal expands.
        (void)MakeLoopSound();
    }
    return result;
}

void ClientRepairTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    if (!FILE_LOCAL::IsOwnUseChange(message, mGameObject)) {
        return;
    }
    inUseCount += IsInUse() ? 1 : -1;
    if (inUseCount < 0) {
        // A stop the terminal never saw start: nothing is left to retract.
        inUseCount = 0;
    }
    engine3d::Engine3d* engine = Engine();
    const E3DHandle state = MeshState();
    if (inUseCount > 0 && (useState & kExpanded) == 0 && !state.IsNull()) {
        pendingFadeIn = ScheduleTimedEvent(kFadeInEvent, kFadeInDelayMs, 0, 0, 0);
        if (engine != nullptr) {
            (void)engine->TriggerAnimation(state, InternName("expand"), FILE_LOCAL::kOwnMeshState);
        }
        PlayTerminalSound(GetActivateSound());
        useState |= kLoopAllowed | kExpanded;
        RegisterClockObserver();
    } else if (inUseCount == 0 && (useState & kExpanded) != 0) {
        if (engine != nullptr && !state.IsNull()) {
            (void)engine->TriggerAnimation(state, InternName("retract"), FILE_LOCAL::kOwnMeshState);
        }
        // The key was never faded in while its fade-in was still pending.
        if (pendingFadeIn == nullptr || !CancelTimedEvent(pendingFadeIn)) {
            FadeActive(false);
        }
        pendingFadeIn = nullptr;
        if (loopSound != nullptr) {
            loopSound->Stop();
        }
        PlayTerminalSound(GetDeactivateSound());
        useState &= static_cast<uint8_t>(~(kLoopAllowed | kExpanded));
    }
}

bool ClientRepairTerminal::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event != nullptr && event->type == kFadeInEvent) {
        FadeActive(true);
        pendingFadeIn = nullptr;
        return true;
    }
    return ClientTerminal::OnTimedEvent(now, event);
}

bool ClientRepairTerminal::Update(float dt) {
    const bool result = ClientTerminal::Update(dt);
    if (loopSound != nullptr && (useState & kLoopAllowed) != 0) {
        loopSound->Update(LoopPosition());
    }
    return result;
}

void ClientRepairTerminal::SetSpherePack(E3DHandle pack) {
    ClientTerminal::SetSpherePack(pack);
    ExcludeFromRayTraces(Engine(), pack);
}
