// First-time help (experience events) and the heavy exosuit's autorun.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/Resource.h"
#include "core/files/ResourceRecord.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {
namespace FILE_LOCAL {

// Shows first-time help once per event name, steers the autorun and hands out the soldier's timed
// events. An event name is checked against the names already shown, its texts are gathered from
// the database, the soldier or the object, and MarkExperienceEventShown finally remembers it.
// Autorun moves through bits in mStateBits: StartAutorun sets the delay bit, the timed event
// trades it for the accelerating bit, and UpdateAutorunSpeed ends either ramp. OnTimedEvent tries
// its own event types first, then AvatarCondition, then the base class.
bool IsNullOrEmpty(StringRef name) {
    return name.IsNull() || name.c_str() == nullptr || name.c_str()[0] == '\0';
}

// A record's text of the key, searching its parents; false without one.
bool RecordText(const ResourceRecord& record, const char* key, StringRef& out) {
    return record.GetProperty(InternName(key), out);
}

bool OwnText(const GameObject& object, const std::string& key, StringRef& out) {
    return object.LookupProperty(InternName(key.c_str()), out);
}

// Reads leading decimal digits and ignores what follows: "12abc" gives 12, and text without a
// leading number gives 0.
int32_t ToInt(StringRef text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The object's own xp values as a help record.
AvatarCondition::ExperienceEventRecord ObjectRecord(const GameObject& object) {
    AvatarCondition::ExperienceEventRecord record;
    const GameObjectProperties* properties = object.GetProperties();
    // An object without properties yields the record just as it was constructed.
    if (properties == nullptr) {
        return record;
    }
    record.message = properties->xpMessage;
    record.sound = properties->xpSound;
    record.description = properties->xpDescription;
    record.checklistDescription = properties->xpChecklistDescription;
    record.repeat = properties->xpRepeat;
    record.decay = static_cast<int32_t>(properties->xpDecay);
    record.active = true;
    return record;
}

bool TestXpFlag(const GameObject& object, uint32_t bit) {
    const GameObjectProperties* properties = object.GetProperties();
    return properties != nullptr && properties->TestObjectFlag(bit);
}

}  // namespace FILE_LOCAL
}  // namespace

// --- experience events -------------------------------------------------------------------------

void AvatarCondition::ReadExperienceEvent(StringRef name, ExperienceEventRecord& record) const {
    using namespace FILE_LOCAL;
    // The record is filled in place: an empty name, an unknown database entry or an absent key
    // leaves the caller's values standing.
    if (IsNullOrEmpty(name)) {
        return;
    }
    const char* text = name.c_str();
    StringRef value;
    // Only the first three characters decide. Names starting with "map" or "ugd" are database
    // records of their own with fixed xp_ keys, and they do not become active merely by being
    // found.
    if (std::strncmp(text, "map", 3) == 0 || std::strncmp(text, "ugd", 3) == 0) {
        Resource* database = PropertiesManager::GetGameObjectsDatabase();
        const ResourceRecord* entry = database != nullptr ? database->FindRecord(name) : nullptr;
        if (entry == nullptr) {
            return;
        }
        if (RecordText(*entry, "xp_active", value)) {
            // ToInt gives 0 for a word such as "true", so a leading 't' is accepted as well as a
            // positive number.
            record.active = ToInt(value) > 0 || value.c_str()[0] == 't';
        }
        if (RecordText(*entry, "xp_decay", value)) {
            record.decay = ToInt(value);
        }
        if (RecordText(*entry, "xp_description", value)) {
            record.description = value;
        }
        if (RecordText(*entry, "xp_checklist_description", value)) {
            record.checklistDescription = value;
        }
        if (RecordText(*entry, "xp_sound", value)) {
            record.sound = value;
        }
        if (RecordText(*entry, "xp_message", value)) {
            record.message = value;
        }
        if (RecordText(*entry, "xp_repeat", value)) {
            record.repeat = ToInt(value);
        }
        return;
    }
    // Any other name counts as active even without keys of its own.
    record.active = true;
    // The name is the prefix of its keys on the soldier's own object: for "jump" the decay is read
    // from "jump_decay" and the text from "jump_description".
    const std::string base(text);
    if (OwnText(*mSoldier.mGameObject, base + "_decay", value)) {
        record.decay = ToInt(value);
    }
    if (OwnText(*mSoldier.mGameObject, base + "_description", value)) {
        record.description = value;
    }
    if (OwnText(*mSoldier.mGameObject, base + "_checklist_description", value)) {
        record.checklistDescription = value;
    }
    if (OwnText(*mSoldier.mGameObject, base + "_sound", value)) {
        record.sound = value;
    }
    if (OwnText(*mSoldier.mGameObject, base + "_message", value)) {
        record.message = value;
    }
    if (OwnText(*mSoldier.mGameObject, base + "_repeat", value)) {
        record.repeat = ToInt(value);
    }
}

