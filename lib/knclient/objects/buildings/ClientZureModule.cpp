/*
 * Gives the client's Zure module its look, its bob and its offline pick-up and drop announcements.
 * Notices choose the swap package, the effect of a loose module and the flags of an installed one,
 * while Render moves the module over its receptacle before the base draws it. Offline the module
 * also watches its container, so that it can free itself when that is destroyed, and speaks for
 * itself in chat and sound; online those steps are skipped. Calls that find no ZureModule behind
 * the object fall back to the ball's behaviour or do nothing.
 */
#include "knclient/objects/buildings/ClientZureModule.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

// The game sound table's entries of a pick-up and a drop.  The samples'
// names read the other way round ("module_drop.wav" is entry 14); the sounds
// are kept as they are heard, not as they are named.
constexpr uint32_t kPickupSound = 14, kDropSound = 13;
constexpr float kHoverScale = 0.15f;

}  // namespace

ClientZureModule::ClientZureModule(GameObject* object, ClientGameObjectProperties* properties)
    : ClientBall(object, properties) {
    // Each module bobs to its own beat, drawn from the clock it was made at.
    CRandom random(GameClock::Get() != nullptr ? GameClock::Get()->now : 0);
    const auto draw = [&random]() {
        return static_cast<float>(random.Next()) / static_cast<float>(CRandom::kMax);
    };
    mHoverPhase1 = draw();
    // A draw of 0.5 gives rates of 1.25 here and 1.0 below, in radians per second, as Hover feeds
    // the phases to sin.
    mHoverRate1 = 0.75f + draw();
    mHoverPhase2 = draw();
    mHoverRate2 = 0.5f + draw();
}

ClientZureModule::~ClientZureModule() {
    WatchContainer(nullptr);
}

// The kind is checked before the static cast, so callers get null instead of a wrongly typed
// pointer.
ZureModule* ClientZureModule::GetModule() const {
    return mGameObject->IsKindOf(ObjectClassId::ZureModule) ? static_cast<ZureModule*>(mGameObject)
                                                            : nullptr;
}

bool ClientZureModule::IsOffline() const {
    const SessionFace* game = Session();
    return game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
}

std::string ClientZureModule::GetDisplayName() const {
    const ZureModule* module = GetModule();
    if (module == nullptr) {
        return ClientBall::GetDisplayName();
    }
    const bool charged = module->GetFlag4();
    const std::string key =
        ZureModuleTypeTextKey(static_cast<uint32_t>(module->GetModuleType()), charged);
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    const std::string type = hud != nullptr ? hud->chat->LocalizeGameText(key) : key;
    return std::string(charged ? "Charged" : "") + " " + type;
}

bool ClientZureModule::SetAttribute(uint32_t id, int32_t value) {
    ZureModule* module = GetModule();
    if (module == nullptr) {
        return ClientBall::SetAttribute(id, value);
    }
    switch (id) {
        case kAttributeCharged:
            module->SetFlag4(value != 0);
            return true;
        case kAttributeModuleType:
            module->SetModuleType(value);
            return true;
        default:
            return ClientBall::SetAttribute(id, value);
    }
}

bool ClientZureModule::HandleAction(uint32_t code) {
    ZureModule* module = GetModule();
    if (module != nullptr && code == kActionStartTimer) {
        module->StartRespawnTimer();
        return true;
    }
    return ClientBall::HandleAction(code);
}

// --- the bob in the receptacle ------------------------------------------------------------

