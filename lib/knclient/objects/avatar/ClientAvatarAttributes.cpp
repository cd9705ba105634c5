// The server's attribute values and value-less actions on the soldier,
// module charging and imprinting, the implants' presentation and the
// autorun key.
#include <bit>
#include <string>
#include <vector>

#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameDetection.h"
#include "knclient/game/parts/KorvaneGameLights.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kCategory = "ClientAvatar";
// Implant types are small indexes, not masks. The active set keeps each one as the bit 1 << type,
// so type 3 is tested with the mask 8.
constexpr int32_t kTargetingImplant = 1;
constexpr int32_t kShadowsightImplant = 3;
constexpr int32_t kZoomImplant = 6;
constexpr int32_t kSecondWindImplant = 7;
// The progress bar of module charging and imprinting.
constexpr int32_t kChargeProgressBar = 10;
// The factory search radius, in the same units as the positions. The glide that follows ends 6
// units above the factory and is given 30000 ms.
constexpr float kFactoryRange = 15.0f;
constexpr float kFactoryGlideHeight = 6.0f;
constexpr uint32_t kFactoryGlideMs = 30000;
constexpr int32_t kChargeStartAnimation = 366;
constexpr int32_t kChargeEndAnimation = 368;
// State bits of the charging phases and the action codes' own bits.
constexpr uint32_t kBitChargeDeferred = 62;
constexpr uint32_t kBitAction68 = 68;
// Set when attribute 80 changes the armour's bonus and consumed by the next attribute 4, which
// passes it to the integrity setter and then clears it.
constexpr uint32_t kBitForceIntegrity = 73;
// The 80 here is a position in the state bits, not an attribute id. Attribute 105 writes this bit,
// while attribute 80 deals with the armour's bonus.
constexpr uint32_t kBitAttribute80 = 80;

// Reinterprets the 32 bits instead of converting the number. The pattern 0x3F800000 becomes 1.0f,
// where a static_cast would give 1065353216.0f. Use it only for attributes that carry a float's
// bits; others below carry plain or scaled integers.
float FloatBits(int32_t value) {
    return std::bit_cast<float>(value);
}

}  // namespace FILE_LOCAL
}  // namespace