bool AvatarCondition::MayShowHelp() const {
    SessionFace* game = mSoldier.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr && !hud->notices->IsHelpBlocked() &&
           ClientSettings::Get().IsFlagSet(ClientSettings::kDisplayHelpHints) &&
           mSoldier.mGameObject->TestFlag(GameObject::kFlagActive);
}

void AvatarCondition::ShowHelp(const ExperienceEventRecord& record, GameObject& object, bool flag) {
    (void)object;
    SessionFace* game = mSoldier.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (hud == nullptr) {
        return;
    }
    // An absent message becomes an empty string, so the queue gets a valid pointer and the entry
    // is queued even without text.
    const char* message = FILE_LOCAL::IsNullOrEmpty(record.message) ? "" : record.message.c_str();
    (void)hud->notices->QueueExclamationHelp(message, static_cast<float>(record.decay),
                                             flag ? 1 : 0);
    // The game needs no check here, because a HUD was found only through a non-null game.
    if (!FILE_LOCAL::IsNullOrEmpty(record.description)) {
        game->PrintChatLine(record.description.c_str());
    }
}

void ClientAvatar::ShowExperienceEvent(GameObject* object, StringRef name, bool flag) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    // Nothing is recorded on this way out, so an event refused because help is blocked or switched
    // off can be raised again later.
    if (IsNullOrEmpty(name) || mCondition.HasShownExperienceEvent(name) ||
        avatar.HasFirstTimeEvent(name) || object == nullptr || !mCondition.MayShowHelp()) {
        return;
    }
    // The soldier's own events need no view test. Their texts are looked up by name, and the event
    // is recorded right after the help is queued.
    if (object == mGameObject) {
        ExperienceEventRecord record;
        mCondition.ReadExperienceEvent(name, record);
        if (!record.active) {
            return;
        }
        mCondition.ShowHelp(record, *object, flag);
        avatar.AddFirstTimeEventNotify(name, object->GetGuid());
        return;
    }
    const bool onUse = TestXpFlag(*object, GameObjectProperties::kXpActivateOnUse);
    // Without this bit an object must be drawn or marked for activation on use. An object that is
    // neither is dropped unrecorded, so it can raise its event once it is seen. With the bit set,
    // the object goes straight to the help queue.
    if (!mStateBits.Test(kBitRaiseRegardlessOfView)) {
        const ClientGameObject* client = Of(object);
        const bool inView = client != nullptr && client->TestFlag(Flag::kDrawn);
        if (!inView && !onUse) {
            return;
        }
        if (inView && !onUse && !TestXpFlag(*object, GameObjectProperties::kXpHelpActive)) {
            // Seen but no help entry: its sound and text, recorded at once.
            SessionFace* game = Session();
            const ExperienceEventRecord record = ObjectRecord(*object);
            KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
            if (host != nullptr && !IsNullOrEmpty(record.sound)) {
                host->PlaySound(record.sound.c_str());
            }
            if (game != nullptr && !IsNullOrEmpty(record.description)) {
                game->PrintChatLine(record.description.c_str());
            }
            avatar.AddFirstTimeEventNotify(name, object->GetGuid());
            return;
        }
    }
    // The help window records the object's event when the entry is taken.
    mCondition.ShowHelp(ObjectRecord(*object), *object, flag);
}