bool ClientZureModule::Hover(float seconds) {
    // The answer tells Render whether to draw: only a receptacle of the neutral empire gives
    // false. A module outside a receptacle, or in one but not installed, is drawn without being
    // moved.
    ZureModule* module = GetModule();
    GameObject* receptacle = mGameObject->GetParent();
    if (module == nullptr || receptacle == nullptr ||
        !receptacle->IsKindOf(ObjectClassId::ZureReceptacle)) {
        return true;
    }
    if (receptacle->GetEmpire() == GameObject::kNeutralEmpire) {
        return false;
    }
    if (module->IsInstalled()) {
        mHoverPhase1 += seconds * mHoverRate1;
        mHoverPhase2 += seconds * mHoverRate2;
        // The lift grows with the radius, the swing does not: with radius 2 the height is 0.3 plus
        // at most 0.15 either way, so from 0.15 to 0.45. The product of two sines with their own
        // rates keeps the beat uneven.
        const float height = kHoverScale * mGameObject->GetRadius() +
                             kHoverScale * std::sin(mHoverPhase1) * std::sin(mHoverPhase2);
        const std::array<int32_t, 3> angles = receptacle->GetOrientation();
        Matrix turn;
        turn.SetRotation(angles.data());
        // Set from the receptacle each time, not from the last position, so the bob cannot drift,
        // and turned with it so that a tilted receptacle still has the module along its own up
        // axis.
        mGameObject->SetPosition(receptacle->GetPosition() +
                                 turn.RotateVector(Vector3d(0.0f, 0.0f, height)));
        mGameObject->SetOrientation(angles[0], angles[1], angles[2]);
    }
    return true;
}

void ClientZureModule::Render(const ClientRenderContext& context) {
    const GameClock* clock = GameClock::Get();
    // The bob advances by the frame's seconds and only when rendered; without a clock it stands
    // still.
    if (!Hover(clock != nullptr ? clock->frameSeconds : 0.0f)) {
        // A module in a neutral receptacle stays exactly as it is.
        return;
    }
    mFlags.Clear(Flag::kHiddenInContainer);
    MarkVisible();
    ClientBall::Render(context);
}

// --- looks ----------------------------------------------------------------------------------

void ClientZureModule::ApplySwapPackage() {
    engine3d::Engine3d* engine = Engine();
    const engine3d::E3DHandle sequence = GetMeshSequence(0);
    const ZureModule* module = GetModule();
    if (engine == nullptr || sequence.IsNull() || module == nullptr) {
        return;
    }
    (void)engine->SetSwapPackage(sequence, InternName("none"), StringRef());
    // The reset to none just before means that a destroyed or stasis module, which gets no package
    // of its own, also loses an earlier one.
    if (!module->TestFlag(GameObject::kFlagDestroyed) && module->GetModuleType() != kStasisModule) {
        (void)engine->SetSwapPackage(
            sequence,
            InternName(ZureModuleTypeName(static_cast<uint32_t>(module->GetModuleType()))),
            StringRef());
    }
}

// Compares the wanted effect with the running one, so repeated notices do not restart it. Only a
// module without a parent wants an effect: a pick-up makes the wanted name empty and fades the old
// one out, a drop fades it in again. The swap package is refreshed in any case.
void ClientZureModule::UpdateModuleEffect() {
    ApplySwapPackage();
    const ZureModule* module = GetModule();
    std::string wanted;
    if (module != nullptr && module->GetParent() == nullptr) {
        wanted = std::string("module_") +
                 ZureModuleTypeName(static_cast<uint32_t>(module->GetModuleType()));
    }
    if (wanted == mModuleEffect) {
        return;
    }
    if (!mModuleEffect.empty()) {
        FadeEffect(InternName(mModuleEffect.c_str()), 0, false, 0);
    }
    mModuleEffect = wanted;
    if (!mModuleEffect.empty()) {
        FadeEffect(InternName(mModuleEffect.c_str()), 0, true, 0);
    }
}

// --- notices --------------------------------------------------------------------------------

void ClientZureModule::WatchContainer(GameObject* container) {
    GameObject* old = mWatchedContainer.Get();
    // Returning early for the same container keeps the observers from being registered twice.
    if (old == container) {
        return;
    }
    if (old != nullptr) {
        old->RemoveObserver(this, GameObject_Destroyed);
        old->RemoveObserver(this, GameObject_Deleting);
    }
    mWatchedContainer.Set(container);
    if (container != nullptr) {
        (void)container->AddObserver(this, GameObject_Destroyed);
        (void)container->AddObserver(this, GameObject_Deleting);
    }
}

