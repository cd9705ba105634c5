/*
 * Turns changes of the pad's flags 18 and 19 into phase effects, animations and sounds.
 * HandleAction alters those flags, Notify reacts to the messages about them, and SetPadState shows
 * the matching phase. Between phases, timed events carry the sequence on through OnTimedEvent:
 * charge follows deployment, and the empire effect follows activation. In offline play a further
 * event sets flag 19 itself and sends the same message that an activation by action sends. Pending
 * phase events must be dropped before a new sequence starts, or a late one would put the pad back
 * into an earlier phase.
 */
#include "knclient/objects/buildings/ClientTeleportPad.h"

#include <vector>

#include "core/FileLocal.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knobjects/shared/buildings/pads/TeleportPad.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {
constexpr const char* kPackage = "router_telepad";
constexpr uint32_t kEffectKind = 1;
constexpr uint32_t kSoundFlags = 1;

StringRef Name(const char* text) {
    return InternName(text);
}
}  // namespace FILE_LOCAL
}  // namespace

// The cast gives null when the record is of another type, so code that reads mPadProperties checks
// it first.
ClientTeleportPad::ClientTeleportPad(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mPadProperties(dynamic_cast<ClientTeleportPadProperties*>(properties)) {}

ClientTeleportPad::~ClientTeleportPad() {
    (void)CancelTimedEvent(mActivateEvent);
    (void)CancelTimedEvent(mActivateSoundEvent);
    mAnimation.reset();
}

// The class is checked before the static cast, so an object of another kind gives null instead of
// a wrongly typed pointer.
TeleportPad* ClientTeleportPad::GetPad() const {
    return mGameObject->IsKindOf(ObjectClassId::TeleportPad)
               ? static_cast<TeleportPad*>(mGameObject)
               : nullptr;
}

// When the base fails, mAnimation stays null. The phase code allows for that and then works with
// effects alone.
bool ClientTeleportPad::Initialize() {
    if (!ClientGameObject::Initialize()) {
        return false;
    }
    InitializeEffectPackages();
    mAnimation = std::make_unique<ClientAnimationSystem>(Engine());
    mAnimation->Observe(mGameObject);
    mAnimation->SetPackageName(FILE_LOCAL::Name(FILE_LOCAL::kPackage));
    mAnimation->SetEnabled(true);
    return true;
}

StringRef ClientTeleportPad::GetAnimationPackageName() const {
    return FILE_LOCAL::Name(FILE_LOCAL::kPackage);
}

// Without a session the pad counts as online, so it starts no activation timer of its own.
bool ClientTeleportPad::IsOffline() const {
    SessionFace* game = Session();
    return game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
}

bool ClientTeleportPad::HasTimedEvents() const {
    GameObjectManager* manager = mGameObject->GetManager();
    return manager != nullptr && manager->GetTimedEventManager() != nullptr;
}

void ClientTeleportPad::DropPadEvents() {
    // Only the pad's own phase events go: the base's holders keep theirs.
    mActivateEvent = nullptr;
    mActivateSoundEvent = nullptr;
    // The loop runs over a copy, so it stays valid even if detaching an event changes the list.
    const std::vector<TimedEvent*> pending = events;
    for (TimedEvent* event : pending) {
        // The range test relies on the four pad events having consecutive numbers, 6 to 9. A new
        // pad event must fall inside the range, or it would survive a restart of the sequence.
        if (event != nullptr && event->type >= kEventCharge && event->type <= kEventEmpireEffect) {
            TimedEventScheduler::Detach(event);
        }
    }
}

StringRef ClientTeleportPad::EmpireEffectName(int32_t empire) {
    switch (empire) {
        case 0:
            return FILE_LOCAL::Name("active_au");
        case 1:
            return FILE_LOCAL::Name("active_ol");
        default:
            return FILE_LOCAL::Name("active_zu");
    }
}

// Shows one phase by fading its effect in and the others out, so it can be called from any earlier
// phase. A pad inside a container shows none, and the call does nothing.
void ClientTeleportPad::SetPadState(int32_t state, bool finish) {
    if (HasContainer()) {
        return;
    }
    FadeEffect(FILE_LOCAL::Name("deploy"), 0, state == kDeploy, 0);
    if (state == kDeploy && mAnimation != nullptr) {
        mAnimation->PlayAnimation(FILE_LOCAL::Name("deploy"), finish);
    }
    FadeEffect(FILE_LOCAL::Name("charge"), 0, state == kCharge, 0);
    if (state == kCharge && mAnimation != nullptr) {
        mAnimation->PlayAnimation(FILE_LOCAL::Name("charge"), finish);
    }
    // The empire effect is not faded in here but by an event 1100 ms later. The early return keeps
    // the fade-out at the end from being applied to the active phase.
    if (state == kActive) {
        (void)ScheduleTimedEvent(kEventEmpireEffect, kEmpireEffectDelayMs, 0, 0, 0);
        if (mAnimation != nullptr) {
            mAnimation->PlayAnimation(FILE_LOCAL::Name("active"), finish);
        }
        return;
    }
    // Reached by each state but kActive: leaving the active phase also takes the empire's colour
    // away.
    FadeEffect(EmpireEffectName(mGameObject->GetEmpire()), 0, false, 0);
}

void ClientTeleportPad::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    // The base sees every message first; from here on only those about this pad count.
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    switch (message->mCode) {
        case TeleportPad_ActiveChanged:
            // Only switching on is shown here; when flag 19 has been cleared, the message changes
            // nothing on the pad.
            if (mGameObject->TestFlag(GameObject::kFlag19)) {
                if (HasTimedEvents()) {
                    DropPadEvents();
                }
                // All three phases are passed through in order, so a pad that becomes active
                // before its charge event still ends in the same state as one that went through
                // the whole sequence.
                SetPadState(kDeploy, true);
                SetPadState(kCharge, true);
                SetPadState(kActive, false);
            }
            break;
        case GameObject_Flag18Changed: {
            // Withdrawing the deployment needs no work here, and without a timed event manager the
            // sequence could not go on past its first phase.
            if (!HasTimedEvents() || !mGameObject->TestFlag(GameObject::kFlag18)) {
                break;
            }
            // A second deployment starts the sequence afresh, so events left from the first must
            // not fire into it.
            DropPadEvents();
            SetPadState(kDeploy, false);
            // The charge phase waits a little longer than the deploy animation lasts: an animation
            // of 2 s gives 1.1 * 2 * 1000, about 2200 ms. Without an animation system the delay is
            // 0.
            const float deploy =
                mAnimation != nullptr ? mAnimation->GetDuration(FILE_LOCAL::Name("deploy")) : 0.0f;
            (void)ScheduleTimedEvent(kEventCharge,
                                     static_cast<uint32_t>(kChargeDelayFactor * deploy * 1000.0f),
                                     0, 0, 0);
            // Both delays count from deployment: the sound comes at 60000 - 10000 = 50000 ms and
            // the activation at 60000 ms.
            if (IsOffline()) {
                mActivateEvent = ScheduleTimedEvent(kEventActivate, kActivateDelayMs, 0, 0, 0);
                mActivateSoundEvent = ScheduleTimedEvent(
                    kEventActivateSound, kActivateDelayMs - kActivateWarningMs, 0, 0, 0);
            }
            break;
        }
        case GameObject_Destroyed:
        case GameObject_Deleting:
            // kAllOut equals none of the phases tested in SetPadState, so each fade call there
            // becomes a fade-out and no animation starts.
            SetPadState(kAllOut, false);
            break;
        default:
            break;
    }
}

