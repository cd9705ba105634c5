// The soldier's side of a vehicle seat: the seat animation set bound to the
// vehicle's model, getting in (animated or at once), getting out with the
// placement outside and its obstruction tests, the bail-out placement and the
// requests to leave.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameStateReports.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// The seat animation slots.
enum SeatSlot : int32_t {
    // Help mode reserves just two animation indices, so kIdle and kTurn have to stay at 0 and 1.
    kIdle = 0,
    kTurn = 1,
    kMount = 2,
    kDismount = 3,
    kBailBase = 4,
    kBump = 5,
    kPain = 6,
    kDriverIdle = 7,
    // The count of the slots above, which is also the number of indices reserved in the engine. A
    // new slot goes before it.
    kSeatSlots = 8,
};
constexpr int32_t kDropPodKind = 3;
// A drop pod's rider whose toe is this far from his own height stands on the
// ground under him instead: a ray from just below the terrain, this long.
constexpr float kDropPodToeGap = 5.0f;
constexpr float kDropPodRayLength = 500.0f;
constexpr uint32_t kDropPodRayMask = 3;
constexpr int32_t kBattleFrameClass = 32;
// Sound flags of the seat sounds: the player's own, others'.
constexpr uint32_t kLocalSoundFlags = 44;
constexpr uint32_t kOtherSoundFlags = 64;
// Obstruction rays: the world, structures and objects; then the dome's own.
constexpr uint32_t kExitRayMask = 0x100007;
constexpr uint32_t kDomeRayMask = 0x200000;
constexpr float kDomeSearch = 300.0f;
constexpr float kExitRayRaise = 0.8f;
// Keeps a placed soldier a little above the ground he is clamped to: with ground at 40.0 he stands
// no lower than 40.05.
constexpr float kGroundClearance = 0.05f;
// Yaw offset of a soldier on foot (his mesh faces a quarter turn round).
constexpr int32_t kFootYawOffset = 4096;

// Gives the prefix of the heavy exosuit's animation names. An empire outside 0 to 2 gets "NE", so
// the table is never read out of range.
const char* EmpireCode(int32_t empire) {
    static const char* const kCodes[] = {"AU", "OL", "ZU"};
    return empire >= 0 && empire <= 2 ? kCodes[empire] : "NE";
}

// The loop stops at the first difference or where the shorter text ends. The last comparison then
// holds only if both ended together, so "driver" and "driverb" differ. The casts matter because
// std::tolower is undefined for negative char values.
bool EqualsNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// A null name becomes an empty string, since building a std::string from a null pointer is
// undefined. Callers can join the result without a test.
std::string Text(StringRef name) {
    return name.IsNull() ? std::string() : std::string(name.c_str());
}

// A variant of n animations (n above 1): a letter for 1 and up, none for 0;
// the draw is kept for the vehicle's own animation.
std::string VariantLetter(int32_t count, int32_t& stored) {
    // With a single animation nothing is drawn and stored keeps the value it came in with, so the
    // caller may write it back unconditionally.
    if (count <= 1) {
        return std::string();
    }
    // With a count of 3, a draw of 7 leaves k = 1 and the letter "a" (96 + 1), k = 2 gives "b" and
    // k = 0 no letter. The letters reach "z" at k = 26, so a count may go up to 27.
    const int32_t k =
        static_cast<int32_t>(AvatarSounds::Random().Next() % static_cast<uint32_t>(count));
    stored = k;
    return k > 0 ? std::string(1, static_cast<char>(96 + k)) : std::string();
}

// Null both for a missing seat and for properties of another type. Every use has to test the
// result.
const ClientVehicleAvatarMountPointProperties* SeatRecord(const VehicleAvatarMountPoint* seat) {
    return seat != nullptr
               ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(seat->GetProperties())
               : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Hands the animation system to the deferred queue and then forgets the handle. A null
// mMountAnimation is what the rest of the seat code reads as "no seat animation", so calling this
// twice does no harm.
void AvatarSeat::ReleaseSeatAnimation() {
    if (mSoldier.mMountAnimation.IsNull()) {
        return;
    }
    if (DeferredCommandQueue* queue = mSoldier.Queue()) {
        ReleaseRequest request;
        request.kind = ReleaseRequest::kAnimationSystem;
        request.system = mSoldier.mMountAnimation;
        (void)DeferredCommandQueue::QueueOrRelease(queue, mSoldier.Engine(), request);
    }
    mSoldier.mMountAnimation = engine3d::E3DHandle();
}

// Drops the queued and base animations and puts the body back to idling in the seat. The slot
// follows the class of the vehicle the soldier is in now; with no vehicle it is the plain idle.
void ClientAvatar::ResetSeatAnimation() {
    mQueuedAnimation = -1;
    mBaseAnimation = -1;
    const auto* vehicle = As<const Vehicle>(mGameObject->GetParent());
    mFullBodyAnimation = vehicle != nullptr && vehicle->GetTypeId() == FILE_LOCAL::kBattleFrameClass
                             ? FILE_LOCAL::kDriverIdle
                             : FILE_LOCAL::kIdle;
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mMountAnimation.IsNull()) {
        (void)engine->TriggerAnimation(mMountAnimation, mFullBodyAnimation, 1.0f, E3DHandle());
    }
}