// An object without an event name needs no test here, since ShowExperienceEvent returns on an
// empty one.
void AvatarCondition::RaiseObjectExperienceEvent(GameObject& object, bool flag) {
    mSoldier.ShowExperienceEvent(&object, object.GetXpEvent(), flag);
}

// Asks both the local set and the avatar's own list. It does not ask whether help may be shown
// now, so true is no promise that ShowExperienceEvent will show something.
bool AvatarCondition::IsNewExperienceEvent(StringRef name) const {
    return !FILE_LOCAL::IsNullOrEmpty(name) && !HasShownExperienceEvent(name) &&
           !mSoldier.GetAvatar()->HasFirstTimeEvent(name);
}

void ClientAvatar::OnFirstTimeEventAdded(StringRef name, GameObject* object) {
    // The set of shown names is the guard against repeats: a name already in it is neither
    // reported nor marked again.
    if (FILE_LOCAL::IsNullOrEmpty(name) || mCondition.HasShownExperienceEvent(name)) {
        return;
    }
    SessionFace* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    // Only the player's own events are ours to report: another soldier's
    // would go out as our request.
    if (object != nullptr && IsLocalPlayer() && host != nullptr && host->IsWorldConnected()) {
        if (KorvaneComm* comm = host->GetWorldSession()) {
            AvatarFirstTimeEventMessage message(mGameObject->GetGuid(), name.c_str(),
                                                object->GetGuid());
            (void)comm->SendNetMessage(message, true);
        }
    }
    // The name is marked whether or not a message went out, so a later call with the same name
    // sends none.
    mCondition.MarkExperienceEventShown(name);
}

void AvatarCondition::MarkExperienceEventShown(StringRef name) {
    // The name enters the set before the avatar is told, so a call coming back into
    // OnFirstTimeEventAdded for it would return at the first check. The second member is true only
    // for a new name, which keeps the avatar from being told twice.
    if (mShownExperienceEvents.insert(name).second) {
        mSoldier.GetAvatar()->AddFirstTimeEvent(name);
    }
}

// --- autorun -------------------------------------------------------------------------------------

bool ClientAvatar::StartAutorun() {
    Avatar& avatar = *GetAvatar();
    Armor* armor = avatar.GetArmor();
    // Refused while an overdrive armor's capacitor is engaged or when autorun is already on.
    // Nothing has been changed by then, so a running delay or ramp goes on undisturbed.
    if ((armor != nullptr && armor->HasOverdrive() &&
         avatar.TestAvatarFlag(Avatar::kCapacitorEngaged)) ||
        avatar.TestAvatarFlag(Avatar::kAutorun)) {
        return false;
    }
    // A new autorun begins in the delay state alone; a ramp bit left from an earlier run would
    // make the speed change before the delay is over.
    mStateBits.Set(kBitAutorunDelay);
    mStateBits.Clear(kBitAutorunAccelerating);
    mStateBits.Clear(kBitAutorunDecelerating);
    mControls.ShowCenterMessage("@AutorunEngage");
    avatar.SetAutorun(true);
    if (KorvaneComm* comm = mControls.WorldSession()) {
        comm->SendGenericAction17Or18(true);
    }
    // A negative delay is raised to 0 before the cast, since -1 would otherwise become 4294967295
    // ms.
    const uint32_t delay =
        armor != nullptr ? static_cast<uint32_t>(std::max(armor->GetAutorunInitDelayMs(), 0)) : 0u;
    (void)CancelTimedEvent(mAutorunEvent);
    // The event held before is cancelled first. Were only the pointer replaced, the old event
    // would still fire and start the acceleration early.
    mAutorunEvent = ScheduleTimedEvent(kEventAutorunDelay, delay, 0, 0, 0);
    return true;
}