// Dispatches one attribute by id. Handled ids return true even when their value is rejected or
// changes nothing, so the base class sees only ids that have no case here. The encoding of the
// value differs from id to id, which makes the conversion in each case part of the protocol. The
// avatar is dereferenced at once and must exist by the time this is called.
bool ClientAvatar::SetAttribute(uint32_t id, int32_t value) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    const auto unsignedValue = static_cast<uint32_t>(value);
    switch (id) {
        case 2:
            avatar.SetStamina(FloatBits(value));
            return true;
        case 3:
            avatar.SetMaxStamina(FloatBits(value));
            return true;
        case 4:
            // The force bit has to be read before it is cleared on the next line. Clearing it
            // limits the effect to one write, and later integrity values arrive with false again.
            avatar.SetArmorIntegrity(FloatBits(value), mStateBits.Test(kBitForceIntegrity));
            mStateBits.Clear(kBitForceIntegrity);
            return true;
        case 5:
            // Unlike the current integrity in attribute 4, the maximum comes as a whole number and
            // is converted: 100 becomes 100.0f. Reading it through FloatBits would give a tiny,
            // meaningless value.
            avatar.SetMaxArmorIntegrity(static_cast<float>(value));
            return true;
        case 6:
            avatar.SetCorpseReleased(value != 0);
            return true;
        case 7:
            avatar.SetCapacitor(FloatBits(value));
            return true;
        case 8:
            avatar.SetCapacitorEngaged(value != 0);
            return true;
        case 14:
            // Sent in hundredths, so 250 is stored as 2.5.
            avatar.SetGriefPoints(static_cast<float>(value) * 0.01f);
            return true;
        case 15:
            // Sent in tenths, so 35 is stored as 3.5.
            avatar.SetEquipmentLockTime(static_cast<float>(value) * 0.1f);
            return true;
        case 17:
            avatar.SetBattleExperience(unsignedValue);
            return true;
        case 18:
            avatar.SetCommandExperience(unsignedValue);
            return true;
        case 19:
            avatar.SetAnchored(value != 0);
            return true;
        case 21: {
            GameObjectManager* objects = avatar.GetManager();
            // Only the low 16 bits identify the object. An id that finds nothing, or an object
            // that is not a vehicle, passes null to the setter just as a missing manager does.
            GameObject* object = objects != nullptr
                                     ? objects->GetObject(static_cast<uint16_t>(value & 0xffff))
                                     : nullptr;
            avatar.SetControlledVehicle(
                object != nullptr && object->IsKindOf(ObjectClassId::Vehicle) ? object : nullptr);
            return true;
        }
        case 24:
        case 25: {
            // A certification gained or lost, by its number.
            const StringRef name = GetCertificationName(value);
            // An unknown number is logged and still counts as handled, so it is not offered to the
            // base class. The null check must stay ahead of the add and remove calls, which both
            // take the name.
            if (name.IsNull()) {
                klog::Log(LogLevel::Error, kCategory, "SetAttribute",
                          "Guid %d: no certification number %d", static_cast<int>(avatar.GetGuid()),
                          value);
                return true;
            }
            (void)(id == 24 ? avatar.AddCertification(name) : avatar.RemoveCertification(name));
            return true;
        }
        case 26:
            (void)avatar.SetCertificationCooldown(unsignedValue);
            return true;
        case 28:
            // Implant type times two plus the on bit: ten types.
            if (value < 0 || value >= 2 * kImplantTypes) {
                klog::Log(LogLevel::Error, kCategory, "SetAttribute",
                          "Guid %d: implant value %d out of range",
                          static_cast<int>(avatar.GetGuid()), value);
                return true;
            }
            // The low bit is the switch and the rest is the type: 7 turns type 3 on and 6 turns it
            // off. With ten types the accepted values run from 0 to 19, and the range check above
            // keeps the type valid for the shift into the active mask.
            mCondition.SetImplantActive(value >> 1, (value & 1) != 0);
            return true;
        case 31:
            avatar.SetSquadId(value);
            return true;
        case 32:
            avatar.SetSquadPosition(value);
            return true;
        case 33:
            avatar.SetPlatoonId(value);
            return true;
        case 34:
            avatar.SetPlatoonPosition(value);
            return true;
        case 35:
            avatar.SetBattleRank(unsignedValue);
            return true;
        case 36:
            avatar.SetCommandRank(unsignedValue);
            return true;
        case 37:
            avatar.SetHead(value);
            return true;
        case 39:
            avatar.SetOutfitId(unsignedValue);
            return true;
        case 40:
            avatar.SetAttribute40(value);
            return true;
        case 41:
            avatar.SetAttribute41(value);
            return true;
        case 42:
            avatar.SetAttribute42(value);
            return true;
        case 43:
            // The flag is written before the cloak is dropped and before the message goes out, so
            // receivers of the message find the new state. The message is sent for both values,
            // even if the flag already had that value.
            avatar.AssignAvatarFlag(Avatar::kKeptVisible, value != 0);
            if (value != 0) {
                avatar.Uncloak();
            }
            avatar.SendMessage(Avatar_KeptVisibleChanged);
            return true;
        case 53:
            // A repeated value does nothing. On a real change the local player's reported bit is
            // cleared first, so the new state counts as not yet reported.
            if (value != avatar.GetSearchState()) {
                if (IsLocalPlayer()) {
                    mStateBits.Clear(kBitSearchReported);
                }
                avatar.SetSearchState(value, false);
            }
            return true;
        case 57:
        case 58:
        case 59:
        case 60:
            // The four consecutive ids select timers 0 to 3: id 59 writes timer 2. The subtraction
            // depends on the ids staying consecutive.
            avatar.SetUplinkTimer(static_cast<int32_t>(id - 57), unsignedValue);
            return true;
        case 62:
            avatar.AssignAvatarFlag(Avatar::kAdvancedMedical, value != 0);
            return true;
        case 73:
            mCondition.SetModuleCharging(value != 0);
            return true;
        case 77:
        case 78:
            // Cavern counts are the player's own; others' are ignored.
            if (IsLocalPlayer()) {
                if (id == 77) {
                    avatar.SetCavernCaptures(unsignedValue);
                } else {
                    avatar.SetCavernKills(unsignedValue);
                }
            }
            return true;
        case 80:
            // The armour's bonus in hundredths; the next integrity the
            // server writes is taken as it comes.
            if (Armor* armor = avatar.GetArmor()) {
                armor->SetBonus(static_cast<float>(value) * 0.01f, false);
                mStateBits.Set(kBitForceIntegrity);
            }
            return true;
        case 105:
            mStateBits.Set(kBitAttribute80, value != 0);
            return true;
        case 106:
            // Only the low five bits are kept, so 0x3f is stored as 0x1f.
            avatar.SetAppearanceOptions(unsignedValue & 0x1fu);
            return true;
        case 107:
            avatar.SetFlag33(value != 0);
            return true;
        case 114:
            // Turns a relative time into a point on the local clock: at 10000 ms a value of 5000
            // stores 15000. The sum is unsigned and wraps around.
            mAttributeTimeStamp = NowMilliseconds() + unsignedValue;
            return true;
        default:
            return ClientGameObject::SetAttribute(id, value);
    }
}

