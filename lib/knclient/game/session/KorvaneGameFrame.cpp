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

// Runs one frame of the session: Update calls the steps in a fixed order and tells the frame
// observers after each. The steps share their data through the game object, so the player step has
// to store the listener position and the indoors flag before weather and sounds read them, and a
// map still loading holds back the world steps. Near the end of those steps the state report goes
// upstream, paced by the game clock and not by the frame rate. The action bar methods follow timed
// uses on the same clock, and the list of the player's own projectiles feeds the report until they
// are removed.
uint32_t NowMilliseconds() {
    return GameClock::Get()->now;
}

// Compared with summed frame times, so the real interval is this plus at most part of one frame.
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

// The angles travel as unsigned words with the same bits: -1 becomes 0xFFFFFFFF, and casting back
// to int32_t gives -1 again.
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
    // A missing database, record or property all end in 0, which UpdateProgressDisplay takes as
    // text without progress.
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
    // Written as a negation so that a NaN rate gives 0 too: every comparison with NaN is false,
    // and casting NaN to an integer is undefined.
    if (!(rate > 0.0f)) {
        return 0;
    }
    // Capped before the cast so the result fits 8 bits: 59.9 is reported as 59 and 300 as 255. A
    // rate between 0 and 1 comes out as 0.
    return rate >= 255.0f ? 255u : static_cast<uint32_t>(rate);
}

}  // namespace FILE_LOCAL
}  // namespace

// The game's frame, in its order.  A frame with the simulation off does
// nothing past its check; while a map loads the world's steps wait and the
// HUD still updates.  The frame's observers hear of each step once it ran.
void KorvaneGame::Update(float dt) {
    mFrame.UpdateDeviceLost();
    mFrame.Ran(GameStep::kDeviceLost);
    // Kept in a local before the observers are called, so an observer that changes the setting
    // affects the next frame, not this one.
    const bool simulating = mFrame.IsSimulating();
    mFrame.Ran(GameStep::kSimulation);
    if (!simulating) {
        return;
    }
    mFrame.RunTimedEvents();
    mFrame.Ran(GameStep::kTimedEvents);
    // Has to run before weather and world sounds, which use the indoors flag and listener position
    // stored here.
    mFrame.UpdatePlayerFrame();
    mFrame.Ran(GameStep::kPlayer);
    mFrame.UpdateWeatherIndoors();
    mFrame.Ran(GameStep::kWeather);
    mFrame.UpdateObjects(dt);
    mFrame.Ran(GameStep::kObjects);
    mFrame.UpdateManagers(dt);
    mFrame.Ran(GameStep::kManagers);
    // Called once a frame, so a pending load spreads over frames and the HUD step below runs in
    // between.
    const bool mapReady = mFrame.StepMapLoad();
    mFrame.Ran(GameStep::kMapLoad);
    if (mapReady) {
        mFrame.UpdateWorldSounds(dt);
        mFrame.Ran(GameStep::kMissionsAndSounds);
        mFrame.UpdateZoneCheck(dt);
        mFrame.Ran(GameStep::kZoneCheck);
        // Decides the mute anew once the map is ready, which also lifts the mute that StepMapLoad
        // set during the load.
        mFrame.UpdateSoundMute();
        mFrame.Ran(GameStep::kSoundMute);
        mFrame.StepPhysics(dt);
        mFrame.Ran(GameStep::kPhysics);
        mFrame.UpdateMapWindow(dt);
        mFrame.Ran(GameStep::kMapWindow);
        mFrame.RunTargeting(dt);
        mFrame.Ran(GameStep::kTargeting);
        mWatches.ExpireWatchedObjects();
        mFrame.Ran(GameStep::kWatchedObjects);
        mStateReports.ReportPlayerState();
        mFrame.Ran(GameStep::kStateReport);
        mActionBar.UpdateActionProgress();
        mFrame.Ran(GameStep::kUseHint);
        mActionBar.UpdateActionBarAndHelp(dt);
        mFrame.Ran(GameStep::kActionBar);
    }
    mFrame.UpdateHud(dt);
    mFrame.Ran(GameStep::kHud);
    mFrame.YieldNiceLevel();
    mFrame.Ran(GameStep::kNiceLevel);
}