// Builds the seat's animation set in three steps: a new animation system on the body, the body
// hung on the vehicle's attach bone, then a name bound to each slot. The names are put together
// from a prefix, the mount zone or seat name and a suffix, so they must match the names in the
// vehicle's animation package.
void ClientAvatar::CreateSeatAnimations() {
    using namespace FILE_LOCAL;
    // The old set goes first, even if the soldier turns out to be in no vehicle. The handle is
    // then null, and StartSeatEntry and StartSeatExit fall back to their instant paths.
    mSeat.ReleaseSeatAnimation();
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mBodyAnimation.IsNull()) {
        (void)engine->ReleaseAllInfluence(mBodyAnimation, false);
    }
    Avatar& avatar = *GetAvatar();
    auto* vehicle = As<Vehicle>(avatar.GetParent());
    auto* client = vehicle != nullptr ? As<ClientVehicle>(Of(vehicle)) : nullptr;
    if (vehicle == nullptr || client == nullptr) {
        return;
    }
    const ClientVehicleProperties* record = client->GetVehicleProperties();
    const E3DHandle body = GetMeshSequence(0);
    const E3DHandle frame = client->GetMeshSequence(0);
    if (engine != nullptr && !body.IsNull()) {
        mMountAnimation = engine->CreateAnimationSystem(body, client->GetAnimationPackageName());
    }
    // The prefix "z_" picks the separate animations for sex 2, unless the vehicle has one set for
    // both.
    const bool unisex =
        record != nullptr && record->TestVehicleFlag(ClientVehicleProperties::kUnisexAnims);
    std::string prefix = avatar.GetSex() == 2 && !unisex ? "z_" : "";
    const StringRef bone = record != nullptr ? record->attachBone : StringRef::EmptyName();
    // A vehicle that names no bone to carry the body leaves it where it is.
    if (!mMountAnimation.IsNull() && !frame.IsNull() && !bone.IsNull() && bone.c_str()[0] != '\0') {
        (void)engine->AttachSequence(body, frame, bone);
        // The body is shifted by the negative of the frame's bone 0, which cancels that bone's own
        // offset: a root at (0, 0, 1.5) puts the body at (0, 0, -1.5).
        Vector3d root;
        if (engine->GetSkeletonBonePos(frame, 0, root)) {
            (void)engine->SetPos(body, Vector3d(-root.x, -root.y, -root.z));
        }
    }
    const int32_t slot = static_cast<int32_t>(avatar.GetSlotIndex());
    VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(slot);
    // The mount zone nearest to where the soldier got in names the animations.
    std::string seatName;
    // Stays -1 when the seat's own name has to serve, so an index from an earlier seat cannot
    // linger.
    mSeatZoneIndex = -1;
    if (seat != nullptr) {
        float distance = 0.0f;
        const VehicleMountZone* zone = vehicle->FindNearestMountZoneFor(
            mSeatEntryPoint, false, seat->GetId(), distance, nullptr, true);
        if (zone != nullptr && !zone->GetName().IsNull()) {
            // Zone ids count from 1 and the index kept here from 0, so id 4 is stored as 3.
            // CreateCarrierExitAnimation adds the 1 back when it looks a zone up by id.
            mSeatZoneIndex = zone->GetId() - 1;
            seatName = Text(zone->GetName());
        } else {
            seatName = Text(seat->GetName());
        }
    }
    mSeatAnimationName = InternName(seatName.c_str());
    // A handle that is not null here also proves that engine is not null: it was cleared at the
    // top and is set again only through the engine. The calls below rely on this and do not test
    // engine.
    if (mMountAnimation.IsNull() || seat == nullptr) {
        return;
    }
    // A seat named "driverb" has no idle, bump or pain of its own and borrows those of "Driver".
    // With prefix "z_" its idle is "z_Driver" and its bump "z_Driver_bump", while its turn is
    // still "z_driverb_turn".
    const bool ownIdle = !EqualsNoCase(seatName.c_str(), "driverb");
    const bool heavy = avatar.GetExosuitType() == kHeavyExosuit;
    const std::string heavyString = record != nullptr ? Text(record->heavyMountString) : "";
    if (heavy) {
        // The empire code replaces the "z_" prefix and is not added to it, so heavy exosuits have
        // one set per empire whatever the wearer's sex.
        prefix = EmpireCode(avatar.GetEmpire());
    }
    const std::string idleName = ownIdle ? prefix + seatName : prefix + "Driver";
    const bool help = ClientSettings::Get().IsFlagSet(kUseHelpFlag);
    (void)engine->ReserveAnimIndex(mMountAnimation, help ? 2 : kSeatSlots, this);
    auto bind = [&](int32_t index, const std::string& name) {
        (void)engine->AnimId(mMountAnimation, index, InternName(name.c_str()));
    };
    bind(kTurn, prefix + seatName + "_turn");
    bind(kIdle, idleName);
    // Help mode has reserved only the two slots bound so far. Binding any of those below would go
    // past the reservation.
    if (help) {
        return;
    }
    // The variants belong to the seat, not to the soldier. They are read first, perhaps redrawn by
    // VariantLetter, and written back, so a seat with only one animation keeps the number it had.
    ClientVehicleAvatarMountPoint* clientSeat = ClientVehicleAvatarMountPoint::Of(seat);
    const ClientVehicleAvatarMountPointProperties* seatRecord = SeatRecord(seat);
    int32_t mountVariant = clientSeat != nullptr ? clientSeat->GetMountVariant() : 0;
    int32_t dismountVariant = clientSeat != nullptr ? clientSeat->GetDismountVariant() : 0;
    const std::string mountLetter =
        VariantLetter(seatRecord != nullptr ? seatRecord->numMountAnims : 1, mountVariant);
    const std::string dismountLetter =
        VariantLetter(seatRecord != nullptr ? seatRecord->numDismountAnims : 1, dismountVariant);
    if (clientSeat != nullptr) {
        clientSeat->SetMountVariant(mountVariant);
        clientSeat->SetDismountVariant(dismountVariant);
    }
    const bool dropPod = client->GetKind() == kDropPodKind;
    // The order of the parts differs by suit. For seat "Gunner", empire 1 and a heavyMountString
    // of "_h", the heavy name is "Gunner_OL_h_mount"; the light one for sex 2 with letter "a" is
    // "z_Gunner_mounta". A heavy exit from a drop pod leaves the seat name out altogether:
    // "OL_h_deploy".
    if (heavy) {
        bind(kMount, seatName + "_" + prefix + heavyString + "_mount" + mountLetter);
        bind(kDismount, dropPod
                            ? prefix + heavyString + "_deploy" + dismountLetter
                            : seatName + "_" + prefix + heavyString + "_dismount" + dismountLetter);
    } else {
        bind(kMount, prefix + seatName + "_mount" + mountLetter);
        bind(kDismount, prefix + seatName + (dropPod ? "_deploy" : "_dismount") + dismountLetter);
    }
    bind(kBailBase, prefix + seatName + "_bail_base");
    bind(kBump, ownIdle ? prefix + seatName + "_bump" : prefix + "Driver_bump");
    bind(kPain, ownIdle ? prefix + seatName + "_pain" : prefix + "Driver_pain");
    if (vehicle->GetTypeId() == kBattleFrameClass && seat->IsDriverSeat()) {
        bind(kDriverIdle, "driver_idle");
    }
}

