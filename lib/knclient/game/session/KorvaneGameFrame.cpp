// The per-frame update of the session and the upstream state report.
#include <chrono>
#include <thread>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/files/Resource.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/AmbientSoundFactory.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/sound/VehicleSoundManager.h"
#include "knclient/squads/VoiceManager.h"
#include "knclient/ui/FrameObserver.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

uint32_t NowMilliseconds() {
    return GameClock::Get()->now;
}

constexpr float kZoneCheckSeconds = 2.0f;
// The action bar's type for a timed use.
constexpr int32_t kActionBarUse = 2;
// Avatar states of the frame steps.
constexpr uint32_t kAvatarMuted = 24;          // state 0x1000000: sound stays muted
constexpr uint32_t kAvatarKeepAliveOnly = 21;  // state 0x200000: on foot, no state report
constexpr uint32_t kAvatarIndoors = 12;
// A vehicle's state index when it follows no automatic-drive path.
constexpr int32_t kNoStateIndex = -1;
// Push-to-talk.
constexpr int32_t kActionPushToTalk = 29;

void Pack(const Vector3d& v, float out[3]) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

void Pack(const std::array<int32_t, 3>& angles, uint32_t out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<uint32_t>(angles[i]);
    }
}

// The Zure module beam's charge time in ms, 0 when the record lacks it.
int32_t ZureChargeMilliseconds() {
    Resource* database = PropertiesManager::GetGameObjectsDatabase();
    ResourceRecord* record =
        database != nullptr ? database->FindRecord(StringRef("zuremodulebeam")) : nullptr;
    int value = 0;
    if (record == nullptr || !record->GetIntProperty(StringRef("terminal_charge_time"), value)) {
        return 0;
    }
    return value;
}

// The engine's frame rate as the player's report carries it: whole frames a
// second in its 8 bits.
uint32_t ReportedFrameRate(GameWorldHost* world) {
    engine3d::Engine3d* engine = world != nullptr ? world->GetEngine() : nullptr;
    const float rate = engine != nullptr ? engine->GetFrameRate() : 0.0f;
    if (!(rate > 0.0f)) {
        return 0;
    }
    return rate >= 255.0f ? 255u : static_cast<uint32_t>(rate);
}

}  // namespace FILE_LOCAL
}  // namespace

// The game's frame, in its order.  A frame with the simulation off does
// nothing past its check; while a map loads the world's steps wait and the
// HUD still updates.  The frame's observers hear of each step once it ran.
void KorvaneGame::Update(float dt) {
    UpdateDeviceLost();
    Ran(GameStep::kDeviceLost);
    const bool simulating = IsSimulating();
    Ran(GameStep::kSimulation);
    if (!simulating) {
        return;
    }
    RunTimedEvents();
    Ran(GameStep::kTimedEvents);
    UpdatePlayerFrame();
    Ran(GameStep::kPlayer);
    UpdateWeatherIndoors();
    Ran(GameStep::kWeather);
    UpdateObjects(dt);
    Ran(GameStep::kObjects);
    UpdateManagers(dt);
    Ran(GameStep::kManagers);
    const bool mapReady = StepMapLoad();
    Ran(GameStep::kMapLoad);
    if (mapReady) {
        UpdateWorldSounds(dt);
        Ran(GameStep::kMissionsAndSounds);
        UpdateZoneCheck(dt);
        Ran(GameStep::kZoneCheck);
        UpdateSoundMute();
        Ran(GameStep::kSoundMute);
        StepPhysics(dt);
        Ran(GameStep::kPhysics);
        UpdateMapWindow(dt);
        Ran(GameStep::kMapWindow);
        RunTargeting(dt);
        Ran(GameStep::kTargeting);
        ExpireWatchedObjects();
        Ran(GameStep::kWatchedObjects);
        ReportPlayerState();
        Ran(GameStep::kStateReport);
        UpdateActionProgress();
        Ran(GameStep::kUseHint);
        UpdateActionBarAndHelp(dt);
        Ran(GameStep::kActionBar);
    }
    UpdateHud(dt);
    Ran(GameStep::kHud);
    YieldNiceLevel();
    Ran(GameStep::kNiceLevel);
}

void KorvaneGame::Ran(GameStep step) const {
    if (mFrameObservers != nullptr) {
        mFrameObservers->AfterGameStep(step);
    }
}

bool KorvaneGame::IsSimulating() const {
    return (ClientSettings::Get().debugFlags & ClientSettings::kDebugSimulationOff) == 0;
}