void KorvaneGameFrame::Ran(GameStep step) const {
    if (mGame.mFrameObservers != nullptr) {
        mGame.mFrameObservers->AfterGameStep(step);
    }
}

bool KorvaneGameFrame::IsSimulating() const {
    return (ClientSettings::Get().debugFlags & ClientSettings::kDebugSimulationOff) == 0;
}

void KorvaneGameFrame::RunTimedEvents() {
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->ExpireTransientObjects();
    }
    // Events are timed by the game clock's milliseconds, not by summing dt, so they share their
    // time base with the state report and the progress bars.
    mGame.mTimedEvents->Update(FILE_LOCAL::NowMilliseconds());
}

void KorvaneGameFrame::UpdateObjects(float dt) {
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->RunEngineTimers();
    }
    // The vehicles the player sits in mark this frame's aim points anew.
    if (SessionNameDisplay* display = mGame.Managers().GetNameDisplay()) {
        display->ClearReticules();
    }
    // The pointer comparison tells whether the session owns the manager in use. Only then does the
    // full client update with dt run, along with the late pass and the force fields.
    if (mGame.mObjectManager != nullptr && mGame.mObjectManager == mGame.mOwnedObjects.get()) {
        // The engine's world and the object model's frame, then the client
        // objects' ticks and the second pass of the vehicle and turret
        // categories.
        mGame.mOwnedObjects->Update(dt);
        mGame.mOwnedObjects->UpdateClockObserversLate(0);
        // The fields stand where their objects are this frame.
        if (mGame.mForceFields != nullptr) {
            mGame.mForceFields->Rebuild();
        }
    } else if (mGame.mObjectManager != nullptr) {
        // A manager owned elsewhere only processes its own frame and is given no dt.
        mGame.mObjectManager->ProcessFrame();
    }
}

void KorvaneGameFrame::UpdateManagers(float dt) {
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->FlushDeferredCommands();
    }
    UpdateManager(SessionManagerKind::kNameDisplay, dt);
    UpdateManager(SessionManagerKind::kSquadHandler, dt);
    UpdateManager(SessionManagerKind::kOutfits, dt);
    UpdateManager(SessionManagerKind::kBattleplans, dt);
    // This step comes before the map check in Update, so the music goes on advancing while a map
    // loads, even though the sound is muted then.
    if (mGame.mSound.music != nullptr) {
        mGame.mSound.music->Update(dt);
    }
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->UpdateBillboardVideos(dt);
    }
}

bool KorvaneGameFrame::StepMapLoad() {
    // With no request pending the map counts as ready and LoadMap is not called. Otherwise LoadMap
    // is called once, and its answer tells whether the load is done.
    if (mGame.mLoadMapRequest == nullptr || mGame.MapLoad().LoadMap()) {
        return true;
    }
    SetSoundMuted(true);
    return false;
}

void KorvaneGameFrame::StepPhysics(float dt) {
    const ClientSettings& settings = ClientSettings::Get();
    // This debug bit stops the physics alone and the other steps go on, while kDebugSimulationOff
    // ends the whole frame early.
    if (mGame.mWorld != nullptr && (settings.debugFlags & ClientSettings::kDebugPhysicsOff) == 0) {
        mGame.mWorld->StepPhysics(dt);
    }
}

void KorvaneGameFrame::UpdateMapWindow(float dt) {
    if (mGame.mHud == nullptr) {
        return;
    }
    bool threat = false;
    // False ends the step, so neither the music nor the detection hears of this frame.
    if (!mGame.mHud->radar->UpdateMapWindow(mGame.mObjectManager, dt, threat)) {
        return;
    }
    if (mGame.mSound.music != nullptr) {
        // Begin or end is reported on every frame and not only on a change, so the music manager
        // gets the same call many times in a row.
        if (threat) {
            mGame.mSound.music->BeginThreat();
        } else {
            mGame.mSound.music->EndThreat();
        }
    }
    // Detection runs whenever the HUD has a map window, shown or not: the
    // name display reads what it marks every frame.
    mGame.mDetector.UpdateDetection(dt);
}