// Finds the floor beneath the terrain surface, if there is one. With terrain at 60 the ray runs
// from 59 down to -441; a hit at 35 returns 35, and a miss, or no world to trace in, returns 60.
// The soldier's own guid is passed so that he does not stop the ray himself.
float ClientAvatar::DropPodGroundHeight() {
    using namespace FILE_LOCAL;
    const Vector3d& at = mGameObject->GetPosition();
    const float terrain = GetGroundHeight(at, true);
    GameObjectManager* objects = mGameObject->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    const Vector3d from(at.x, at.y, terrain - 1.0f);
    RayTraceHit hit;
    if (world != nullptr &&
        world->RayTrace(from, from - Vector3d(0.0f, 0.0f, kDropPodRayLength),
                        mGameObject->GetGuid(), kDropPodRayMask, nullptr, hit) &&
        hit.hit) {
        return hit.hitPosition.z;
    }
    return terrain;
}

// Does nothing for other players' soldiers: their session is taken as null, so the HUD is never
// reached.
void ClientAvatar::CloseSeatItems() {
    SessionFace* game = IsLocalPlayer() ? Session() : nullptr;
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->player->CloseActiveItems();
    }
}

// Prepares the animation for leaving through a carrier's hold. It works like CreateSeatAnimations,
// but the soldier was not seated in this vehicle, so the body is first detached from whatever held
// it, and of all the slots only kDismount gets a name.
void ClientAvatar::CreateCarrierExitAnimation(ClientVehicle& carrier) {
    using namespace FILE_LOCAL;
    mSeat.ReleaseSeatAnimation();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle body = GetMeshSequence(0);
    if (engine != nullptr && !mBodyAnimation.IsNull()) {
        (void)engine->ReleaseAllInfluence(mBodyAnimation, false);
    }
    if (engine != nullptr && !body.IsNull()) {
        (void)engine->DetachSequence(body);
        mMountAnimation =
            engine->CreateAnimationSystem(body, carrier.GetGameObject()->GetClassName());
    }
    const std::string prefix = GetAvatar()->GetSex() == 2 ? "z_" : "";
    const ClientVehicleProperties* record = carrier.GetVehicleProperties();
    const StringRef bone = record != nullptr ? record->attachBone : StringRef::EmptyName();
    const E3DHandle frame = carrier.GetMeshSequence(0);
    if (!mMountAnimation.IsNull() && !frame.IsNull() && !bone.IsNull() && bone.c_str()[0] != '\0') {
        (void)engine->AttachSequence(body, frame, bone);
        Vector3d root;
        if (engine->GetSkeletonBonePos(frame, 0, root)) {
            (void)engine->SetPos(body, Vector3d(-root.x, -root.y, -root.z));
        }
    }
    auto* vehicle = As<Vehicle>(carrier.GetGameObject());
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPoint(kCarrierExitSeat) : nullptr;
    // Without an exit seat the body stays attached to the carrier but no animation is bound, and
    // mSeatZoneIndex keeps its earlier value.
    if (seat == nullptr) {
        return;
    }
    // The hold's exit zone names the animation, else the exit seat does.
    const VehicleMountZone* zone = vehicle->FindMountZoneById(kCarrierExitZone + 1);
    std::string seatName;
    if (zone != nullptr && !zone->GetName().IsNull()) {
        mSeatZoneIndex = kCarrierExitZone;
        seatName = Text(zone->GetName());
    } else {
        mSeatZoneIndex = -1;
        seatName = Text(seat->GetName());
    }
    if (mMountAnimation.IsNull() || ClientSettings::Get().IsFlagSet(kUseHelpFlag)) {
        return;
    }
    (void)engine->ReserveAnimIndex(mMountAnimation, kSeatSlots, this);
    (void)engine->AnimId(mMountAnimation, kDismount,
                         InternName((prefix + seatName + "_dismount").c_str()));
}