void KorvaneGame::RunTimedEvents() {
    if (mWorld != nullptr) {
        mWorld->ExpireTransientObjects();
    }
    mTimedEvents->Update(FILE_LOCAL::NowMilliseconds());
}

void KorvaneGame::UpdateObjects(float dt) {
    if (mWorld != nullptr) {
        mWorld->RunEngineTimers();
    }
    // The vehicles the player sits in mark this frame's aim points anew.
    if (SessionNameDisplay* display = GetNameDisplay()) {
        display->ClearReticules();
    }
    if (mObjectManager != nullptr && mObjectManager == mOwnedObjects.get()) {
        // The engine's world and the object model's frame, then the client
        // objects' ticks and the second pass of the vehicle and turret
        // categories.
        mOwnedObjects->Update(dt);
        mOwnedObjects->UpdateClockObserversLate(0);
        // The fields stand where their objects are this frame.
        if (mForceFields != nullptr) {
            mForceFields->Rebuild();
        }
    } else if (mObjectManager != nullptr) {
        mObjectManager->ProcessFrame();
    }
}

void KorvaneGame::UpdateManagers(float dt) {
    if (mWorld != nullptr) {
        mWorld->FlushDeferredCommands();
    }
    UpdateManager(SessionManagerKind::kNameDisplay, dt);
    UpdateManager(SessionManagerKind::kSquadHandler, dt);
    UpdateManager(SessionManagerKind::kOutfits, dt);
    UpdateManager(SessionManagerKind::kBattleplans, dt);
    if (mSound.music != nullptr) {
        mSound.music->Update(dt);
    }
    if (mWorld != nullptr) {
        mWorld->UpdateBillboardVideos(dt);
    }
}

bool KorvaneGame::StepMapLoad() {
    if (mLoadMapRequest == nullptr || LoadMap()) {
        return true;
    }
    SetSoundMuted(true);
    return false;
}

void KorvaneGame::StepPhysics(float dt) {
    const ClientSettings& settings = ClientSettings::Get();
    if (mWorld != nullptr && (settings.debugFlags & ClientSettings::kDebugPhysicsOff) == 0) {
        mWorld->StepPhysics(dt);
    }
}

void KorvaneGame::UpdateMapWindow(float dt) {
    if (mHud == nullptr) {
        return;
    }
    bool threat = false;
    if (!mHud->radar->UpdateMapWindow(mObjectManager, dt, threat)) {
        return;
    }
    if (mSound.music != nullptr) {
        if (threat) {
            mSound.music->BeginThreat();
        } else {
            mSound.music->EndThreat();
        }
    }
    // Detection runs whenever the HUD has a map window, shown or not: the
    // name display reads what it marks every frame.
    UpdateDetection(dt);
}

void KorvaneGame::RunTargeting(float dt) {
    mTargetingTimer += dt;
    while (mTargetingTimer > kTargetingTick) {
        TargetingTick();
        mTargetingTimer -= kTargetingTick;
    }
    UpdateZipLineProximity();
}

void KorvaneGame::UpdateActionProgress() {
    UpdateProgressDisplay();
    CancelStoppedAction();
}

void KorvaneGame::UpdateActionBarAndHelp(float dt) {
    UpdateActionBar();
    if (mInspectedObject != nullptr) {
        UpdateInspectHelp(dt);
    }
}

void KorvaneGame::UpdateHud(float dt) {
    if (mHud != nullptr) {
        mHud->windows->Update(dt);
    }
}

void KorvaneGame::CancelStoppedAction() {
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr || mClientObjects == nullptr || (mNearbyState & kNearbyHacking) != 0) {
        return;
    }
    if (!mClientObjects->SoldierOf(*avatar).MayContinueAction()) {
        mClientObjects->SoldierOf(*avatar).CancelCurrentAction();
    }
}