void KorvaneGameFrame::RunTargeting(float dt) {
    // Turns uneven frame times into fixed ticks and carries the rest over. Starting at 0, a frame
    // of 2.5 ticks runs TargetingTick twice and leaves half a tick for the next frame. A long
    // frame therefore runs several ticks at once.
    mGame.mTargetingTimer += dt;
    while (mGame.mTargetingTimer > KorvaneGame::kTargetingTick) {
        TargetingTick();
        mGame.mTargetingTimer -= KorvaneGame::kTargetingTick;
    }
    // Outside the loop, so it runs once a frame even when no tick was due.
    UpdateZipLineProximity();
}

void KorvaneGameActionBar::UpdateActionProgress() {
    // The display reads the avatar's action before the next call may cancel it.
    UpdateProgressDisplay();
    mGame.FrameSteps().CancelStoppedAction();
}

void KorvaneGameActionBar::UpdateActionBarAndHelp(float dt) {
    UpdateActionBar();
    if (mGame.mInspectedObject != nullptr) {
        mGame.WorldDraw().UpdateInspectHelp(dt);
    }
}

void KorvaneGameFrame::UpdateHud(float dt) {
    if (mGame.mHud != nullptr) {
        mGame.mHud->windows->Update(dt);
    }
}

void KorvaneGameFrame::CancelStoppedAction() {
    auto* avatar = mGame.PlayerAvatar();
    // While the hacking bit is set the running action is left alone, even if the soldier could not
    // continue it.
    if (avatar == nullptr || mGame.mClientObjects == nullptr ||
        (mGame.mNearbyState & KorvaneGame::kNearbyHacking) != 0) {
        return;
    }
    if (!mGame.mClientObjects->SoldierOf(*avatar).MayContinueAction()) {
        mGame.mClientObjects->SoldierOf(*avatar).CancelCurrentAction();
    }
}

void KorvaneGameFrame::YieldNiceLevel() {
    // The user's "nice level" gives the rest of the machine that many
    // milliseconds of every frame.
    const int32_t milliseconds = mGame.mOptions != nullptr
                                     ? static_cast<int32_t>(mGame.mOptions->GetFloat("nice level"))
                                     : 0;
    // The option is cut to whole milliseconds: 5.7 sleeps for 5, while 0.9 or a negative value
    // does not sleep. The sleep blocks the thread that runs the frame and may last longer than
    // asked.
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
    // Comes last, when the new links are stored and a music manager that had not started has been
    // started.
    WireClientObjects();
}

// The sound system and the host are told separately, and either may be missing. Both the map load
// and UpdateSoundMute call this on every frame they run, not only on a change.
void KorvaneGameFrame::SetSoundMuted(bool muted) {
    if (mGame.mSound.sound != nullptr) {
        mGame.mSound.sound->SetMuted(muted);
    }
    if (mGame.mHost != nullptr) {
        mGame.mHost->SetSoundMuted(muted);
    }
}

void KorvaneGameFrame::UpdatePlayerFrame() {
    if (mGame.mPlayerObject == nullptr) {
        return;
    }
    // Stored for any player object. The indoors flag is set only further down, so with a player
    // that is not an avatar it keeps its last value.
    mGame.mListenerPosition = mGame.mPlayerObject->GetPosition();
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    mGame.mIndoors = avatar->TestAvatarFlag(FILE_LOCAL::kAvatarIndoors);
    UpdateAutoReload(*avatar);
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->CheckDeployables();
    }
}