// Puts the soldier into the seat. The animated way starts the mount animation and leaves the rest
// to a timed step; the instant way calls FinishSeatEntry before returning. Both end by suspending
// the behavior, which StartSeatExit or PlaceAtBailPoint resumes.
void ClientAvatar::StartSeatEntry(Vehicle& vehicle, int32_t seat, bool instant) {
    using namespace FILE_LOCAL;
    mStateBits.Clear(kBitSeated);
    Avatar& avatar = *GetAvatar();
    auto* client = As<ClientVehicle>(Of(&vehicle));
    const bool vehicleDrawn = client != nullptr && client->TestFlag(Flag::kDrawn);
    // Nobody would see the animation if neither the soldier nor the vehicle is on screen. The
    // local player is excepted, since his own entry is always of interest to him.
    if (!IsInView() && !IsLocalPlayer() && !vehicleDrawn) {
        instant = true;
    }
    const GameObject* pad = vehicle.GetParent();
    if (pad != nullptr && pad->IsKindOf(ObjectClassId::VehicleCreationPad)) {
        instant = true;
    }
    VehicleAvatarMountPoint* point = vehicle.GetMountPoint(seat);
    if (point == nullptr) {
        return;
    }
    const ClientVehicleAvatarMountPointProperties* record = SeatRecord(point);
    const ClientMountPoint* occupancy =
        client != nullptr ? client->GetMountPointOf(*mGameObject) : nullptr;
    // The view is turned to the seat's default unless the occupancy record has bit 8 set. If there
    // is no occupancy record, the default applies as well.
    if (record != nullptr && (occupancy == nullptr || (occupancy->state & 8u) == 0)) {
        const bool low = client != nullptr && client->IsSeatLowEnoughToLeave(*this);
        const int32_t* look =
            low ? record->defaultLookOrientationAlternate : record->defaultLookOrientation;
        avatar.SetViewOrientation(look[0], look[1], look[2]);
    }
    mStateBits.Set(kBitSeatEntryStarted);
    mStateBits.Set(kBitInteraction);
    // The quarter turn used on foot would set him askew in the seat. FinishSeatExit puts it back.
    SetMeshYawOffset(0);
    if (!GetMeshSequence(0).IsNull()) {
        OnOrientationChanged();
    }
    const int32_t kind = client != nullptr ? client->GetKind() : -1;
    // This must come after the tests above, as it overrules them: without an animation set there
    // is nothing to play, and drop pods are always entered at once.
    if (mMountAnimation.IsNull() || kind == kDropPodKind) {
        instant = true;
    }
    if (record != nullptr && vehicle.TestFlag(GameObject::kFlagActive)) {
        const StringRef sound = record->GetMountSound(avatar.GetExosuitType() == kHeavyExosuit);
        DeferredCommandQueue* queue = Queue();
        if (!sound.IsNull() && queue != nullptr) {
            Vector3d centre;
            GetCenter(centre);
            (void)queue->QueueSound(
                SoundRequest(sound, 1, centre, record->soundRange, record->soundVolume,
                             IsLocalPlayer() ? kLocalSoundFlags : kOtherSoundFlags));
        }
    }
    std::string nameText;
    if (client != nullptr) {
        (void)BuildSeatAnimationName(*client, nameText);
    }
    const StringRef name = InternName(nameText.c_str());
    const bool help = ClientSettings::Get().IsFlagSet(kUseHelpFlag);
    // An entry point counts as absent only if all three coordinates are negative: (-1, -1, -1) is
    // absent, (-1, -1, 0) is not. An absent point leads to the instant branch although instant
    // itself may still be false.
    const bool noEntryPoint =
        mSeatEntryPoint.x < 0.0f && mSeatEntryPoint.y < 0.0f && mSeatEntryPoint.z < 0.0f;
    engine3d::Engine3d* engine = Engine();
    const bool vehicleAnimates =
        client != nullptr && client->GetVehicleProperties() != nullptr &&
        !client->GetVehicleProperties()->TestVehicleFlag(ClientVehicleProperties::kNoAnims);
    if (!instant && !noEntryPoint && !help && engine != nullptr) {
        mFullBodyAnimation = kSeatEntering;
        mSmoothedPose = avatar.GetPosition() + Vector3d(0.0f, 0.0f, 2.5f);
        mStateBits.Set(kBitSeatEntryAnimating);
        (void)engine->TriggerAnimation(mMountAnimation, kMount, 1.0f, E3DHandle());
        // The length of the mount animation sets the whole timing: the busy time, the cloak
        // transition and the event that ends the entry. A length of 2.4 seconds schedules the
        // event after 2400 ms, with kStepSeatEntered as the value on which OnSeatStep calls
        // FinishSeatEntry.
        const float d = engine->GetAnimationDuration(mMountAnimation, kMount);
        SetBusyTime(d);
        (void)ScheduleTimedEvent(kEventStep, static_cast<uint32_t>(std::lround(d * 1000.0f)), 0, 0,
                                 kStepSeatEntered);
        if (mCloakHandler != nullptr) {
            mCloakHandler->StartSeatTransition(d, false);
        }
        if (vehicleAnimates) {
            (void)client->PlayMountAnimation(name, nullptr, false, seat);
        }
        // The fade starts at full opacity, 1.0, and only on seats flagged for it. Where the seat
        // also asks for a cloaked vehicle, an uncloaked one gives no fade. OnSeatStep drops the
        // fade once the entry is over.
        if (record != nullptr &&
            record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kFadeMounterOut) &&
            (!record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kFadeOnCloakOnly) ||
             vehicle.IsCloaked())) {
            mSeatFade = std::make_unique<SeatFade>(SeatFade{record->fadeRate, 1.0f, true});
        }
    } else {
        mFullBodyAnimation = kSeatEntering;
        // The mount animation is started and run 60.0 ahead in one step, so that the body takes
        // its end pose without the movement being seen. In help mode the kMount slot was never
        // bound, so this is skipped.
        if (!help && engine != nullptr && !mMountAnimation.IsNull()) {
            (void)engine->TriggerAnimation(mMountAnimation, kMount, 1.0f, E3DHandle());
            (void)engine->ProcessAnims(GetMeshSequence(0), 60.0f);
        }
        FinishSeatEntry();
        // An entry that would have animated but for the help mode tells the
        // vehicle so; its own animation ends at once either way.
        static int marker = 0;
        if (client != nullptr) {
            (void)client->PlayMountAnimation(name, instant ? nullptr : &marker, true, seat);
        }
    }
    if (Behavior* behavior = GetBehavior()) {
        behavior->Suspend();
    }
}