void KorvaneGame::YieldNiceLevel() {
    // The user's "nice level" gives the rest of the machine that many
    // milliseconds of every frame.
    const int32_t milliseconds =
        mOptions != nullptr ? static_cast<int32_t>(mOptions->GetFloat("nice level")) : 0;
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void KorvaneGame::SetSound(const GameSoundLinks& links) {
    mSound = links;
    // A music manager stays silent until its session state starts, which
    // the session's making does; one handed over later starts here.
    if (mSound.music != nullptr && mSound.music->GetState() == MusicManager::kNotStarted) {
        mSound.music->PlayTitleIntro();
    }
    WireClientObjects();
}

void KorvaneGame::SetSoundMuted(bool muted) {
    if (mSound.sound != nullptr) {
        mSound.sound->SetMuted(muted);
    }
    if (mHost != nullptr) {
        mHost->SetSoundMuted(muted);
    }
}

void KorvaneGame::UpdatePlayerFrame() {
    if (mPlayerObject == nullptr) {
        return;
    }
    mListenerPosition = mPlayerObject->GetPosition();
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    mIndoors = avatar->TestAvatarFlag(FILE_LOCAL::kAvatarIndoors);
    UpdateAutoReload(*avatar);
    if (mWorld != nullptr) {
        mWorld->CheckDeployables();
    }
}

void KorvaneGame::UpdateWeatherIndoors() {
    // The weather hears of a change only.
    if (mIndoors != mWeatherIndoors && mWorld != nullptr) {
        mWorld->SetWeatherIndoors(mIndoors);
    }
    mWeatherIndoors = mIndoors;
}

void KorvaneGame::UpdateWorldSounds(float dt) {
    if (mWorld != nullptr) {
        mWorld->StepMissions(dt);
    }
    if (mPlayerObject == nullptr) {
        return;
    }
    if (mSound.sound != nullptr && mWorld != nullptr) {
        float level = 0.0f;
        bool under = mWorld->GetWaterLevel(mListenerPosition.x, mListenerPosition.y, level) &&
                     level > mListenerPosition.z;
        mSound.sound->SetUnderWater(under);
    }
    if (mSound.ambient != nullptr) {
        mSound.ambient->Update(dt, mListenerPosition, !mIndoors);
    }
    if (mSound.vehicles != nullptr) {
        mSound.vehicles->Update(dt, mListenerPosition);
    }
    if (mWorld != nullptr) {
        mWorld->UpdateEarthquake(dt, mListenerPosition);
    }
}

void KorvaneGame::UpdateZoneCheck(float dt) {
    if (mPlayerObject == nullptr) {
        return;
    }
    mSanctuaryTimer += dt;
    if (mSanctuaryTimer > FILE_LOCAL::kZoneCheckSeconds) {
        // Outside a sanctuary the variant needs no clearing: entering the
        // next zone resets the music's whole situation.
        if (mStateBits.Test(kBitSanctuary)) {
            UpdateMusicVariant();
        } else {
            UpdateCurrentFacility();
        }
        mSanctuaryTimer = 0.0f;
    }
}

void KorvaneGame::UpdateSoundMute() {
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    bool audible = mStateBits.Test(kBitZoneEntered) &&
                   !avatar->TestAvatarFlag(FILE_LOCAL::kAvatarMuted) &&
                   (mDeadState == 0 || mDeadState == 1);
    SetSoundMuted(!audible);
}

void KorvaneGame::TargetingTick() {
    ++mTargetingTickCount;
    UpdateLockOnTargets();
    (void)QueueCameraRay();
    GameObject* target = FilterInspectedObject(mInspectedObject);
    UpdateInspectText(target);
    UpdateCrosshairColor(target);
    if (--mTargetingTicks <= 0) {
        if (mWorld != nullptr) {
            mWorld->ScanNearbyObjects();
        }
        mTargetingTicks = 3;
    }
}

void KorvaneGame::UpdateProgressDisplay() {
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr || mHud == nullptr) {
        return;
    }
    UpdateUseHint();
    ShowUseHint();
    uint32_t start =
        mClientObjects != nullptr ? mClientObjects->SoldierOf(*avatar).GetTimedActionStart() : 0;
    int64_t elapsed = static_cast<int64_t>(FILE_LOCAL::NowMilliseconds() - start);
    int64_t span = 0;
    if (avatar->TestAvatarFlag(Avatar::kChargingModule)) {
        mHud->player->ShowActionText("@ChargingZureModuleMessage");
        span = FILE_LOCAL::ZureChargeMilliseconds();
    } else if (avatar->TestAvatarFlag(Avatar::kImprinting)) {
        mHud->player->ShowActionText("@BFMImprintingHUDMessage");
        GameProperties* properties = GetGameProperties();
        // Seconds in the record; truncated to whole milliseconds.
        span =
            properties != nullptr
                ? static_cast<int64_t>(static_cast<int32_t>(properties->bfmImprintTime * 1000.0f))
                : 0;
    } else {
        return;
    }
    // A record without a time shows the text but no progress (no division
    // by zero).
    if (span > 0) {
        mHud->player->SetActionProgressValue(static_cast<int32_t>(elapsed * 100 / span));
    }
}