void KorvaneGameFrame::UpdateWeatherIndoors() {
    // The weather hears of a change only.
    if (mGame.mIndoors != mGame.mWeatherIndoors && mGame.mWorld != nullptr) {
        mGame.mWorld->SetWeatherIndoors(mGame.mIndoors);
    }
    mGame.mWeatherIndoors = mGame.mIndoors;
}

void KorvaneGameFrame::UpdateWorldSounds(float dt) {
    if (mGame.mWorld != nullptr) {
        // Missions advance without a player too; the sounds below need one for the listener
        // position.
        mGame.mWorld->StepMissions(dt);
    }
    if (mGame.mPlayerObject == nullptr) {
        return;
    }
    if (mGame.mSound.sound != nullptr && mGame.mWorld != nullptr) {
        float level = 0.0f;
        // The listener is under water when the level at its x and y lies above its z: level 12
        // over height 10 is under, equal heights are not. The call's result has to be tested
        // first, or a place without water would count as level 0 and a listener at -5 would be
        // under water.
        bool under = mGame.mWorld->GetWaterLevel(mGame.mListenerPosition.x,
                                                 mGame.mListenerPosition.y, level) &&
                     level > mGame.mListenerPosition.z;
        mGame.mSound.sound->SetUnderWater(under);
    }
    if (mGame.mSound.ambient != nullptr) {
        mGame.mSound.ambient->Update(dt, mGame.mListenerPosition, !mGame.mIndoors);
    }
    if (mGame.mSound.vehicles != nullptr) {
        mGame.mSound.vehicles->Update(dt, mGame.mListenerPosition);
    }
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->UpdateEarthquake(dt, mGame.mListenerPosition);
    }
}

void KorvaneGameFrame::UpdateZoneCheck(float dt) {
    if (mGame.mPlayerObject == nullptr) {
        return;
    }
    mGame.mSanctuaryTimer += dt;
    // The timer goes back to 0 and does not carry the rest over as the targeting timer does. One
    // long frame thus causes one check, not several.
    if (mGame.mSanctuaryTimer > FILE_LOCAL::kZoneCheckSeconds) {
        // Outside a sanctuary the variant needs no clearing: entering the
        // next zone resets the music's whole situation.
        if (mGame.mStateBits.Test(KorvaneGame::kBitSanctuary)) {
            UpdateMusicVariant();
        } else {
            mGame.mZones.UpdateCurrentFacility();
        }
        mGame.mSanctuaryTimer = 0.0f;
    }
}

void KorvaneGameFrame::UpdateSoundMute() {
    auto* avatar = mGame.PlayerAvatar();
    // Without an avatar the mute stays as it was last set.
    if (avatar == nullptr) {
        return;
    }
    // All three conditions must hold for sound to be heard, and a single failing one mutes it: the
    // zone is entered, the avatar lacks the mute flag, and the dead state is 0 or 1.
    bool audible = mGame.mStateBits.Test(KorvaneGame::kBitZoneEntered) &&
                   !avatar->TestAvatarFlag(FILE_LOCAL::kAvatarMuted) &&
                   (mGame.mDeadState == 0 || mGame.mDeadState == 1);
    SetSoundMuted(!audible);
}

void KorvaneGameFrame::TargetingTick() {
    ++mGame.mTargetingTickCount;
    mGame.mLockOn.UpdateLockOnTargets();
    (void)mGame.mCrosshair.QueueCameraRay();
    // The filtered object, not the inspected one, feeds both the text and the colour, so the two
    // always speak of the same target.
    GameObject* target = mGame.mCrosshair.FilterInspectedObject(mGame.mInspectedObject);
    mGame.mCrosshair.UpdateInspectText(target);
    mGame.mCrosshair.UpdateCrosshairColor(target);
    // The nearby scan runs on every third tick: the count goes from 3 to 2, 1 and 0, then scans
    // and starts again at 3. Because it is lowered before the test, a count of 0 scans at once.
    if (--mGame.mTargetingTicks <= 0) {
        if (mGame.mWorld != nullptr) {
            mGame.mWorld->ScanNearbyObjects();
        }
        mGame.mTargetingTicks = 3;
    }
}