void ClientZureModule::Notify(GameObjectMessage* message) {
    ClientBall::Notify(message);
    ZureModule* module = GetModule();
    if (message == nullptr || module == nullptr) {
        return;
    }
    // A notice about another object is handled here and goes no further, so the switch below deals
    // only with the module itself.
    if (message->mSubject != mGameObject) {
        const bool gone =
            message->mCode == GameObject_Destroyed || message->mCode == GameObject_Deleting;
        // The parent is compared again, since a container that has already lost the module must
        // not cause a removal.
        if (gone && IsOffline() && message->mSubject != nullptr &&
            message->mSubject == module->GetParent()) {
            // Offline nobody else takes the module out of a container that
            // is destroyed or goes.
            WatchContainer(nullptr);
            module->RemoveFromParent();
        }
        return;
    }
    switch (message->mCode) {
        case GameObject_ActiveChanged:
        case GameObject_ModuleCarrierChanged:
            UpdateModuleEffect();
            break;
        case GameObject_EmpireChanged:
            ApplySwapPackage();
            break;
        case GameObject_ParentChanged: {
            if (!IsOffline()) {
                break;
            }
            const auto* change = static_cast<GameObjectParentChangedMessage*>(message);
            WatchContainer(change->mNewParent);
            if (module->AnnouncesCarriers()) {
                // A move straight from one carrier to another has a new parent and is announced as
                // a pick-up only; the old parent matters only for a drop.
                if (change->mNewParent != nullptr) {
                    AnnouncePickupOrDrop(change->mNewParent, false);
                } else {
                    AnnouncePickupOrDrop(change->mOldParent, true);
                }
            }
            break;
        }
        case ZureModule_CarrierChanged:
            // The installed state is asked afresh, so the same notice serves both for setting the
            // flag and for taking it away.
            if (module->IsInstalled()) {
                mFlags.Clear(Flag::kHiddenInContainer);
                MarkVisible();
                mFlags.Set(Flag::kAutoTargetTouched);
            } else {
                mFlags.Clear(Flag::kAutoTargetTouched);
            }
            break;
        default:
            break;
    }
}

// Speaks only for avatars, so a receptacle or vehicle as parent stays silent. Chat and sound are
// independent: a missing HUD drops the line but not the sound, and a missing queue, ball record or
// sample drops only the sound.
void ClientZureModule::AnnouncePickupOrDrop(GameObject* carrier, bool dropped) {
    const ZureModule* module = GetModule();
    if (carrier == nullptr || module == nullptr || !carrier->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    const auto* avatar = static_cast<const Avatar*>(carrier);
    const int32_t type = module->GetModuleType();
    const bool stasis = type == kStasisModule;
    const char* key = stasis ? (dropped ? "@VMDroppedStasis" : "@VMPickedUpStasis")
                             : (dropped ? "@VMDroppedModule" : "@VMPickedUpModule");
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    std::string name;
    if (!ToNarrowString(avatar->GetNameText(), name) || name.empty()) {
        name = "NoName";
    }
    const std::string empireKey = EmpireAbbreviationKey(carrier->GetEmpire());
    std::vector<std::string> args = {
        name, hud != nullptr ? hud->chat->LocalizeGameText(empireKey) : empireKey};
    // The stasis texts are given two arguments, name and empire; the others get the type's name as
    // a third, with its first letter raised. The empty check guards word[0].
    if (!stasis) {
        std::string word = ZureModuleTypeName(static_cast<uint32_t>(type));
        if (!word.empty()) {
            // The cast to unsigned char is required, since toupper is undefined for negative
            // values other than EOF.
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        }
        args.push_back(word);
    }
    if (hud != nullptr) {
        hud->chat->PrintChatLocalized(key, args);
    }
    const BallProperties* record = GetBallRecord();
    DeferredCommandQueue* queue = Queue();
    const char* sample = TriggerSoundMessage::SoundName(dropped ? kDropSound : kPickupSound);
    if (queue != nullptr && record != nullptr && sample != nullptr) {
        (void)queue->QueueSoundRequest(InternName(sample), 1, carrier->GetPosition(),
                                       static_cast<float>(record->soundDropRange),
                                       record->soundDropVolume, 0);
    }
}