void KorvaneGame::UpdateActionBar() {
    if (mHud == nullptr) {
        return;
    }
    uint32_t now = FILE_LOCAL::NowMilliseconds();
    if (mInspectedObject != nullptr) {
        if (mStateBits.Test(kBitActionBar) && mActionBarObject != mInspectedObject) {
            mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
            mStateBits.Clear(kBitActionBar);
            SetActionBarObject(nullptr);
        } else if (mActionTimes.has_value()) {
            int64_t span = static_cast<int64_t>(mActionTimes->end - mActionTimes->start);
            if (span > 0) {
                mHud->player->SetActionProgressValue(static_cast<int32_t>(
                    static_cast<int64_t>(now - mActionTimes->start) * 100 / span));
            }
        }
        return;
    }
    if (mStateBits.Test(kBitActionBar)) {
        mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
        mStateBits.Clear(kBitActionBar);
    } else if (mActionTimes.has_value()) {
        mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
        // The use ends with the object out of sight: tell the server once,
        // not every frame until it answers.
        mActionTimes.reset();
        auto* avatar = PlayerAvatar();
        if (avatar != nullptr && avatar->GetHeldObject() != nullptr && mHost != nullptr) {
            UseItemMessage message;
            message.mUserGuid = avatar->GetGuid();
            message.mItemGuid = avatar->GetHeldObject()->GetGuid();
            message.mValue2 = static_cast<uint32_t>(-1);
            message.mFlag = 1;
            mHost->SendUpstream(message);
        }
    }
}

void KorvaneGame::SetActionTimes(uint32_t start, uint32_t end) {
    mActionTimes = ActionTimes{start, end};
}

void KorvaneGame::SetActionBarObject(GameObject* object) {
    if (object == mActionBarObject) {
        return;
    }
    // Subscriptions count: the inspected object's own watch stays.
    ReplaceWatchedSlot(mActionBarObject, object);
}

void KorvaneGame::ShowActionBar(GameObject* object) {
    SetActionBarObject(object);
    mStateBits.Set(kBitActionBar);
    if (mHud != nullptr) {
        mHud->player->ShowActionProgressBar(true, FILE_LOCAL::kActionBarUse);
    }
}

// --- upstream state report ----------------------------------------------------

bool KorvaneGame::ReportPlayerState() {
    uint32_t now = FILE_LOCAL::NowMilliseconds();
    if (now <= mNextStateReport) {
        return false;
    }
    mNextStateReport = now + kStateReportMilliseconds;
    if (mHost == nullptr) {
        return true;
    }
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        mHost->SendKeepAlive();
    } else if (GameObject* container = avatar->GetParent()) {
        ReportSeat(*avatar, *container);
    } else if (avatar->TestAvatarFlag(FILE_LOCAL::kAvatarKeepAliveOnly)) {
        mHost->SendKeepAlive();
    } else {
        PlayerStateMessageUpstream message;
        message.mObjectGuid = avatar->GetGuid();
        message.mStateValue = mAvatarValueA;
        FILE_LOCAL::Pack(avatar->GetPosition(), message.mPosition);
        FILE_LOCAL::Pack(avatar->GetVelocity(), message.mVelocity);
        FILE_LOCAL::Pack(avatar->GetOrientation(), message.mAngles);
        message.SetFlag(0, avatar->IsCloaked());
        message.SetFlag(1, avatar->TestAvatarFlag(Avatar::kCrouched));
        message.mValue1 = FILE_LOCAL::ReportedFrameRate(mWorld);
        mHost->SendUpstream(message);
    }
    for (OwnProjectile& own : mOwnProjectiles) {
        ProjectileStateMessage message;
        message.mObjectGuid = own.object->GetGuid();
        FILE_LOCAL::Pack(own.object->GetPosition(), message.mPosition);
        FILE_LOCAL::Pack(own.object->GetVelocity(), message.mVelocity);
        FILE_LOCAL::Pack(own.object->GetOrientation(), message.mAngles);
        message.mValue1 = own.sequence++;
        mHost->SendUpstream(message);
    }
    UpdateDrivenVehicles(kDriveReportSeconds);
    return true;
}