void KorvaneGameActionBar::UpdateProgressDisplay() {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || mGame.mHud == nullptr) {
        return;
    }
    // The use hint has to come before the flag tests, since those return early for an avatar that
    // is neither charging nor imprinting.
    mGame.mUseHints.UpdateUseHint();
    mGame.mUseHints.ShowUseHint();
    uint32_t start = mGame.mClientObjects != nullptr
                         ? mGame.mClientObjects->SoldierOf(*avatar).GetTimedActionStart()
                         : 0;
    // Subtracted as unsigned 32 bits and widened afterwards, so a clock that wraps round does no
    // harm: from 0xFFFFFFF0 to 0x10 gives 32 ms. Widening first would give a large negative
    // number.
    int64_t elapsed = static_cast<int64_t>(FILE_LOCAL::NowMilliseconds() - start);
    int64_t span = 0;
    // Charging wins when both flags are set, because only one text and one span can be shown.
    if (avatar->TestAvatarFlag(Avatar::kChargingModule)) {
        mGame.mHud->player->ShowActionText("@ChargingZureModuleMessage");
        span = FILE_LOCAL::ZureChargeMilliseconds();
    } else if (avatar->TestAvatarFlag(Avatar::kImprinting)) {
        mGame.mHud->player->ShowActionText("@BFMImprintingHUDMessage");
        GameProperties* properties = mGame.GetGameProperties();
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
        // Multiplied before dividing, or the integer division would give 0 until the end: 2500 of
        // 10000 ms makes 25. In 64 bits the product has room for long spans. The value is not
        // capped here, so 12000 of 10000 ms passes on 120.
        mGame.mHud->player->SetActionProgressValue(static_cast<int32_t>(elapsed * 100 / span));
    }
}

void KorvaneGameActionBar::UpdateActionBar() {
    if (mGame.mHud == nullptr) {
        return;
    }
    uint32_t now = FILE_LOCAL::NowMilliseconds();
    if (mGame.mInspectedObject != nullptr) {
        // The bar was raised for another object than the one inspected now. It is taken down and
        // its object released, and this frame sets no progress.
        if (mGame.mStateBits.Test(KorvaneGame::kBitActionBar) &&
            mActionBarObject != mGame.mInspectedObject) {
            mGame.mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
            mGame.mStateBits.Clear(KorvaneGame::kBitActionBar);
            SetActionBarObject(nullptr);
        } else if (mActionTimes.has_value()) {
            // Start 1000, end 5000 and now 2000 give 1000 * 100 / 4000 = 25 percent. A use with
            // equal start and end is skipped, which avoids dividing by zero.
            int64_t span = static_cast<int64_t>(mActionTimes->end - mActionTimes->start);
            if (span > 0) {
                mGame.mHud->player->SetActionProgressValue(static_cast<int32_t>(
                    static_cast<int64_t>(now - mActionTimes->start) * 100 / span));
            }
        }
        return;
    }
    // With nothing inspected, ending a use takes two frames: the first hides the bar and clears
    // the bit, the next one finds the bit clear and ends the timed use in the branch below.
    if (mGame.mStateBits.Test(KorvaneGame::kBitActionBar)) {
        mGame.mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
        mGame.mStateBits.Clear(KorvaneGame::kBitActionBar);
    } else if (mActionTimes.has_value()) {
        mGame.mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kActionBarUse);
        // The use ends with the object out of sight: tell the server once,
        // not every frame until it answers.
        mActionTimes.reset();
        auto* avatar = mGame.PlayerAvatar();
        // The times are already cleared at this point, so without a held object or a host the use
        // ends here with no message sent.
        if (avatar != nullptr && avatar->GetHeldObject() != nullptr && mGame.mHost != nullptr) {
            UseItemMessage message;
            message.mUserGuid = avatar->GetGuid();
            message.mItemGuid = avatar->GetHeldObject()->GetGuid();
            message.mValue2 = static_cast<uint32_t>(-1);
            message.mFlag = 1;
            mGame.mHost->SendUpstream(message);
        }
    }
}