// The common end of both ways in: StartSeatEntry calls it directly for an instant entry,
// OnSeatStep after an animated one. It takes the seat from the parent the soldier has at that
// moment, so a soldier who has no vehicle by then only gets his own state settled.
void ClientAvatar::FinishSeatEntry() {
    mStateBits.Set(kBitSeated);
    mStateBits.Clear(kBitInteraction);
    mFullBodyAnimation = -1;
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mMountAnimation.IsNull()) {
        (void)engine->TriggerAnimation(mMountAnimation, FILE_LOCAL::kIdle, 1.0f, E3DHandle());
    }
    mArms.RefreshHolsterVisibility();
    GameObject* container = mGameObject->GetParent();
    auto* vehicle = As<Vehicle>(container);
    auto* client = vehicle != nullptr ? As<ClientVehicle>(Of(vehicle)) : nullptr;
    if (client != nullptr && container->IsKindOf(ObjectClassId::Vehicle)) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(mGameObject);
        // A driver is announced twice, first as driver and then as an occupant; other soldiers
        // only as occupants.
        if (seat != nullptr && seat->IsDriverSeat()) {
            client->OnDriverSeated(*this);
        }
        client->OnOccupantSeated(*this);
    }
    // From here on it is all view and interface, which concerns only the player at this machine.
    if (!IsLocalPlayer()) {
        return;
    }
    if (client != nullptr && container->IsKindOf(ObjectClassId::FlightVehicle) &&
        client->GetKind() == 12) {
        static const StringRef kShuttleHelp = InternName("xpe_orbital_shuttle");
        ShowExperienceEvent(mGameObject, kShuttleHelp, false);
    }
    if (vehicle != nullptr && !container->IsKindOf(ObjectClassId::FlightVehicle) &&
        !ClientSettings::Get().IsFlagSet(kUseHelpFlag)) {
        mSeat.OpenVehicleImplantTerminal(*vehicle);
    }
    RefreshCameraModes(false);
    const ClientVehicleAvatarMountPointProperties* record =
        vehicle != nullptr ? FILE_LOCAL::SeatRecord(vehicle->GetMountPointOfChild(mGameObject))
                           : nullptr;
    if (record != nullptr &&
        record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kBallgun)) {
        mPhysicsPart.SetInBallgunSeat(true);
    }
}

// Opens the first implant terminal found among the vehicle's equipment and then stops, so a
// vehicle with several opens just the one with the lowest number. Without a session the search
// still ends there, with nothing opened.
void AvatarSeat::OpenVehicleImplantTerminal(const Vehicle& vehicle) {
    // Equipment points are numbered by their slots, all below 256.
    constexpr int32_t kEquipmentSlots = 256;
    for (int32_t n = 0; n < kEquipmentSlots; ++n) {
        const VehicleEquipmentMountPoint* point = vehicle.GetEquipmentMount(n);
        // Numbers without a mount point are gaps and are skipped. A negative slot index has to be
        // refused before the cast, which would turn it into a huge unsigned number.
        GameObject* object = point != nullptr && point->mSlotIndex >= 0
                                 ? vehicle.GetChildAt(static_cast<uint32_t>(point->mSlotIndex))
                                 : nullptr;
        if (object != nullptr && object->IsKindOf(ObjectClassId::ImplantTerminalInterface)) {
            if (SessionFace* game = mSoldier.Session()) {
                (void)game->Actions().OpenObjectView(mSoldier.mGameObject->GetGuid(), 0, object->GetGuid());
            }
            return;
        }
    }
}

