// The server's numbered actions on objects (generator alarms, use timers,
// order-terminal checks, item sounds, links, cargo refusals) and its sounds
// at a place.
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"

namespace {
namespace FILE_LOCAL {

// These are the codes the receiver below handles once the object's own client handler has declined
// them. They are compared directly with the code in the message, so the numbers belong to the wire
// format and cannot be renumbered on one side. A code not listed here falls to the switch's
// default and does nothing.
enum ObjectAction : uint32_t {
    kGeneratorUnderAttack = 15,
    kGeneratorOverloaded = 16,
    kGeneratorRestored = 17,
    kUseDone = 21,
    kTimeUntilNextUse = 34,
    kOrderTerminalCheck = 52,
};
// A separate numbering for the two-guid message: a 1 here is an item sound and has nothing to do
// with the codes of ObjectAction.
enum ObjectAction2 : uint32_t {
    kItemDropSound = 0,
    kItemSound = 1,
    kLink = 2,
    kInvalidCargoHold = 3,
};
// The soldier's own bit of a use waiting for the server's answer (his
// table's 8: a use request is outstanding, which refuses further uses).
constexpr uint32_t kClientBitPendingUse = 8;
// The last field of the server's positional sound requests.
constexpr int32_t kTriggeredSoundLast = 66;

}  // namespace FILE_LOCAL
}  // namespace

// With no current facility every object passes, so generator alarms get through unfiltered.
// Otherwise the object must be the facility itself or sit somewhere below it in the parent tree.
bool KorvaneGame::IsInPlayersFacility(GameObject& object) const {
    if (mCurrentFacility == nullptr) {
        return true;
    }
    return &object == mCurrentFacility || object.IsDescendantOf(mCurrentFacility);
}

// Reports three views of who owns an order terminal: the empire of its building, that of the
// building's capture terminal, and that of whoever is hacking it. The terminal's direct parent has
// to be a Building, because it is cast to one without a further check; under any other parent
// nothing is sent.
void KorvaneGame::SendOrderTerminalBug(GameObject& terminal) {
    GameObject* building = terminal.GetParent();
    if (building == nullptr || !building->IsKindOf(ObjectClassId::Building)) {
        return;
    }
    const CaptureTerminal* capture = static_cast<Building*>(building)->GetCaptureTerminal();
    OrderTerminalBugMessage message;
    // Each value is a 2-bit field; anything else counts as no empire.
    const auto empire = [](int32_t value) {
        // The lower bound matters because of the cast: an empire of -1 would turn into 4294967295,
        // whereas here it goes out as kNeutralEmpire.
        return static_cast<uint32_t>(
            value >= 0 && value < GameObject::kNeutralEmpire ? value : GameObject::kNeutralEmpire);
    };
    message.mBuildingEmpire = empire(building->GetEmpire());
    // A building without a capture terminal, like a terminal that cannot be hacked, is reported as
    // neutral, so all three fields are filled in whatever is present.
    message.mCaptureEmpire =
        empire(capture != nullptr ? capture->GetEmpire() : GameObject::kNeutralEmpire);
    message.mHackingEmpire =
        empire(terminal.IsHackable() ? terminal.GetHackingEmpire() : GameObject::kNeutralEmpire);
    if (mHost != nullptr) {
        mHost->SendUpstream(message);
    }
}