// Both times are readings of the game clock in milliseconds, as UpdateActionBar subtracts them
// from it. A new use replaces one still running.
void KorvaneGameActionBar::SetActionTimes(uint32_t start, uint32_t end) {
    mActionTimes = ActionTimes{start, end};
}

// Does nothing when no timed use is running, so it can be called more than once. Unlike the ending
// in UpdateActionBar, it sends nothing to the server.
void KorvaneGameActionBar::EndTimedUse() {
    if (!mActionTimes.has_value()) {
        return;
    }
    mActionTimes.reset();
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->SetActionProgressValue(0);
        mGame.mHud->player->ShowActionProgressBar(false, 0);
    }
}

void KorvaneGameActionBar::SetActionBarObject(GameObject* object) {
    // Setting the same object again returns early, so repeated calls do not touch its watch. Null
    // is accepted and is how UpdateActionBar empties the slot.
    if (object == mActionBarObject) {
        return;
    }
    // Subscriptions count: the inspected object's own watch stays.
    mGame.Watches().ReplaceWatchedSlot(mActionBarObject, object);
}

void KorvaneGameActionBar::ShowActionBar(GameObject* object) {
    // The object has to be in place along with the bit: UpdateActionBar hides a bar whose object
    // differs from the inspected one.
    SetActionBarObject(object);
    mGame.mStateBits.Set(KorvaneGame::kBitActionBar);
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->ShowActionProgressBar(true, FILE_LOCAL::kActionBarUse);
    }
}

// --- upstream state report ----------------------------------------------------

bool KorvaneGameStateReports::ReportPlayerState() {
    uint32_t now = FILE_LOCAL::NowMilliseconds();
    // False only says that it is too early. Once the interval has passed the answer is true, even
    // if there is no host to send to.
    if (now <= mNextStateReport) {
        return false;
    }
    // Counted from now and not from the missed time, so a late frame delays the next report and no
    // reports are sent to catch up.
    mNextStateReport = now + KorvaneGame::kStateReportMilliseconds;
    if (mGame.mHost == nullptr) {
        return true;
    }
    auto* avatar = mGame.PlayerAvatar();
    // The order of these tests picks the report: no avatar sends a keep-alive, an avatar inside a
    // container reports its seat, the flag reduces an avatar on foot to a keep-alive, and only
    // what remains sends a full player state.
    if (avatar == nullptr) {
        mGame.mHost->SendKeepAlive();
    } else if (GameObject* container = avatar->GetParent()) {
        ReportSeat(*avatar, *container);
    } else if (avatar->TestAvatarFlag(FILE_LOCAL::kAvatarKeepAliveOnly)) {
        mGame.mHost->SendKeepAlive();
    } else {
        PlayerStateMessageUpstream message;
        message.mObjectGuid = avatar->GetGuid();
        message.mStateValue = mGame.mAvatarValueA;
        FILE_LOCAL::Pack(avatar->GetPosition(), message.mPosition);
        FILE_LOCAL::Pack(avatar->GetVelocity(), message.mVelocity);
        FILE_LOCAL::Pack(avatar->GetOrientation(), message.mAngles);
        message.SetFlag(0, avatar->IsCloaked());
        message.SetFlag(1, avatar->TestAvatarFlag(Avatar::kCrouched));
        message.mValue1 = FILE_LOCAL::ReportedFrameRate(mGame.mWorld);
        mGame.mHost->SendUpstream(message);
    }
    // The shots are reported whichever way the avatar was. Each one counts its own reports: the
    // number is sent and then raised, so a new projectile starts with 0, then 1.
    for (KorvaneGameShots::OwnProjectile& own : mGame.mShots.mOwnProjectiles) {
        ProjectileStateMessage message;
        message.mObjectGuid = own.object->GetGuid();
        FILE_LOCAL::Pack(own.object->GetPosition(), message.mPosition);
        FILE_LOCAL::Pack(own.object->GetVelocity(), message.mVelocity);
        FILE_LOCAL::Pack(own.object->GetOrientation(), message.mAngles);
        message.mValue1 = own.sequence++;
        mGame.mHost->SendUpstream(message);
    }
    // Runs once per report and not once per frame, which is why it is given the report interval
    // instead of dt.
    mGame.mMounting.UpdateDrivenVehicles(KorvaneGameMounting::kDriveReportSeconds);
    return true;
}