// At once, this clears the delay, switches autorun off, tells the server and returns true.
// Otherwise it returns false while the initial delay runs, and after that only sets the
// decelerating bit; true then means the slowing has begun, and UpdateAutorunSpeed finishes the
// job.
bool ClientAvatar::StopAutorun(bool atOnce) {
    mStateBits.Clear(kBitAutorunAccelerating);
    if (atOnce) {
        mStateBits.Clear(kBitAutorunDelay);
        (void)CancelTimedEvent(mAutorunEvent);
        mControls.ShowCenterMessage("@AutorunDisengage");
        GetAvatar()->SetAutorun(false);
        if (KorvaneComm* comm = mControls.WorldSession()) {
            comm->SendGenericAction17Or18(false);
        }
        return true;
    }
    if (mStateBits.Test(kBitAutorunDelay)) {
        return false;
    }
    mStateBits.Set(kBitAutorunDecelerating);
    return true;
}

// Call this only while a ramp is running: whatever is not accelerating counts as decelerating, so
// a call with neither bit set would slow the soldier and end his autorun.
float ClientAvatar::UpdateAutorunSpeed(float dt) {
    Avatar& avatar = *GetAvatar();
    const Armor* armor = avatar.GetArmor();
    const float walk = avatar.GetWalkSpeed();
    const float run = avatar.GetRunSpeed();
    // The gap between the speeds times the frame in milliseconds, to be divided by the ramp time
    // in milliseconds. With walk 4, run 10 and dt 0.05 the step is 300; a ramp of 1500 ms then
    // adds 0.2 a frame and takes 30 frames, or 1.5 s.
    const float step = (run - walk) * dt * 1000.0f;
    if (mStateBits.Test(kBitAutorunAccelerating)) {
        // The ramp starts from walking speed: a slower soldier is lifted to it in one frame and
        // gains speed from the next.
        if (mSpeed < walk) {
            return walk;
        }
        // A ramp time of 0 reaches the end at once instead of dividing by it.
        const uint32_t accel = armor != nullptr ? armor->GetAutorunAcceltimeMs() : 0u;
        const float speed = accel > 0 ? mSpeed + step / static_cast<float>(accel) : run;
        if (speed >= run) {
            mStateBits.Clear(kBitAutorunAccelerating);
            return run;
        }
        return speed;
    }
    const uint32_t decel = armor != nullptr ? armor->GetAutorunDeceltimeMs() : 0u;
    const float speed = decel > 0 ? mSpeed - step / static_cast<float>(decel) : walk;
    if (speed <= walk) {
        // The slow stop ends here with the same message, flag change and server notice that
        // StopAutorun gives at once, held back until walking speed is reached.
        mStateBits.Clear(kBitAutorunDecelerating);
        mControls.ShowCenterMessage("@AutorunDisengage");
        avatar.SetAutorun(false);
        if (KorvaneComm* comm = mControls.WorldSession()) {
            comm->SendGenericAction17Or18(false);
        }
        return walk;
    }
    return speed;
}