// Handles actions that carry no value. Where a switch is needed it is split over two codes, and
// comparing with the first gives the boolean: code 2 turns autorun on and code 3 turns it off.
// Codes without a case go to the base class.
bool ClientAvatar::HandleAction(uint32_t code) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    switch (code) {
        case 0:
            // Anchoring begins only from the free state. A repeated code during or after anchoring
            // is swallowed, and the call still returns true.
            if (!avatar.TestAvatarFlag(Avatar::kAnchoring) &&
                !avatar.TestAvatarFlag(Avatar::kAnchored) && avatar.CanAnchor()) {
                avatar.BeginAnchoring();
            }
            return true;
        case 1:
            // Leaving needs a fully anchored avatar that is not already on its way out, so a
            // second code 1 does not restart the process.
            if (avatar.TestAvatarFlag(Avatar::kAnchored) &&
                !avatar.TestAvatarFlag(Avatar::kLeavingAnchored)) {
                avatar.BeginUnanchoring();
            }
            return true;
        case 2:
        case 3:
            avatar.SetAutorun(code == 2);
            return true;
        case 4:
        case 5:
            // The setter runs only on a real change; a code that matches the current headgear
            // option is ignored.
            if (avatar.GetHeadgearOption() != (code == 4)) {
                avatar.SetHeadgearOption(code == 4);
            }
            return true;
        case 6:
            PlayTelefragEffect();
            return true;
        case 7:
        case 8:
            mCondition.SetImprinting(code == 7);
            return true;
        case 9:
        case 10:
            mStateBits.Set(kBitAction68, code == 9);
            return true;
        case kActionPlant:
            mArms.OnPlantAction();
            return true;
        default:
            return ClientGameObject::HandleAction(code);
    }
}

// --- module charging and imprinting ------------------------------------------------------------

void AvatarCondition::ShowChargeProgress(bool on, const char* label) {
    SessionFace* game = mSoldier.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (hud == nullptr) {
        return;
    }
    // The label is used only when the bar is switched on, which is why the closing call may pass
    // null for it.
    if (on) {
        hud->player->ShowActionText(label);
    }
    hud->player->ShowActionProgressBar(on, FILE_LOCAL::kChargeProgressBar);
}