// The host is used here without a test, so the caller must have checked it, as ReportPlayerState
// does.
void KorvaneGameStateReports::ReportSeat(Avatar& avatar, GameObject& container) {
    auto* vehicle =
        container.IsKindOf(ObjectClassId::Vehicle) ? static_cast<Vehicle*>(&container) : nullptr;
    GameObject* carrier = container.GetParent();
    bool onPad = carrier != nullptr && carrier->IsKindOf(ObjectClassId::VehicleCreationPad);
    // Only an avatar at a mount point of a vehicle that is not on a creation pad has something to
    // report. In the other cases the keep-alive alone goes out.
    if (vehicle == nullptr || onPad || vehicle->GetMountPointOfChild(&avatar) == nullptr) {
        mGame.mHost->SendKeepAlive();
        return;
    }
    // Only the driver reports the vehicle itself, so several riders do not send its state in
    // parallel. Passengers go straight on to the weapons of their seat.
    if (vehicle->IsChildInDriverSeat(&avatar)) {
        if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
            FrameVehicleStateMessage message;
            message.mObjectGuid = vehicle->GetGuid();
            FILE_LOCAL::Pack(vehicle->GetPosition(), message.mPosition);
            FILE_LOCAL::Pack(vehicle->GetVelocity(), message.mVelocity);
            FILE_LOCAL::Pack(vehicle->GetOrientation(), message.mAngles);
            // The client object gets the message last, when the general fields are already set.
            // Without client objects the message goes out with those alone.
            if (mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->VehicleOf(*vehicle).FillStateReport(message);
            }
            mGame.mHost->SendUpstream(message);
        } else {
            VehicleStateMessage message;
            message.mObjectGuid = vehicle->GetGuid();
            FILE_LOCAL::Pack(vehicle->GetPosition(), message.mPosition);
            FILE_LOCAL::Pack(vehicle->GetVelocity(), message.mVelocity);
            FILE_LOCAL::Pack(vehicle->GetOrientation(), message.mAngles);
            // The state index travels plus one: -1 (no drive path) as 0.
            message.mValue1 = static_cast<uint32_t>(FILE_LOCAL::kNoStateIndex);
            message.mFlag2 = vehicle->IsCloaked() ? 1 : 0;
            if (mGame.mClientObjects != nullptr) {
                message.SetExtraValue(static_cast<uint32_t>(
                    mGame.mClientObjects->VehicleOf(*vehicle).GetFlightState()));
                mGame.mClientObjects->VehicleOf(*vehicle).FillStateReport(message);
            }
            mGame.mHost->SendUpstream(message);
        }
        // Cleared after the state was sent and for the driver only, as nobody else sends it.
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->VehicleOf(*vehicle).ClearChangeCounter();
        }
    }
    std::vector<GameObject*> weapons;
    // Applies to drivers and passengers alike, for the weapons that belong to this avatar's seat.
    if (vehicle->GetSeatWeapons(&avatar, weapons)) {
        for (GameObject* weapon : weapons) {
            if (weapon == nullptr) {
                continue;
            }
            // Only the second and third angle travel; the first one is not part of the message.
            const std::array<int32_t, 3>& aim = weapon->GetOrientation();
            ChildObjectStateMessage message(weapon->GetGuid(), static_cast<uint32_t>(aim[1]),
                                            static_cast<uint32_t>(aim[2]));
            mGame.mHost->SendUpstream(message);
        }
    }
    // A seated player ends each report with a keep-alive, also when vehicle or weapon states went
    // out before it.
    mGame.mHost->SendKeepAlive();
}