// Takes one of three ways out: a plain FinishSeatExit for vehicles without attached mount zones,
// the same plus the vehicle's animation cut short, or an animated exit that a timed step
// completes. Dismount and bail differ in the animation played and in the step that follows it.
void ClientAvatar::StartSeatExit(Vehicle* vehicle, int32_t seat, bool bail) {
    using namespace FILE_LOCAL;
    Behavior* behavior = GetBehavior();
    if (vehicle == nullptr) {
        if (behavior != nullptr) {
            behavior->Resume();
        }
        return;
    }
    Avatar& avatar = *GetAvatar();
    auto* client = As<ClientVehicle>(Of(vehicle));
    const bool vehicleDrawn = client != nullptr && client->TestFlag(Flag::kDrawn);
    // The exit is instant if nobody sees it, if there is no seat animation, or if the vehicle is
    // already destroyed. The tilt is looked at only when none of these has settled the matter.
    bool instant = (!vehicleDrawn && !IsLocalPlayer()) || mMountAnimation.IsNull() ||
                   vehicle->GetHealth() <= 0.0f;
    if (!instant) {
        instant = IsTiltedOver(client);
    }
    std::string nameText;
    if (client != nullptr) {
        (void)BuildSeatAnimationName(*client, nameText);
    }
    const StringRef name = InternName(nameText.c_str());
    const ClientVehicleAvatarMountPointProperties* record =
        SeatRecord(vehicle->GetMountPoint(seat));
    DeferredCommandQueue* queue = Queue();
    if (record != nullptr && !avatar.IsDestroyed() && vehicle->TestFlag(GameObject::kFlagActive) &&
        queue != nullptr) {
        const StringRef sound = record->GetDismountSound(avatar.GetExosuitType() == kHeavyExosuit);
        if (!sound.IsNull()) {
            Vector3d centre;
            GetCenter(centre);
            (void)queue->QueueSound(
                SoundRequest(sound, 1, centre, record->soundRange, record->soundVolume,
                             IsLocalPlayer() ? kLocalSoundFlags : kOtherSoundFlags));
        }
    }
    const bool dead = avatar.GetHealth() <= 0.0f;
    const bool help = ClientSettings::Get().IsFlagSet(kUseHelpFlag);
    engine3d::Engine3d* engine = Engine();
    if (!vehicle->TestPropertyFlag(VehicleProperties::kHasAttachedMountZones)) {
        FinishSeatExit();
    } else if (instant || help || engine == nullptr) {
        FinishSeatExit();
        if (client != nullptr) {
            (void)client->PlayDismountAnimation(name, seat, dead, true, false);
        }
    } else {
        // Physics must not move the body while the animation carries it. FinishSeatExit activates
        // the model again.
        if (mPhysics != nullptr) {
            mPhysics->Deactivate();
        }
        mStateBits.Set(kBitExitRunning);
        mStateBits.Set(kBitInteraction);
        mArms.RefreshHolsterVisibility();
        avatar.ClearViewOrientation();
        CloseSeatItems();
        // This value decides how OnSeatStep ends the exit: kStepSeatLeft puts him on his feet,
        // kStepBailFall sets him falling.
        int32_t data = kStepSeatLeft;
        if (bail) {
            mStateBits.Set(kBitBailing37);
            mFullBodyAnimation = kSeatBailing;
            data = kStepBailFall;
            if (mPhysics != nullptr && mPhysics->IsActive()) {
                mPhysics->Isolate();
            }
        } else {
            mFullBodyAnimation = kSeatDismounting;
        }
        mSmoothedPose = avatar.GetPosition() + Vector3d(0.0f, 0.0f, 3.5f);
        if (!dead) {
            (void)engine->ReleaseAllInfluence(mMountAnimation, true);
            (void)engine->TriggerAnimation(mMountAnimation, mFullBodyAnimation, 1.0f, E3DHandle());
            const float d = engine->GetAnimationDuration(mMountAnimation, mFullBodyAnimation);
            SetBusyTime(d);
            // An animation of zero length would leave no time to schedule, so its step is run at
            // once in the else branch, and the exit still finishes.
            if (d > 0.0f) {
                TimedEvent* event = ScheduleTimedEvent(
                    kEventStep, static_cast<uint32_t>(std::lround(d * 1000.0f)), 0, 0, data);
                if (client != nullptr) {
                    (void)client->PlayDismountAnimation(name, seat, dead, false, bail);
                }
                // Only an ordinary dismount is remembered in mSeatExitEvent. An earlier one still
                // waiting is cancelled first, or the exit would be finished twice.
                if (!bail) {
                    (void)CancelTimedEvent(mSeatExitEvent);
                    mSeatExitEvent = event;
                    if (IsLocalPlayer()) {
                        mStateBits.Set(kBitDismountAnimating);
                    }
                }
                if (mCloakHandler != nullptr) {
                    mCloakHandler->StartSeatTransition(d, true);
                }
            } else {
                mSeat.OnSeatStep(data);
            }
        }
    }
    if (dead && vehicle->IsKindOf(ObjectClassId::FlightVehicle) && client != nullptr &&
        client->GetFlightState() != 0) {
        // Killed aboard an aircraft off the ground, he goes down with it:
        // hidden, and kept hidden against any later showing.
        SetFlag(Flag::kHiddenInContainer, true);
        SetShown(false);
    }
    if (behavior != nullptr) {
        behavior->Resume();
    }
}