// First half of starting a charge. Callers run this, then set the avatar's own flag, then call
// FinishChargePresentation. For soldiers other than the local player it does nothing, so the glide
// and the progress bar are local matters.
void AvatarCondition::BeginChargePresentation(const char* label) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    if (mSoldier.IsLocalPlayer()) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitInteraction);
        GameObjectManager* objects = avatar.GetManager();
        // Finding no factory within range, or having no object manager, skips only the glide. The
        // progress bar is shown in either case.
        GameObject* factory =
            objects != nullptr
                ? objects->FindNearestObject(avatar.GetPosition(), ObjectClassId::ZureModuleFactory,
                                             kFactoryRange)
                : nullptr;
        if (factory != nullptr) {
            // The position is copied, so raising it does not move the factory. A factory at height
            // 40 gives a glide that ends at 46.
            Vector3d above = factory->GetPosition();
            above.z += kFactoryGlideHeight;
            // The clock is read once so that start and end lie exactly 30000 ms apart.
            const uint32_t now = mSoldier.NowMilliseconds();
            mSoldier.StartWarp(avatar.GetPosition(), above, now, now + kFactoryGlideMs);
        }
        ShowChargeProgress(true, label);
    }
}

// Second half of starting a charge, run for every soldier and not just the local player. The start
// animation is queued at once only with empty hands; while an object is held, the deferred bit is
// set in its place.
void AvatarCondition::FinishChargePresentation() {
    using namespace FILE_LOCAL;
    mSoldier.mStateBits.Set(ClientAvatar::kBitModuleCharge60);
    if (mSoldier.GetAvatar()->GetHeldObject() != nullptr) {
        mSoldier.mStateBits.Set(kBitChargeDeferred);
    } else {
        mSoldier.mBody.QueueBodyAnimation(kChargeStartAnimation, 1.0f);
    }
}

void AvatarCondition::EndChargePresentation() {
    using namespace FILE_LOCAL;
    // A destroyed object gets neither the closing animation nor the phase bit. The progress bar is
    // handled outside this test, so it disappears for the local player even then.
    if (!mSoldier.mGameObject->TestFlag(GameObject::kFlagDestroyed)) {
        mSoldier.mBody.QueueBodyAnimation(kChargeEndAnimation, 1.0f);
        mSoldier.mStateBits.Set(ClientAvatar::kBitModuleCharge61);
    }
    if (mSoldier.IsLocalPlayer()) {
        ShowChargeProgress(false, nullptr);
    }
}

// Starting wraps the avatar's flag between the two halves of the presentation, and stopping clears
// the flag before the closing animation is queued. SetImprinting follows the same sequence with
// its own flag and label.
void AvatarCondition::SetModuleCharging(bool on) {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (on) {
        BeginChargePresentation("@ZureModuleChargeProgress");
        avatar.SetChargingModule(true);
        FinishChargePresentation();
        return;
    }
    avatar.SetChargingModule(false);
    EndChargePresentation();
}

void AvatarCondition::SetImprinting(bool on) {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (on) {
        BeginChargePresentation("@BFMImprintingProgress");
        avatar.SetImprinting(true);
        FinishChargePresentation();
        return;
    }
    avatar.SetImprinting(false);
    EndChargePresentation();
}

// Reports the target and full length of the current warp, not the time left. When there is no
// record it returns false and leaves both outputs untouched, so callers must check the result
// first.
bool AvatarCondition::GetWarp(Vector3d& end, uint32_t& durationMs) const {
    if (mSoldier.mWarpRecord == nullptr) {
        return false;
    }
    end = mSoldier.mWarpRecord->end;
    // A warp from 15000 to 45000 gives 30000. Unsigned subtraction keeps the length right even if
    // the clock wraps between the two.
    durationMs = mSoldier.mWarpRecord->endMs - mSoldier.mWarpRecord->startMs;
    return true;
}

// --- the autorun key -------------------------------------------------------------------------