void KorvaneGameShots::AddOwnProjectile(GameObject* projectile) {
    if (projectile == nullptr) {
        return;
    }
    // A second entry for the same projectile would report it twice per interval and subscribe the
    // session to it twice.
    for (const OwnProjectile& own : mOwnProjectiles) {
        if (own.object == projectile) {
            return;
        }
    }
    mOwnProjectiles.push_back({projectile, 0});
    WatchProjectile(projectile);
}

void KorvaneGameShots::WatchProjectile(GameObject* projectile) {
    if (projectile != nullptr && mGame.mObjectManager != nullptr) {
        // The list holds plain pointers that ReportPlayerState follows, so an entry must not
        // outlive its object. The deleting message tells the session in time to remove it.
        mGame.mObjectManager->AddObjectObserver((&mGame), projectile, GameObject_Deleting);
        mGame.mObjectManager->AddObjectObserver((&mGame), projectile, Projectile_Detonated);
    }
}

bool KorvaneGameShots::RemoveOwnProjectile(GameObject* projectile) {
    // Compares addresses only and does not look into the projectile. Erasing invalidates
    // iterators, so this must not be called from within a loop over the list, such as the one in
    // ReportPlayerState.
    size_t removed = std::erase_if(mOwnProjectiles, [projectile](const OwnProjectile& own) {
        return own.object == projectile;
    });
    // The subscriptions are taken back only if an entry was really removed, so they stay paired
    // with those made by AddOwnProjectile.
    if (removed != 0 && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->RemoveObjectObserver((&mGame), projectile, GameObject_Deleting);
        mGame.mObjectManager->RemoveObjectObserver((&mGame), projectile, Projectile_Detonated);
    }
    return removed != 0;
}

bool KorvaneGameShots::IsOwnProjectile(const GameObject* projectile) const {
    for (const OwnProjectile& own : mOwnProjectiles) {
        if (own.object == projectile) {
            return true;
        }
    }
    return false;
}

// --- key maps -------------------------------------------------------------------

void KorvaneGame::OnOverheadMapToggled(bool open) {
    // The soldier's key maps depend on whether the overhead map is open, so each toggle rebuilds
    // them. Without an avatar or client objects there is nothing to rebuild.
    if (GameObject* avatar = GetPlayerAvatar(); avatar != nullptr && mClientObjects != nullptr) {
        mClientObjects->SoldierOf(*avatar).RebuildKeyMapStack(open);
    }
}

void KorvaneGame::ProcessKeyMap(KeyMapManager& keys) {
    GameObject* avatar = GetPlayerAvatar();
    // When the soldier reports that the keys changed something, the state reports are told at once
    // instead of finding out at the next interval.
    if (avatar != nullptr && mClientObjects != nullptr &&
        mClientObjects->SoldierOf(*avatar).ProcessKeyMap(keys)) {
        mStateReports.OnMovementChanged();
    }
    bool talking = keys.IsActionActive(FILE_LOCAL::kActionPushToTalk);
    // Acts only when the key changes between up and down, so holding it starts the transmission
    // once and not on every call.
    if (talking != keys.WasActionActive(FILE_LOCAL::kActionPushToTalk)) {
        // Released, the transmission goes on for half a second, so a quick
        // press again does not cut the speaker off.
        if (talking) {
            mVoiceChat.Voice().StartTalking();
        } else {
            mVoiceChat.Voice().StopTalking(false);
        }
        // The world follows the key itself, so it hears of the end at the release although the
        // voice goes on a little longer.
        if (mWorld != nullptr) {
            mWorld->SetVoiceSending(talking);
        }
    }
}

// The same value that ReportPlayerState sends as the state value of an avatar on foot.
uint32_t KorvaneGameStateReports::GetAvatarValueA() const {
    return mGame.mAvatarValueA;
}

uint32_t KorvaneGameStateReports::GetAvatarValueB() const {
    return mGame.mAvatarValueB;
}