// Works out where the soldier stands outside and hands that pose to every part that keeps one. The
// first guess is his own position, replaced by the known exit point or else by the pelvis bone;
// the toe then gives the height, the ground a lower limit, and the obstruction tests may move him
// back to the vehicle. A pending exit pose overrides all of it.
void ClientAvatar::FinishSeatExit() {
    using namespace FILE_LOCAL;
    mStateBits.Clear(kBitExitRunning);
    mStateBits.Clear(kBitInteraction);
    SetMeshYawOffset(kFootYawOffset);
    RefreshCameraModes(false);
    Avatar& avatar = *GetAvatar();
    GameObjectManager* objects = mGameObject->GetManager();
    // The vehicle is found by the tracked guid, not as his parent, since he may already be out of
    // it. It can be null, and then the obstruction tests are left out.
    GameObject* left =
        objects != nullptr && mTrackedGuid != 0 ? objects->GetObject(mTrackedGuid) : nullptr;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle body = GetMeshSequence(0);
    Vector3d pending = avatar.GetPosition();
    std::array<int32_t, 3> orientation = avatar.GetOrientation();
    if (mStateBits.Test(kBitExitPointKnown)) {
        pending = mSeatExitPoint;
    }
    if (engine != nullptr && !body.IsNull()) {
        // The bones have to be read before the body is detached below, while they still show the
        // last pose of the exit animation in the vehicle.
        Vector3d pelvis, toe;
        const bool hasPelvis = engine->GetBonePos(body, mFootBones[0], pelvis);
        const bool hasToe = engine->GetBonePos(body, mFootBones[1], toe);
        if (!mStateBits.Test(kBitExitPointKnown) && hasPelvis) {
            pending = pelvis;
        }
        if (hasToe && left != nullptr && left->IsKindOf(ObjectClassId::FlightVehicle) &&
            ClientVehicle::KindOf(left->GetClassName()) == kDropPodKind &&
            std::fabs(avatar.GetPosition().z - toe.z) > kDropPodToeGap) {
            // The pod's body is no guide to where his feet go: the ground
            // under him is.
            toe.z = DropPodGroundHeight();
        }
        // The toe replaces only the height, even when the exit point is known: an exit point (10,
        // 20, 5) with the toe at 4.2 gives (10, 20, 4.2).
        if (hasToe) {
            pending.z = toe.z;
        }
        // Only the third angle is taken from the bone. The other two stay as the soldier had them.
        int32_t rotation[3] = {0, 0, 0};
        if (engine->GetBoneRot(body, mFootBones[0], rotation)) {
            orientation[2] = rotation[2];
        }
        (void)engine->DetachSequence(body);
    }
    const float ground = mSeat.GroundHeightNear(pending) + kGroundClearance;
    // Raises him out of the ground but never pulls him down: with ground at 40.0, a height of 39.7
    // becomes 40.05 and 41.0 stays.
    pending.z = std::max(pending.z, ground);
    avatar.ClearViewOrientation();
    if (!avatar.IsCloaked()) {
        SetAlpha(255, 0, 0, 0, false);
    }
    if (engine != nullptr) {
        if (!mBodyAnimation.IsNull()) {
            (void)engine->ReleaseAllInfluence(mBodyAnimation, true);
        }
        if (!mMountAnimation.IsNull()) {
            (void)engine->ReleaseAllInfluence(mMountAnimation, true);
        }
    }
    mSeat.ReleaseSeatAnimation();
    if (left != nullptr) {
        // A bail placement has already chosen a free point, and a vehicle that is itself being
        // carried would have its carrier in the way of the ray, so neither is tested. The use of
        // objects below needs no test, because left could only be found through it.
        if (!mStateBits.Test(kBitBailPlaced) && left->GetParent() == nullptr) {
            MyThunk* world = objects->GetEngine();
            bool blocked = false;
            if (world != nullptr) {
                // Out of the hull towards the exit point: the vehicle itself
                // never blocks, anything else between does.
                RayTraceHit hit;
                // The ray starts one radius above the vehicle's position and ends a little above
                // the feet, so the ground he stands on is not taken for an obstacle. A hit on the
                // soldier himself does not count either.
                const Vector3d from = left->GetPosition() + Vector3d(0.0f, 0.0f, left->GetRadius());
                const Vector3d to = pending + Vector3d(0.0f, 0.0f, kExitRayRaise);
                blocked = world->RayTrace(from, to, left->GetGuid(), kExitRayMask, nullptr, hit) &&
                          hit.hit && hit.objectId != mGameObject->GetGuid();
                GameObject* dome =
                    blocked ? nullptr
                            : objects->FindNearestObject(avatar.GetPosition(),
                                                         ObjectClassId::ForceDome, kDomeSearch);
                const E3DHandle pack = GetSpherePack();
                if (dome != nullptr && !pack.IsNull() && engine != nullptr) {
                    // Two level rays from the exit point look for the dome's wall: one of length r
                    // away from the vehicle, one of 2r towards the dome's centre. With r = 0.5, an
                    // offset of (3, 4, 0) from the vehicle is scaled to (0.3, 0.4, 0).
                    const float r = engine->GetSpherePackCylinderRadius(pack);
                    Vector3d out(pending.x - left->GetPosition().x,
                                 pending.y - left->GetPosition().y, 0.0f);
                    Vector3d in(dome->GetPosition().x - pending.x,
                                dome->GetPosition().y - pending.y, 0.0f);
                    // An exit point straight above the vehicle has no level direction. The test
                    // avoids a division by zero and leaves the vector at zero.
                    if (out.Length() > 0.0f) {
                        out = out * (r / out.Length());
                    }
                    if (in.Length() > 0.0f) {
                        in = in * (2.0f * r / in.Length());
                    }
                    blocked =
                        (world->RayTrace(pending, pending + out, 0, kDomeRayMask, nullptr, hit) &&
                         hit.hit) ||
                        (world->RayTrace(pending, pending + in, 0, kDomeRayMask, nullptr, hit) &&
                         hit.hit);
                }
            }
            if (blocked) {
                // With the way out blocked he is put at the vehicle's own position, which replaces
                // the height found from toe and ground as well.
                pending = left->GetPosition();
                auto* deployed = As<Vehicle>(left);
                auto* client = As<ClientVehicle>(Of(left));
                if (deployed != nullptr && client != nullptr && client->GetKind() == 0 &&
                    (deployed->GetDeployState() == 2 || deployed->GetDeployState() == 3)) {
                    mStateBits.Set(kBitPlacedAtDeployedVehicle);
                }
            }
        }
    }
    SetWatchedObject(0);
    mStateBits.Clear(kBitBailPlaced);
    // A pose set beforehand wins over everything worked out above, the ground limit and the
    // fallback to the vehicle included. It is used once and then dropped.
    if (mPendingExitPose != nullptr) {
        pending = mPendingExitPose->position;
        orientation = mPendingExitPose->orientation;
        mPendingExitPose.reset();
    }
    // The same pose goes to the pending state, the shared object, the network behavior and the
    // physics. If one were left out, it would go on from where he was before, and could pull him
    // back there.
    mSeat.SetPendingPosition(pending);
    mSeat.SetPendingOrientation(orientation);
    mStateBits.Set(kBitPoseHanded14);
    avatar.SetPosition(pending);
    avatar.SetOrientation(orientation[0], orientation[1], orientation[2]);
    // A soldier another player moves starts again from where he was put,
    // not from the last report that reached him before he got in.
    if (auto* network = dynamic_cast<NetworkPlayerBehavior*>(GetBehavior())) {
        network->SetInitialState(pending, orientation, Vector3d());
    }
    if (mPhysics != nullptr) {
        mPhysics->ActivateModel();
        mPhysics->WarpToPosition(pending, false);
        mPhysics->WarpToOrientation(orientation.data(), false);
    }
    mFullBodyAnimation = -1;
    mSeatZoneIndex = -1;
    mHeadTimer = 1.0f;
    mQueuedAnimation = 119;
    mBaseAnimation = 117;
    mSeatAnimationName = StringRef::NullName();
}