bool ClientAvatar::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event != nullptr && event->type == kEventAutorunDelay) {
        // The held pointer is dropped only if it is this very event; a newer one stored since then
        // must stay cancellable.
        if (event == mAutorunEvent) {
            mAutorunEvent = nullptr;
        }
        mStateBits.Clear(kBitAutorunDelay);
        mStateBits.Set(kBitAutorunAccelerating);
        return true;
    }
    if (event != nullptr && event->type == kEventStep) {
        const int32_t data = event->userValue;
        // Dropped before the step is handed on, so a handler that stores a new event here would
        // not have it wiped afterwards.
        if (event == mSeatExitEvent) {
            mSeatExitEvent = nullptr;
        }
        // All steps share one event type and are told apart by the user value. The first matching
        // range or value wins, and whatever matches none goes to the seat, so a new step needs its
        // own branch before the last one.
        if (data >= kStepDrawn && data <= kStepPutAwayLast) {
            mArms.OnHolsterStep(data);
        } else if (data >= kStepClipHidden && data <= kStepActionWait) {
            mArms.OnWeaponStep(data);
        } else if (data == kStepAnchored || data == kStepUnanchored) {
            mBody.OnAnchorStep(data);
        } else if (data == kStepGrenadeReady) {
            mArms.OnGrenadeReady();
        } else if (data == kStepDeathSettled) {
            // PlayDeath schedules this for the length of the death animation, so the collision
            // cylinder is placed around the root bone where the body came to rest.
            UpdateCollisionShape();
        } else if (data == kStepZipAttachCooldown) {
            if (event == mZipAttachCooldown) {
                mZipAttachCooldown = nullptr;
            }
        } else {
            mSeat.OnSeatStep(data);
        }
        return true;
    }
    if (event != nullptr &&
        (event->type == kEventZipContactGuard || event->type == kEventCargoContactGuard)) {
        // A reference to the pointer lets the same lines clear whichever guard the event belongs
        // to.
        TimedEvent*& guard =
            event->type == kEventZipContactGuard ? mZipContactGuard : mCargoContactGuard;
        if (event == guard) {
            guard = nullptr;
        }
        return true;
    }
    if (event != nullptr && event->type == kEventFireAnimation) {
        if (event == mFireAnimationEvent) {
            mFireAnimationEvent = nullptr;
        }
        mArms.PlayWeaponFireAnimation();
        return true;
    }
    if (event != nullptr && event->type == kEventPlantAfterCrouch) {
        GetAvatar()->NotifyAdvancedAceHeld();
        return true;
    }
    if (event != nullptr && event->type == kEventPlantingWatch) {
        // Here a stale event does nothing at all: the deployable is put down only for the watch
        // still held.
        if (event == mPlantingWatch) {
            mPlantingWatch = nullptr;
            mArms.PutDownDeployable();
        }
        return true;
    }
    if (event != nullptr && event->type == kEventLeftVehicle) {
        if (event == mLeftVehicleEvent) {
            mLeftVehicleEvent = nullptr;
        }
        mLeftVehicleGuid = 0;
        return true;
    }
    // Only the type is passed on, so these handlers cannot tell a stale event from the current
    // one.
    if (event != nullptr && mCondition.OnStateTimedEvent(event->type)) {
        return true;
    }
    return ClientGameObject::OnTimedEvent(now, event);
}

// True means the event is used up; false lets OnTimedEvent pass it to the base class.
bool AvatarCondition::OnStateTimedEvent(int32_t type) {
    switch (type) {
        case ClientAvatar::kEventBallDropped:
            mSoldier.GetAvatar()->AssignAvatarFlag(20, false);
            return true;
        case ClientAvatar::kEventTeleportArrival:
            // The arrival ends: the shared object announces it with zeros.
            mSoldier.mGameObject->SetTeleporting(false);
            return true;
        case 10:
            mSoldier.mStateBits.Clear(78);
            return true;
        case ClientAvatar::kEventShieldDropped:
            mSoldier.mLooks.OnShieldDropped();
            return true;
        case ClientAvatar::kEventDeployBusyEnd:
            mSoldier.mStateBits.Clear(ClientAvatar::kBitDeployBusy);
            return true;
        case ClientAvatar::kEventZipRequestGuard:
            mSoldier.mZipRequestGuard = nullptr;
            return true;
        // Taken without any effect, so that it does not reach the base class.
        case 16:
            return true;
        case ClientAvatar::kEventChargeSettled:
            mSoldier.mStateBits.Clear(ClientAvatar::kBitChargeSettling);
            return true;
        default:
            return false;
    }
}