void KorvaneGame::ReportSeat(Avatar& avatar, GameObject& container) {
    auto* vehicle =
        container.IsKindOf(ObjectClassId::Vehicle) ? static_cast<Vehicle*>(&container) : nullptr;
    GameObject* carrier = container.GetParent();
    bool onPad = carrier != nullptr && carrier->IsKindOf(ObjectClassId::VehicleCreationPad);
    if (vehicle == nullptr || onPad || vehicle->GetMountPointOfChild(&avatar) == nullptr) {
        mHost->SendKeepAlive();
        return;
    }
    if (vehicle->IsChildInDriverSeat(&avatar)) {
        if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
            FrameVehicleStateMessage message;
            message.mObjectGuid = vehicle->GetGuid();
            FILE_LOCAL::Pack(vehicle->GetPosition(), message.mPosition);
            FILE_LOCAL::Pack(vehicle->GetVelocity(), message.mVelocity);
            FILE_LOCAL::Pack(vehicle->GetOrientation(), message.mAngles);
            if (mClientObjects != nullptr) {
                mClientObjects->VehicleOf(*vehicle).FillStateReport(message);
            }
            mHost->SendUpstream(message);
        } else {
            VehicleStateMessage message;
            message.mObjectGuid = vehicle->GetGuid();
            FILE_LOCAL::Pack(vehicle->GetPosition(), message.mPosition);
            FILE_LOCAL::Pack(vehicle->GetVelocity(), message.mVelocity);
            FILE_LOCAL::Pack(vehicle->GetOrientation(), message.mAngles);
            // The state index travels plus one: -1 (no drive path) as 0.
            message.mValue1 = static_cast<uint32_t>(FILE_LOCAL::kNoStateIndex);
            message.mFlag2 = vehicle->IsCloaked() ? 1 : 0;
            if (mClientObjects != nullptr) {
                message.SetExtraValue(
                    static_cast<uint32_t>(mClientObjects->VehicleOf(*vehicle).GetFlightState()));
                mClientObjects->VehicleOf(*vehicle).FillStateReport(message);
            }
            mHost->SendUpstream(message);
        }
        if (mClientObjects != nullptr) {
            mClientObjects->VehicleOf(*vehicle).ClearChangeCounter();
        }
    }
    std::vector<GameObject*> weapons;
    if (vehicle->GetSeatWeapons(&avatar, weapons)) {
        for (GameObject* weapon : weapons) {
            if (weapon == nullptr) {
                continue;
            }
            const std::array<int32_t, 3>& aim = weapon->GetOrientation();
            ChildObjectStateMessage message(weapon->GetGuid(), static_cast<uint32_t>(aim[1]),
                                            static_cast<uint32_t>(aim[2]));
            mHost->SendUpstream(message);
        }
    }
    mHost->SendKeepAlive();
}

void KorvaneGame::AddOwnProjectile(GameObject* projectile) {
    if (projectile == nullptr) {
        return;
    }
    for (const OwnProjectile& own : mOwnProjectiles) {
        if (own.object == projectile) {
            return;
        }
    }
    mOwnProjectiles.push_back({projectile, 0});
    WatchProjectile(projectile);
}

void KorvaneGame::WatchProjectile(GameObject* projectile) {
    if (projectile != nullptr && mObjectManager != nullptr) {
        mObjectManager->AddObjectObserver(this, projectile, GameObject_Deleting);
        mObjectManager->AddObjectObserver(this, projectile, Projectile_Detonated);
    }
}

bool KorvaneGame::RemoveOwnProjectile(GameObject* projectile) {
    size_t removed = std::erase_if(mOwnProjectiles, [projectile](const OwnProjectile& own) {
        return own.object == projectile;
    });
    if (removed != 0 && mObjectManager != nullptr) {
        mObjectManager->RemoveObjectObserver(this, projectile, GameObject_Deleting);
        mObjectManager->RemoveObjectObserver(this, projectile, Projectile_Detonated);
    }
    return removed != 0;
}

bool KorvaneGame::IsOwnProjectile(const GameObject* projectile) const {
    for (const OwnProjectile& own : mOwnProjectiles) {
        if (own.object == projectile) {
            return true;
        }
    }
    return false;
}

// --- key maps -------------------------------------------------------------------

void KorvaneGame::OnOverheadMapToggled(bool open) {
    if (GameObject* avatar = GetPlayerAvatar(); avatar != nullptr && mClientObjects != nullptr) {
        mClientObjects->SoldierOf(*avatar).RebuildKeyMapStack(open);
    }
}

void KorvaneGame::ProcessKeyMap(KeyMapManager& keys) {
    GameObject* avatar = GetPlayerAvatar();
    if (avatar != nullptr && mClientObjects != nullptr &&
        mClientObjects->SoldierOf(*avatar).ProcessKeyMap(keys)) {
        OnMovementChanged();
    }
    bool talking = keys.IsActionActive(FILE_LOCAL::kActionPushToTalk);
    if (talking != keys.WasActionActive(FILE_LOCAL::kActionPushToTalk)) {
        // Released, the transmission goes on for half a second, so a quick
        // press again does not cut the speaker off.
        if (talking) {
            Voice().StartTalking();
        } else {
            Voice().StopTalking(false);
        }
        if (mWorld != nullptr) {
            mWorld->SetVoiceSending(talking);
        }
    }
}