void ClientAvatar::ToggleAutorun(bool keep) {
    Avatar& avatar = *GetAvatar();
    // The key is ignored both while anchoring and once anchored; no bit changes.
    if (avatar.TestAvatarFlag(Avatar::kAnchoring) || avatar.TestAvatarFlag(Avatar::kAnchored)) {
        return;
    }
    // Any other suit only flips the bit. The start, delay and slowing phases below belong to the
    // heavy exosuit.
    if (avatar.GetExosuitType() != kHeavyExosuit) {
        mStateBits.Set(kBitAutorun, !mStateBits.Test(kBitAutorun));
        return;
    }
    if (!mStateBits.Test(kBitAutorun)) {
        // The bit follows the result of StartAutorun, so a refused start leaves autorun off and
        // the next key press tries again.
        if (StartAutorun()) {
            mStateBits.Set(kBitAutorun);
        }
        return;
    }
    mStateBits.Clear(kBitAutorunAccelerating);
    // Without keep the run ends at once: the pending event is cancelled, the player is told, and
    // the avatar and the server are both switched off. The server message is skipped if there is
    // no session, but the local state is cleared regardless.
    if (!keep) {
        mStateBits.Clear(kBitAutorunDelay);
        (void)CancelTimedEvent(mAutorunEvent);
        mControls.ShowCenterMessage("@AutorunDisengage");
        avatar.SetAutorun(false);
        if (KorvaneComm* comm = mControls.WorldSession()) {
            comm->SendGenericAction17Or18(false);
        }
        mStateBits.Clear(kBitAutorun);
    } else if (!mStateBits.Test(kBitAutorunDelay)) {
        // With keep the soldier moves into the slowing phase, and neither the avatar's autorun nor
        // the server is touched here. While the delay bit is set this branch is not taken, and
        // autorun stays on.
        mStateBits.Set(kBitAutorunDecelerating);
        mStateBits.Clear(kBitAutorun);
    }
}

// --- implants --------------------------------------------------------------------------------

bool AvatarCondition::IsImplantActive(int32_t type) const {
    // The range test must come before the shift, since shifting by a negative count or by 32 or
    // more is undefined. Types outside the range simply read as inactive.
    return type >= 0 && type < ClientAvatar::kImplantTypes &&
           (mSoldier.mActiveImplants & (1u << type)) != 0;
}

// Applies a switch that arrives as an attribute. The mask is updated first, then two states are
// reported in a row: activating and active, or deactivating and ready. OnImplantActivated and
// OnImplantDeactivated report a single state instead.
void AvatarCondition::SetImplantActive(int32_t type, bool on) {
    mSoldier.SetActiveImplant(type, on);
    if (type == FILE_LOCAL::kSecondWindImplant && mSoldier.IsLocalPlayer()) {
        // The player reads how often the second wind draws on his stamina.
        const ImplantProperties* record =
            PropertiesManager::Instance() != nullptr
                ? PropertiesManager::Instance()->FindImplantProperties(ImplantNameFromType(type))
                : nullptr;
        // Without a properties manager or a record for this implant the interval falls back to 0,
        // and the chat line is printed with "0".
        const uint32_t interval = record != nullptr ? record->GetStaminaConsumptionInterval(0) : 0u;
        mSoldier.mControls.PrintChatArgument("@ImplantSecondWind", std::to_string(interval));
    }
    mSoldier.OnImplantStateChanged(type,
                                   on ? Implants::kStateActivating : Implants::kStateDeactivating);
    mSoldier.OnImplantStateChanged(type, on ? Implants::kStateActive : Implants::kStateReady);
}

std::string AvatarCondition::ImplantNameKey(int32_t type) {
    return "@ImplantName" + std::to_string(type);
}

void AvatarControls::PrintChatArgument(const char* key, const std::string& argument) const {
    SessionFace* game = mSoldier.Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        std::vector<std::string> arguments;
        // An empty argument is left out of the list instead of being passed as an empty string.
        if (!argument.empty()) {
            arguments.push_back(argument);
        }
        hud->chat->PrintChatLocalized(key, arguments);
    }
}