void GameMessageReceiver::OnReceive(const GenericObjectActionMessage& message) {
    using namespace FILE_LOCAL;
    // The code is checked before the object is looked up, and kCodeCount itself is already out of
    // range.
    if (message.mCode >= GenericObjectActionMessage::kCodeCount) {
        return;
    }
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    // The client object gets the first chance at the code. When it returns true the matter is
    // closed, so the switch sees just what it declined, or everything while there are no client
    // objects.
    if (mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->ObjectOf(*object).HandleAction(message.mCode)) {
        return;
    }
    switch (message.mCode) {
        case kGeneratorUnderAttack:
            if (mGame.IsInPlayersFacility(*object)) {
                mGame.ShowHUDMessage("@GeneratorUnderAttackMessage");
                mGame.PrintChatLine("@GeneratorUnderAttackMessage");
                if (mGame.mSound.music != nullptr) {
                    mGame.mSound.music->BeginBaseAlert();
                }
            }
            break;
        case kGeneratorOverloaded:
        case kGeneratorRestored:
            if (mGame.IsInPlayersFacility(*object) && mGame.mHud != nullptr) {
                // Two codes share this call and the flag tells them apart: 16 passes true for
                // overloaded, 17 passes false for restored.
                mGame.mHud->notices->ShowGeneratorNotice(message.mCode == kGeneratorOverloaded);
            }
            break;
        case kUseDone:
            // The pending bit is cleared on the player's avatar and not on the object the message
            // names, though that object must exist for control to get this far.
            if (GameObject* avatar = mGame.GetPlayerAvatar();
                avatar != nullptr && mGame.mClientObjects) {
                mGame.mClientObjects->ObjectOf(*avatar).SetClientStateBit(kClientBitPendingUse,
                                                                          false);
            }
            break;
        case kTimeUntilNextUse:
            if (auto* avatar = mGame.PlayerAvatar(); avatar != nullptr) {
                const GameClock* clock = GameClock::Get();
                const int64_t wall = clock != nullptr ? clock->wallSeconds : 0;
                // Use timers are kept by class name and measured against the wall clock in
                // seconds: a timer of 1000 read at second 940 shows 60.
                const int64_t left =
                    static_cast<int64_t>(avatar->GetUseTimer(object->GetClassName())) - wall;
                mGame.ShowHUDMessage(
                    KorvaneGame::KeyWithArguments("@TimeUntilNextUse", {std::to_string(left)}));
            }
            break;
        case kOrderTerminalCheck:
            // SendOrderTerminalBug looks at the parent's class but not at the terminal's own, so
            // that test has to be made here.
            if (object->IsKindOf(ObjectClassId::OrderTerminal)) {
                mGame.SendOrderTerminalBug(*object);
            }
            break;
        default:
            break;
    }
}

void GameMessageReceiver::OnReceive(const GenericObjectAction2Message& message) {
    using namespace FILE_LOCAL;
    // Just the first object is required. The second may be null, and each case deals with that
    // itself: the sounds and the cargo refusal demand it, while the link passes it on as it is.
    GameObject* first = mGame.FindObjectByGuid(message.mGuid1);
    GameObject* second = mGame.FindObjectByGuid(message.mGuid2);
    if (first == nullptr) {
        return;
    }
    const bool avatarFirst = first->IsKindOf(ObjectClassId::Avatar);
    switch (message.mCode) {
        case kItemDropSound:
        case kItemSound:
            if (avatarFirst && second != nullptr &&
                second->IsKindOf(ObjectClassId::InventoryObject) &&
                mGame.mClientObjects != nullptr) {
                if (message.mCode == kItemDropSound) {
                    mGame.mClientObjects->SoldierKitOf(*first).PlayItemDropSound(*second);
                } else {
                    mGame.mClientObjects->SoldierKitOf(*first).PlayItemSound(*second);
                }
            }
            break;
        case kLink:
            first->SetLinkedObject(second);
            break;
        case kInvalidCargoHold:
            if (avatarFirst && second != nullptr &&
                second->IsKindOf(ObjectClassId::FlightVehicle)) {
                mGame.PrintChatLine(KorvaneGame::KeyWithArguments(
                    "@InvalidCargoHoldMessage",
                    {std::string("@") + second->GetClassName().c_str()}));
            }
            break;
        default:
            break;
    }
}

// An index without a name in the table is logged and dropped before the world is touched.
void GameMessageReceiver::OnTriggerSound(const TriggerSoundMessage& message) {
    // The sound is the server's index into our own table, never a file name.
    const char* name = TriggerSoundMessage::SoundName(message.GetSound());
    if (name == nullptr) {
        KorvaneGame::LogError("KorvaneGame", "TriggerSoundMessage: sound %u is out of range",
                              message.GetSound());
        return;
    }
    if (mGame.mWorld != nullptr) {
        const float* position = message.GetPosition();
        (void)mGame.mWorld->QueuePositionalSound(
            name, Vector3d(position[0], position[1], position[2]),
            static_cast<float>(message.GetRange()), message.GetVolume(),
            FILE_LOCAL::kTriggeredSoundLast);
    }
}