// Puts a bailing soldier outside at once, without an exit animation. It picks a point, places
// object and physics there, lets FinishSeatExit settle the rest and then starts the fall idle.
void ClientAvatar::PlaceAtBailPoint(ClientGameObject& vehicle, ClientGameObject* carrier) {
    SetFlag(Flag::kDrawn, true);
    SetShown(true);
    CloseSeatItems();
    mStateBits.Set(kBitBailing37);
    if (mPhysics != nullptr && mPhysics->IsActive()) {
        mPhysics->Isolate();
    }
    GameObject& shared = *vehicle.GetGameObject();
    Vector3d position = shared.GetPosition();
    const std::array<int32_t, 3> orientation = shared.GetOrientation();
    const auto* frame = As<const Vehicle>(&shared);
    // Without a carrier he leaves through the zone he got in by. If that zone gives no position,
    // he starts from the vehicle's own.
    if (carrier == nullptr) {
        if (frame != nullptr && frame->GetMountZonePosition(mSeatZoneIndex, mSeatExitPoint, true)) {
            position = mSeatExitPoint;
        }
    } else if (const auto* carrying = As<const Vehicle>(carrier->GetGameObject())) {
        float distance = 0.0f;
        Vector3d zone;
        // Aboard a carrier, the way out is the carrier's cargo zone nearest to the carried
        // vehicle. The two bits make FinishSeatExit start from that point and skip its obstruction
        // tests.
        if (carrying->FindNearestCargoMountZone(shared.GetPosition(), false, distance, &zone,
                                                true) != nullptr) {
            position = zone;
            mSeatExitPoint = zone;
            mStateBits.Set(kBitExitPointKnown);
            mStateBits.Set(kBitBailPlaced);
        }
    }
    if (mPhysics != nullptr) {
        mPhysics->ActivateModel();
        mPhysics->SetFallingMode(1);
        mPhysics->WarpToPosition(position, false);
        mPhysics->WarpToOrientation(orientation.data(), false);
    }
    // This comes before FinishSeatExit, which takes the object's position as its first guess.
    mGameObject->SetPosition(position);
    mGameObject->SetOrientation(orientation[0], orientation[1], orientation[2]);
    mSmoothedPose = position + Vector3d(0.0f, 0.0f, 3.5f);
    FinishSeatExit();
    // These lines must follow FinishSeatExit. It hands over a pending pose, which is withdrawn
    // here, and it resets mFullBodyAnimation to -1, which would wipe out the bail idle if that
    // were set earlier.
    mStateBits.Clear(kBitPendingPosition);
    mStateBits.Clear(kBitPendingOrientation);
    mFullBodyAnimation = kBailIdle;
    mBody.QueueBodyAnimation(kBailIdle, 1.0f);
    if (Behavior* behavior = GetBehavior()) {
        behavior->Resume();
    }
}

// Ends what a timed seat step began. StartSeatExit also calls it directly when the animation has
// no length, so no case may count on time having passed.
void AvatarSeat::OnSeatStep(int32_t data) {
    switch (data) {
        case ClientAvatar::kStepSeatEntered:
            mSoldier.FinishSeatEntry();
            mSoldier.mStateBits.Clear(ClientAvatar::kBitSeatEntryAnimating);
            mSoldier.mSeatFade.reset();
            break;
        case ClientAvatar::kStepSeatLeft:
            mSoldier.FinishSeatExit();
            mSoldier.mStateBits.Clear(ClientAvatar::kBitDismountAnimating);
            if (engine3d::Engine3d* engine = mSoldier.Engine();
                engine != nullptr && !mSoldier.mBodyAnimation.IsNull()) {
                (void)engine->ReleaseAllInfluence(mSoldier.mBodyAnimation, true);
            }
            // The event is spent. Forgetting it keeps the next StartSeatExit from cancelling an
            // event that is no longer there.
            mSoldier.mSeatExitEvent = nullptr;
            break;
        case ClientAvatar::kStepBailFall:
            mSoldier.FinishSeatExit();
            mSoldier.mStateBits.Set(ClientAvatar::kBitBailFall);
            // Set after FinishSeatExit, which clears the full body animation. The falling mode
            // likewise comes after physics has been activated there.
            mSoldier.mFullBodyAnimation = ClientAvatar::kBailIdle;
            mSoldier.Body().QueueBodyAnimation(ClientAvatar::kBailIdle, 1.0f);
            if (mSoldier.mPhysics != nullptr) {
                mSoldier.mPhysics->SetFallingMode(1);
            }
            break;
        case ClientAvatar::kStepBailLanded:
            // The landing animation is over: the body is free again.
            mSoldier.mFullBodyAnimation = -1;
            break;
        default:
            break;
    }
}

// Returns true only if a request went out. The wanted bit survives a failed attempt, so a later
// call tries again.
bool AvatarSeat::RequestCargoDismount() {
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitCargoDismountWanted)) {
        return false;
    }
    const bool sent = mSoldier.RequestDismount();
    if (sent) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitCargoDismountWanted);
        SessionFace* game = mSoldier.Session();
        // The request is marked as sent when there is no session or the session is not offline.
        // Offline, the mark is left out.
        if (game == nullptr || !game->TestStateBit(SessionFace::kBitOffline)) {
            mSoldier.mStateBits.Set(ClientAvatar::kBitCargoDismountSent);
        }
    }
    return sent;
}

// Asks the server to let the soldier out and changes nothing about him here. Without a vehicle
// around him or a connection it does nothing.
void ClientAvatar::RequestBail() {
    GameObject* container = mGameObject->GetParent();
    auto* vehicle = As<Vehicle>(container);
    KorvaneComm* comm = mControls.WorldSession();
    if (vehicle == nullptr || !container->IsKindOf(ObjectClassId::Vehicle) || comm == nullptr) {
        return;
    }
    const uint16_t guid = mGameObject->GetGuid();
    const bool carried = vehicle->GetParent() != nullptr;
    const bool driver = vehicle->IsChildInDriverSeat(mGameObject);
    // A vehicle carried by another is left through the cargo message, which names the vehicle and
    // gives 0 for its driver and 1 for a passenger. The state report below is not sent in this
    // case.
    if (carried) {
        comm->SendDismountVehicleCargoSimple(guid, vehicle->GetGuid(), driver ? 0 : 1);
        return;
    }
    if (driver) {
        // The server lets the driver out where the vehicle stands now.
        if (SessionFace* game = Session()) {
            // Marking the movement as changed comes first, then the report, and both come before
            // the dismount request, so that the position is on its way ahead of the request that
            // depends on it.
            game->StateReports().OnMovementChanged();
            (void)game->StateReports().ReportPlayerState();
        }
    }
    comm->SendDismountVehicleSimple(guid);
}