void AvatarArms::ResetImplantZoom() {
    // The current and the target zoom are reset together, so no difference remains between them.
    mZoom = 1.0f;
    mSoldier.mTargetZoom = 1.0f;
    uint32_t slot = 0;
    // The slot is filled in by the search and means something only when it succeeds. Without a
    // usable zoom implant the zoom is still reset, but nothing is sent to the server.
    if (mSoldier.GetAvatar()->FindUsableImplant(FILE_LOCAL::kZoomImplant, slot)) {
        if (KorvaneComm* comm = mSoldier.Controls().WorldSession()) {
            comm->SendAvatarImplant(slot);
        }
    }
}

void AvatarCondition::OnImplantActivated(int32_t type) {
    mSoldier.SetActiveImplant(type, true);
    // For other soldiers the session stays null, which skips both special cases. Their implant is
    // still marked active and its state reported.
    SessionFace* game = mSoldier.IsLocalPlayer() ? mSoldier.Session() : nullptr;
    if (game != nullptr && type == FILE_LOCAL::kTargetingImplant) {
        // The server learns at once of every enemy already in sight.
        game->Detection().RefreshTargetingImplant();
    } else if (game != nullptr && type == FILE_LOCAL::kShadowsightImplant) {
        // Shadowsight looks through the player's own eyes: the switch to
        // first person brings the vision with it (code 2).
        CameraManager* camera = game->GetCameraManager();
        if (camera != nullptr && camera->IsThirdPerson()) {
            camera->ToggleView();
        }
        // Tested after the toggle because the view may just have changed. If the body is still not
        // in first person, the vision is not entered although the implant counts as active.
        if (mSoldier.mBody.IsFirstPersonPlayer()) {
            EnterImplantVision();
        }
    }
    mSoldier.OnImplantStateChanged(type, Implants::kStateActive);
}

void AvatarCondition::EnterImplantVision() {
    SessionFace* game = mSoldier.IsLocalPlayer() ? mSoldier.Session() : nullptr;
    if (game == nullptr) {
        return;
    }
    if (mSoldier.mPhysicsPart.IsInBallgunSeat()) {
        game->Lights().BeginBallGunLight();
    } else {
        game->Lights().BeginNightVision();
    }
    // The implant sees past the fog: its range beyond where the fog closes.
    engine3d::Engine3d* engine = mSoldier.Engine();
    const Implants* implants = mSoldier.GetAvatar()->GetImplants();
    uint32_t colour = 0;
    float distance = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    uint32_t slot = 0;
    // The order of the tests matters: the fog call fills the distance checked after it, and
    // FindImplant fills the slot used below. If any test fails, the earlier vision distance is
    // kept.
    if (engine != nullptr && implants != nullptr &&
        engine->GetFogSettings(colour, distance, start, end) && distance > 0.0f &&
        mSoldier.GetAvatar()->FindImplant(FILE_LOCAL::kShadowsightImplant, slot)) {
        // The fog's end is scaled by its distance before the implant's range is added. A range of
        // 50 with distance 400 and end 0.75 gives 350.
        mVisionDistance = implants->GetImplantValue(slot, 0) + distance * end;
    }
    // This flag is what IsInImplantVision reads, and LeaveImplantVision relies on it to know there
    // is something to undo. It is set even when the fog gave no vision distance.
    mSoldier.SetPlayerFlag(true);
}

void AvatarCondition::LeaveImplantVision() {
    // Deactivation calls this without knowing whether the vision was ever entered, so the call
    // must do nothing when the flag is clear.
    if (!IsInImplantVision()) {
        return;
    }
    // Cleared before the session is looked up, so the state ends even when there is no session
    // whose lights could be switched.
    mSoldier.SetPlayerFlag(false);
    if (SessionFace* game = mSoldier.IsLocalPlayer() ? mSoldier.Session() : nullptr) {
        if (mSoldier.mPhysicsPart.IsInBallgunSeat()) {
            game->Lights().EndBallGunLight();
        } else {
            game->Lights().EndNightVision();
        }
    }
}