bool ClientTeleportPad::OnTimedEvent(uint32_t now, TimedEvent* event) {
    switch (event->type) {
        case kEventCharge:
            SetPadState(kCharge, false);
            return true;
        case kEventActivate:
            // The event has fired, so the pointer is dropped; the destructor would otherwise try
            // to cancel a finished event.
            mActivateEvent = nullptr;
            // The pad may already be active by other means, and then the flag change and its
            // message must not be repeated.
            if (!mGameObject->TestFlag(GameObject::kFlag19)) {
                mGameObject->AssignFlag(GameObject::kFlag19, true);
                mGameObject->SendMessage(TeleportPad_ActiveChanged);
            }
            return true;
        case kEventActivateSound:
            mActivateSoundEvent = nullptr;
            if (mPadProperties != nullptr) {
                PlaySoundAtRoot(mPadProperties->GetActivateSound());
            }
            return true;
        case kEventEmpireEffect:
            // The empire is read when the event fires, so a change during the delay still gives
            // the right colour.
            FadeEffect(EmpireEffectName(mGameObject->GetEmpire()), 0, true, 0);
            return true;
        default:
            return ClientGameObject::OnTimedEvent(now, event);
    }
}

bool ClientTeleportPad::SetAttribute(uint32_t id, int32_t value) {
    if (id != kLinkAttribute) {
        return ClientGameObject::SetAttribute(id, value);
    }
    GameObjectManager* manager = mGameObject->GetManager();
    // Only the low 16 bits name the object: a value of 0x12345 looks up 0x2345.
    const auto guid = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    // Without a manager the link is cleared, not left at its old object.
    mGameObject->SetLinkedObject(manager != nullptr ? manager->GetObject(guid) : nullptr);
    return true;
}