void AvatarCondition::OnImplantDeactivated(int32_t type) {
    mSoldier.SetActiveImplant(type, false);
    if (type == FILE_LOCAL::kShadowsightImplant) {
        LeaveImplantVision();
    }
    // The zoom is reset only if it is still raised. At a target of 1.0 the reset is skipped, and
    // with it the implant message to the server.
    if (type == FILE_LOCAL::kZoomImplant && mSoldier.mTargetZoom > 1.0f) {
        mSoldier.mArms.ResetImplantZoom();
    }
    mSoldier.OnImplantStateChanged(type, Implants::kStateDeactivating);
}

void AvatarCondition::OnImplantEnabled(int32_t type) {
    // Only the local player's active object gets the sound and the zoom reset.
    if (!mSoldier.IsLocalPlayer() || !mSoldier.mGameObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    if (DeferredCommandQueue* queue = mSoldier.Queue()) {
        SoundRequest request(InternName("implant_enabled.wav"), 1, Vector3d(), 0.0f, 1.0f, 0);
        // The kind must be set before the request is queued. The zero position in the constructor
        // call is only a filler for a sound with no place in the world.
        request.kind = SoundRequest::kTwoD;
        (void)queue->QueueSound(request);
    }
    if (type == FILE_LOCAL::kZoomImplant) {
        mSoldier.mArms.ResetImplantZoom();
    }
}

void AvatarCondition::OnSurgeEvent(int32_t type) {
    constexpr int32_t kSurgeImplant = 9;
    SessionFace* game = mSoldier.Session();
    PropertiesManager* properties = PropertiesManager::Instance();
    const GameProperties* options =
        properties != nullptr ? properties->GetGameProperties() : nullptr;
    // The null tests stand before the flag test, which dereferences the options. The warning needs
    // the surge implant, the local player, a session and the game option all at once.
    if (type != kSurgeImplant || !mSoldier.IsLocalPlayer() || game == nullptr ||
        options == nullptr || !options->TestGameFlag(GameProperties::kSurgeEvent)) {
        return;
    }
    if (const GameHud* hud = game->GetHud()) {
        hud->notices->ShowLocalizedMessage("@SurgeEvent_SurgeWarning", true, 3.0f);
    }
}

// Keeps the soldier it was given and works on the soldier's own fields, as the accessors below
// show.
AvatarCondition::AvatarCondition(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarCondition::~AvatarCondition() = default;

void AvatarCondition::SetBusyUntil(uint32_t ms) {
    mSoldier.mBusyUntil = ms;
}

// The pointer is borrowed: the soldier keeps ownership, and the result is null when no handler is
// held.
CloakHandler* AvatarCondition::GetCloakHandler() const {
    return mSoldier.mCloakHandler.get();
}

float AvatarCondition::GetOxygen() const {
    return mSoldier.mOxygen;
}

uint32_t AvatarCondition::GetAttributeTimeStamp() const {
    return mSoldier.mAttributeTimeStamp;
}

// The vision has no field of its own. It shares the soldier's player flag, so any other code that
// writes that flag also changes this answer.
bool AvatarCondition::IsInImplantVision() const {
    return mSoldier.TestFlag(ClientObjectFlags::kPlayerFlag);
}

// True whenever the settling bit is clear, which includes a soldier who has not charged at all.
bool AvatarCondition::IsChargeSettled() const {
    return !mSoldier.mStateBits.Test(ClientAvatar::kBitChargeSettling);
}

// Borrowed from the soldier and null when there is no fade; do not delete it or keep it beyond the
// fade's life.
const AvatarCondition::DeathFade* AvatarCondition::GetDeathFade() const {
    return mSoldier.mDeathFade.get();
}

// Returns a reference to the soldier's own array, so later changes show through it and it must not
// outlive the soldier.
const std::array<float, 3>& AvatarCondition::GetColorGrading() const {
    return mSoldier.mColorGrading;
}