bool ClientTeleportPad::HandleAction(uint32_t code) {
    switch (code) {
        case kActionDeploy:
        case kActionUndeploy:
            mGameObject->SetFlag18(code == kActionDeploy);
            return true;
        case kActionActivate:
        case kActionDeactivate: {
            const bool on = code == kActionActivate;
            // The message goes out only on a real change, so repeating an activate action does not
            // replay the active phase.
            if (mGameObject->TestFlag(GameObject::kFlag19) != on) {
                mGameObject->AssignFlag(GameObject::kFlag19, on);
                mGameObject->SendMessage(TeleportPad_ActiveChanged);
            }
            return true;
        }
        case kActionTeleportAway:
        case kActionTeleportIn:
            PlayTeleportCue(code == kActionTeleportAway);
            return true;
        default:
            return ClientGameObject::HandleAction(code);
    }
}

// Climbs to the outermost parent, so a carried pad is heard and seen where its carrier stands. A
// pad without a parent gives its own position.
Vector3d ClientTeleportPad::RootPosition() {
    GameObject* root = mGameObject;
    while (root->GetParent() != nullptr) {
        root = root->GetParent();
    }
    return root->GetPosition();
}

void ClientTeleportPad::PlaySoundAtRoot(const SoundEntry& entry) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    (void)queue->QueueSoundRequest(entry.name, 1, RootPosition(), entry.second, entry.first,
                                   FILE_LOCAL::kSoundFlags);
}

void ClientTeleportPad::PlayTeleportCue(bool away) {
    // Sound and effect are independent: without pad properties the cue is silent, but its effect
    // is still queued.
    if (mPadProperties != nullptr) {
        PlaySoundAtRoot(away ? mPadProperties->GetTeleportAwaySound()
                             : mPadProperties->GetTeleportInSound());
    }
    DeferredCommandQueue* queue = Queue();
    const StringRef effect =
        FILE_LOCAL::Name(HasContainer() ? "router_teleport" : "router_telepad_teleportation");
    if (queue == nullptr || effect.IsNull()) {
        return;
    }
    // The place is the outermost parent's, while the angles are the pad's own.
    const Vector3d at = RootPosition();
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    (void)queue->QueueEffectCreate(effect, nullptr, &at, angles.data(), FILE_LOCAL::kEffectKind);
}

void ClientTeleportPad::Render(const ClientRenderContext& context) {
    // A carried pad's meshes go with its carrier's.
    if (!HasContainer()) {
        ClientGameObject::Render(context);
    }
}

StringRef ClientTeleportPad::GetAmbientSound() const {
    // The ambient sound belongs to the active pad only, so it ends when flag 19 is cleared or the
    // pad is destroyed.
    if (!mGameObject->TestFlag(GameObject::kFlag19) || mGameObject->IsDestroyed()) {
        return StringRef::NullName();
    }
    return ClientGameObject::GetAmbientSound();
}

void ClientTeleportPad::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    // The record is looked up again by class name, since the pointer from the constructor may no
    // longer be the current one. Without a manager the old pointer stays.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mPadProperties = manager->GetClientTeleportPadProperties(mGameObject->GetClassName());
    }
}
