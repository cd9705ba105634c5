/*
 * Runs the life of the client session: building and tearing it down, swapping the object manager
 * and the world under it, moving the player role between objects, and clearing up between worlds.
 * The part classes defined here reach the session's fields through mGame, so they share one state.
 * SetObjectManager is the central step, and both CreateObjectManager and the destructor go through
 * it. Observers set the order of much of this code, since they have to come off while the manager
 * they were registered with is still set. Connection events enter through GameMessageReceiver,
 * which turns them into host screens, world links or a world reset.
 */
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/links/SessionRegistryLinks.h"
#include "knclient/game/links/SessionSquadDefinitionHost.h"
#include "knclient/game/links/SessionZoneDataHost.h"
#include "knclient/game/links/SyncRecord.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/options/VoiceOptionsTarget.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/TacticsLayer.h"
#include "knclient/squads/VoiceManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"

namespace {

uint32_t NowMilliseconds() {
    return GameClock::Get()->now;
}

constexpr size_t kLogTextLimit = 4096;

}  // namespace

KorvaneGame* KorvaneGame::GetInstance() {
    return &Services::Require<KorvaneGame>();
}

KorvaneGame* KorvaneGame::GetCurrent() {
    return Services::Get<KorvaneGame>();
}

void KorvaneGame::DestroyInstance() {
    Services::Destroy<KorvaneGame>();
}

void KorvaneGame::Register(KorvaneGame* game) {
    Services::Register(game);
}

// The timed events must exist before Initialize, which queues the outfit-domain check on them.
// Initialize's result is dropped, so the session stands even when one of its managers failed to
// start.
KorvaneGame::KorvaneGame()
    : mGuidFactory(std::make_unique<LocalGuidFactory>(1, 50000)),
      mGuidFactory2(std::make_unique<LocalGuidFactory>(5600, 10000)),
      mGuidFactory3(std::make_unique<LocalGuidFactory>(64535, 1000)) {
    mStateBits.Set(kBitOffline);
    mTimedEvents = std::make_unique<TimedEventManager>(NowMilliseconds());
    mVoiceChat.CreateVoiceManager();
    mNearbyObjects = std::make_unique<NearbyObjectProcessor>(*this);
    mDeployables = std::make_unique<DeployableObjectProcessor>(*this);
    mCommands.RegisterCommands();
    mStateReports.mNextStateReport = NowMilliseconds();
    // The statistics live as long as the session; without them the session
    // goes on and the windows show nothing.
    mOwnsStatistics = ClientStatisticsHandler::Create();
    (void)Initialize();
}

// True only when the managers started, the zone data was set up if that was tried, and the game
// state accepted the object manager. An earlier failure skips none of these steps, because each
// call stands to the left of the && and so runs before the old result is looked at.
bool KorvaneGame::Initialize() {
    gCreateStandardAmmo = false;
    gCreateDefaultVehicleChildren = false;
    // Each manager is made afresh and started; a failed start only clears
    // the result, and the manager stays.
    bool ready = true;
    for (size_t kind = 0; kind < mManagers.size(); ++kind) {
        ready =
            mManagersPart.InstallManager(static_cast<SessionManagerKind>(kind), nullptr) && ready;
    }
    mGameState = std::make_unique<ClientGameStateManager>();
    // The client zone data loads over the object manager's records; while
    // the program has made none yet, CreateObjectManager sets it up.
    if (mObjectManager != nullptr || PropertiesManager::Instance() != nullptr) {
        ready = mManagersPart.SetUpZoneData() && ready;
    }
    mManagersPart.CreateSquadManagers();
    // One outfit-domain check is pending at a time, however often this runs.
    if (!mOutfitDomainPending) {
        mOutfitDomainPending = true;
        mTimedEvents->AddTimedEvent(kEventOutfitDomain, kOutfitDomainMilliseconds, 0, 0, 0, this);
    }
    if (mWorld != nullptr) {
        mWorld->RefreshBillboardVideos();
        // The physics reads the player, the object manager and the
        // developer switch through the session.
        mWorld->SetPhysicsSession(this);
    }
    return mGameState->Set(mObjectManager) && ready;
}

bool KorvaneGameManagers::SetUpZoneData() {
    // Zone data that another part installed (a tool, a test) stays.
    ZoneDataManager* installed = ZoneDataManager::Instance();
    if (installed != nullptr && ClientZoneDataManager::Instance() == nullptr) {
        return true;
    }
    // Content without a record of any zone's map (the sample content, a
    // tool's) has no zone data to load: the session goes on without it.
    PropertiesManager* records =
        mGame.mObjectManager != nullptr ? mGame.mObjectManager : PropertiesManager::Instance();
    bool anyZoneMap = false;
    // A zone counts when it is no orbital station, has a nonzero map data id and its map name has
    // a record. One such zone is enough for the load to go ahead; with none the function reports
    // success and creates nothing.
    for (int32_t zone : GetZoneNumberList()) {
        anyZoneMap = anyZoneMap || (records != nullptr && !IsOrbitalStationZone(zone) &&
                                    GetZoneMapDataId(zone) != 0 &&
                                    records->FindMapProperties(InternName(GetZoneMapName(zone))));
    }
    if (!anyZoneMap) {
        klog::Info("KorvaneGame", "SetUpZoneData", "No zone maps in the content: no zone data");
        return true;
    }
    // The world session's links hold the zone data that goes now.
    mGame.mRegistryLinks.reset();
    if (mGame.mZoneDataHost == nullptr) {
        mGame.mZoneDataHost = std::make_unique<SessionZoneDataHost>(*(&mGame));
    }
    if (!ClientZoneDataManager::CreateSingleton(mGame.mZoneDataHost.get())) {
        return false;
    }
    klog::Info("KorvaneGame", "SetUpZoneData", "%s",
               ClientZoneDataManager::Instance()->DescribeLoad().c_str());
    return true;
}

// The slot takes ownership and stays filled whether or not Start succeeds; the return value is
// Start's alone. A null manager asks for the default of that kind.
bool KorvaneGameManagers::InstallManager(SessionManagerKind kind,
                                         std::unique_ptr<SessionManager> manager) {
    std::unique_ptr<SessionManager>& slot = mGame.mManagers.at(static_cast<size_t>(kind));
    // The old manager goes before its successor starts: both may hold the
    // same process-wide registrations.
    slot.reset();
    if (manager == nullptr) {
        // The name display's default keeps the mode even without drawing.
        manager = kind == SessionManagerKind::kNameDisplay ? std::make_unique<SessionNameDisplay>()
                                                           : std::make_unique<SessionManager>();
    }
    // A replacement name display keeps the user's mode.
    if (auto* display = NameDisplayOf(manager.get())) {
        display->SetMode(mGame.mNameDisplayMode);
    }
    slot = std::move(manager);
    return slot->Start();
}

SessionNameDisplay* KorvaneGameManagers::GetNameDisplay() const {
    return NameDisplayOf(GetManager(SessionManagerKind::kNameDisplay));
}

// Modes 0 to 2 are kept and anything else becomes 0, so 2 stays 2 while 3 and -1 both give 0. The
// session stores the mode itself, which lets InstallManager pass it to a display installed later.
void KorvaneGame::SetNameDisplayMode(int32_t mode) {
    mNameDisplayMode = mode >= 0 && mode <= 2 ? mode : 0;
    if (SessionNameDisplay* display = mManagersPart.GetNameDisplay()) {
        display->SetMode(mNameDisplayMode);
    }
}

void KorvaneGameFrame::UpdateManager(SessionManagerKind kind, float dt) {
    if (SessionManager* manager = mGame.Managers().GetManager(kind)) {
        manager->Update(dt);
    }
}

Outfit* KorvaneGameManagers::GetOutfitRecord() const {
    // Any manager may hold the outfits' slot; only an outfits manager has a
    // record to give.
    const auto* outfits = OutfitManagerOf(GetManager(SessionManagerKind::kOutfits));
    return outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
}

void KorvaneGameManagers::ResetSocialManagers() {
    for (SessionManagerKind kind : {SessionManagerKind::kSquadHandler, SessionManagerKind::kOutfits,
                                    SessionManagerKind::kBattleplans}) {
        if (SessionManager* manager = GetManager(kind)) {
            manager->Reset();
        }
    }
}

// The session keeps its own copy of the struct and mHud points at that copy. A HUD not marked
// present counts as none and leaves mHud null, so a test of mHud is enough elsewhere.
void KorvaneGame::SetHud(const GameHud& hud) {
    if (!hud.present) {
        mHudParts.reset();
        mHud = nullptr;
        return;
    }
    mHudParts = std::make_unique<GameHud>(hud);
    mHud = mHudParts.get();
}

// Tones, markers and watches go first, while the object manager can still take their observers
// off; the session managers follow, then the object manager. Destroying mOwnedObjects before
// SetObjectManager(nullptr) would make that call unsubscribe from a manager that no longer exists.
KorvaneGame::~KorvaneGame() {
    mVoiceChat.DestroyVoiceManager();
    mLockOn.StopLockTone(KorvaneGameLockOn::kBitLockingTone);
    mLockOn.StopLockTone(KorvaneGameLockOn::kBitLockedTone);
    mLockOn.mLockingWeapons.clear();
    mLockOn.mLockedWeapons.clear();
    mZones.ClearStrikeMarkers();
    ClearTimedEvents();
    SetInspectedObject(nullptr);
    mActionBar.SetActionBarObject(nullptr);
    mDetector.ClearDetection();
    mMounting.ClearDrivenVehicles();
    mUseHints.ClearUseHintVehicle();
    while (!mShots.mOwnProjectiles.empty()) {
        mShots.RemoveOwnProjectile(mShots.mOwnProjectiles.back().object);
    }
    // No result may reach a destroyed hub.
    if (MyThunk* engine = mObjectManager != nullptr ? mObjectManager->GetEngine() : nullptr) {
        (void)engine->CancelRayTraces(this);
    }
    mForceFields.reset();
    mNearbyObjects.reset();
    mDeployables.reset();
    // Objects may outlive the hub: none may keep it as an observer.
    if (mPlayerObject != nullptr) {
        // The player pointer is cleared only after both kinds of observer are off, because
        // GetPlayerAvatar reads that same pointer to find the avatar.
        WatchPlayerCodes(mPlayerObject, false);
        if (GameObject* avatar = GetPlayerAvatar();
            avatar != nullptr && mObjectManager != nullptr) {
            mObjectManager->RemoveObjectObserver(this, avatar, GameObject_Destroyed);
        }
        mPlayerObject = nullptr;
    }
    while (!mWatches.mWatchedObjects.empty()) {
        (void)mWatches.Unwatch(mWatches.mWatchedObjects.back().object);
    }
    // The managers may work over the object manager: they go first, in the
    // reverse order of their creation.
    for (auto manager = mManagers.rbegin(); manager != mManagers.rend(); ++manager) {
        manager->reset();
    }
    // Detaches from whichever manager is current, the session's own or a foreign one. The
    // statistics are destroyed after it because it still calls Attach on them.
    SetObjectManager(nullptr);
    if (mOwnsStatistics) {
        ClientStatisticsHandler::Destroy();
    }
    mOwnedObjects.reset();
    mRegistryLinks.reset();
    ClientZoneDataManager::DestroySingleton();
    Services::Unregister(this);
}

SessionFace& GameMessageReceiver::Session() const {
    return mGame;
}

// Text beyond 4095 characters is cut to leave room for the terminator. The finished text is passed
// on through a plain %s, so a percent sign in it is not read as a format again.
void SessionFace::LogError(const char* category, const char* format, ...) {
    char text[kLogTextLimit];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    klog::Error(category, "KNGame", "%s", text);
}

void KorvaneGameCommands::ConsolePrint(const std::string& text) {
    if (mGame.mHost != nullptr) {
        mGame.mHost->ConsolePrint(text);
    }
}

// --- per frame ---------------------------------------------------------------

void KorvaneGameFrame::UpdateDeviceLost() {
    // While mDeviceLost is empty a call only records the state; codes go out on later changes.
    // Starting empty, calls that see false, false, true, true, false broadcast lost on the third
    // and restored on the fifth. A change seen without an object manager is recorded and not sent
    // afterwards.
    bool lost = (ClientSettings::Get().optionFlags & ClientSettings::kOptionDeviceLost) != 0;
    if (mGame.mDeviceLost.has_value() && *mGame.mDeviceLost != lost &&
        mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->BroadcastCode(lost ? KorvaneGame::kCodeDeviceLost
                                                 : KorvaneGame::kCodeDeviceRestored);
    }
    mGame.mDeviceLost = lost;
}

// Work on the old manager comes first, then the pointer changes, then the parts attach to the new
// one; null detaches without a successor. mObjectManager does not own what it points at, so the
// old manager must stay alive until this returns.
void KorvaneGame::SetObjectManager(GameObjectManager* manager) {
    // They watch the old manager's codes: gone before it is let go.
    mSquadDefinitions.reset();
    mTactics.reset();
    if (mObjectManager != nullptr) {
        UnsubscribeSessionCodes(*mObjectManager);
    }
    if (mDeployables != nullptr) {
        mDeployables->Shutdown();
    }
    // The key maps hear of the player's avatar on the session's manager:
    // the UI module subscribed them at start-up, before this manager was.
    if (KeyMapManager* keys = KeyMapManager::FindInstance()) {
        // Needs the old and the new manager together, so it has to run before mObjectManager is
        // overwritten.
        keys->MoveSubscription(mObjectManager, manager);
    }
    mObjectManager = manager;
    if (mGameState != nullptr) {
        (void)mGameState->Set(manager);
    }
    if (mOwnsStatistics) {
        ClientStatisticsHandler::Instance()->Attach(manager);
    }
    if (manager != nullptr) {
        SubscribeSessionCodes(*manager);
        if (mDeployables != nullptr) {
            mDeployables->Activate(*manager);
        }
    }
    mManagersPart.CreateSquadManagers();
    mFirstPersonPart.CreateFirstPerson();
}

// Returns only the new manager's Initialize result, and the manager is installed even when that is
// false. A foreign manager in use stays current until SetObjectManager makes the switch.
bool KorvaneGame::CreateObjectManager() {
    // The assignment to mOwnedObjects destroys the previous owned manager, so the session must
    // unsubscribe from it here if it is the current one.
    if (mObjectManager != nullptr && mObjectManager == mOwnedObjects.get()) {
        SetObjectManager(nullptr);
    }
    // It watches the old manager's objects: gone before that manager.
    mForceFields.reset();
    mOwnedObjects =
        std::make_unique<ClientGameObjectManager>(mGuidFactory.get(), mTimedEvents.get());
    // The sources read the session each time they are asked, so a later change of zone, player or
    // host needs no rewiring. Capturing this works because the session owns the manager and
    // destroys it in its own destructor.
    mOwnedObjects->SetZoneSource([this] { return mZone; });
    mOwnedObjects->SetEmpireSource([this] { return GetPlayerEmpire(); });
    mOwnedObjects->SetWorldConnectedSource(
        [this] { return mHost != nullptr && mHost->IsWorldConnected(); });
    WireClientObjects();
    bool ready = mOwnedObjects->Initialize();
    mForceFields = std::make_unique<ClientForceFieldManager>(*mOwnedObjects, this);
    mForceFields->Activate();
    SetObjectManager(mOwnedObjects.get());
    // The zone data's own result is Initialize's, not the object manager's.
    if (ZoneDataManager::Instance() == nullptr) {
        (void)mManagersPart.SetUpZoneData();
    }
    return ready;
}

ClientGameObject* KorvaneGame::OwnedClientOf(const GameObject* object) const {
    // Only the session's own manager builds client objects.
    if (object == nullptr || mOwnedObjects == nullptr ||
        object->GetManager() != mOwnedObjects.get()) {
        return nullptr;
    }
    return ClientGameObject::Of(object);
}

// The old world is told to drop the session only when a different one takes its place. Wiring
// comes last because the frame queue is taken from the new world.
void KorvaneGame::SetWorld(GameWorldHost* world) {
    if (mWorld != nullptr && mWorld != world) {
        mWorld->SetSession(nullptr);
    }
    mWorld = world;
    if (mWorld != nullptr) {
        mWorld->SetSession(this);
    }
    WireClientObjects();
}

// The services hold plain pointers to the queue and the sound, read once here, so a change of
// either reaches the client objects only when this runs again. Without an owned manager there is
// nothing to wire.
void KorvaneGame::WireClientObjects() {
    if (mOwnedObjects == nullptr) {
        return;
    }
    ClientObjectServices& services = mOwnedObjects->GetServices();
    services.session = this;
    services.queue = mWorld != nullptr ? mWorld->GetFrameQueue() : nullptr;
    services.sound = mSound.sound;
}

// A second call for a watched object changes nothing: the first stamp stands and the deletion is
// not put off. Each entry goes with one deleting observer, which has to be given back when the
// entry leaves the list.
void KorvaneGameWatches::WatchObject(GameObject* object, uint32_t stamp) {
    if (object != nullptr && !IsWatched(object)) {
        mWatchedObjects.push_back({stamp, object});
        if (mGame.mObjectManager != nullptr) {
            mGame.mObjectManager->AddObjectObserver((&mGame), object, GameObject_Deleting);
        }
    }
}

// The observer comes off only when an entry was removed. Subscriptions count, so an unmatched
// removal would take away one held for another reason, such as a slot kept by ReplaceWatchedSlot.
bool KorvaneGameWatches::Unwatch(GameObject* object) {
    size_t removed = std::erase_if(
        mWatchedObjects, [object](const WatchedObject& entry) { return entry.object == object; });
    if (removed != 0 && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->RemoveObjectObserver((&mGame), object, GameObject_Deleting);
    }
    return removed != 0;
}

bool KorvaneGameWatches::IsWatched(const GameObject* object) const {
    return std::any_of(mWatchedObjects.begin(), mWatchedObjects.end(),
                       [object](const WatchedObject& entry) { return entry.object == object; });
}

// Passing the object already in the slot takes one subscription off and puts one back, so its
// count ends unchanged. A null object just empties the slot.
void KorvaneGameWatches::ReplaceWatchedSlot(GameObject*& slot, GameObject* object) {
    if (slot != nullptr && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->RemoveObjectObserver((&mGame), slot, GameObject_Deleting);
    }
    slot = object;
    if (object != nullptr && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->AddObjectObserver((&mGame), object, GameObject_Deleting);
    }
}

void KorvaneGameWatches::ExpireWatchedObjects() {
    uint32_t now = NowMilliseconds();
    // Destroying may notify observers that watch again; take the due ones out
    // first.
    std::vector<GameObject*> due;
    auto kept = std::remove_if(mWatchedObjects.begin(), mWatchedObjects.end(),
                               [&](const WatchedObject& entry) {
                                   // Unsigned subtraction keeps the age right when the 32-bit
                                   // clock wraps: a stamp of 4294966296 and a clock of 4500 give
                                   // an age of 5500. With the limit at 5000, an age of exactly
                                   // 5000 stays for a later call and 5001 is due.
                                   if (now - entry.stamp > KorvaneGame::kWatchMilliseconds) {
                                       due.push_back(entry.object);
                                       return true;
                                   }
                                   return false;
                               });
    mWatchedObjects.erase(kept, mWatchedObjects.end());
    for (GameObject* object : due) {
        if (mGame.mObjectManager != nullptr) {
            // The entry has already left the list, so Unwatch would find nothing and keep the
            // observer; it is taken off directly, before the destroy can report through it.
            mGame.mObjectManager->RemoveObjectObserver((&mGame), object, GameObject_Deleting);
        }
        // Cleared before the destroy, so that code called during it does not see the dying object
        // as the player.
        if (object == mGame.mPlayerObject) {
            mGame.mPlayerObject = nullptr;
        }
        if (mGame.mObjectManager != nullptr) {
            mGame.mObjectManager->DestroyGameObject(object, true);
        }
    }
}

// Clears the old world out of a session that goes on living; its managers, HUD and host stay in
// place. Whatever points into the old world lets go first, then the object manager resets, and the
// physics and the first-person view follow once the objects are gone.
void KorvaneGame::ResetWorldState() {
    // A lock warning of the old world stops with it.
    mLockOn.StopLockTone(KorvaneGameLockOn::kBitLockingTone);
    mLockOn.StopLockTone(KorvaneGameLockOn::kBitLockedTone);
    mLockOn.mLockingWeapons.clear();
    mLockOn.mLockedWeapons.clear();
    mDetector.ClearDetection();
    // The entries move to a local list, so an object watched during the destroys goes into the
    // member and not into the list being walked.
    std::vector<KorvaneGameWatches::WatchedObject> watched = std::move(mWatches.mWatchedObjects);
    mWatches.mWatchedObjects.clear();
    for (auto entry = watched.rbegin(); entry != watched.rend(); ++entry) {
        if (mObjectManager != nullptr) {
            mObjectManager->RemoveObjectObserver(this, entry->object, GameObject_Deleting);
            mObjectManager->DestroyGameObject(entry->object, true);
        }
    }
    mCrosshair.mCrosshairEmpire = 3;
    mCrosshair.mCrosshairLabelTime = 0.0f;
    SetInspectedObject(nullptr);
    mDetector.ClearDetection();
    while (!mShots.mOwnProjectiles.empty()) {
        mShots.RemoveOwnProjectile(mShots.mOwnProjectiles.back().object);
    }
    mUseHints.ClearUseHintVehicle();
    // The building carries a deleting observer of its own, which has to come off while the object
    // still exists, so this stands before the object manager's reset.
    if (mUseHintBuilding != nullptr && mObjectManager != nullptr) {
        mObjectManager->RemoveObjectObserver(this, mUseHintBuilding, GameObject_Deleting);
    }
    mUseHintBuilding = nullptr;
    mZones.mEarthquake.reset();
    mZones.ClearStrikeMarkers();
    mActionBar.SetActionBarObject(nullptr);
    mCrosshairHitPoint = Vector3d();
    mCurrentFacility = nullptr;
    mNearbyState = 0;
    if (mWorld != nullptr) {
        mWorld->ResetDeployables();
        mWorld->ResetNearbyObjects();
        // The squad's, the missions' and the player's own markers: the squad
        // handler's frame pass puts back those its slots show in the next
        // world, so its waypoints start afresh without losing the squad's.
        mWorld->RemoveWaypointMarkers();
    }
    if (mHud != nullptr) {
        mHud->windows->ResetWorldWindows();
    }
    if (SessionNameDisplay* display = mManagersPart.GetNameDisplay()) {
        display->Reset();
    }
    mDeployFeedback.ClearDeployableIcons();
    if (mGameState != nullptr) {
        // The overrides end with the old world; SetPlayerObject has them applied again when a
        // player object is set in the next one.
        mGameState->DropPropertyOverrides();
    }
    if (mObjectManager != nullptr) {
        mObjectManager->Reset();
    }
    // The physics lets go of its zones and the watched vehicle once the
    // objects are gone.
    if (mWorld != nullptr) {
        mWorld->ResetPhysics();
    }
    // The arms come back bare, with no animation of the old world running.
    if (mFirstPerson != nullptr) {
        mFirstPerson->Rebuild();
    }
    if (mWorld != nullptr) {
        mWorld->ResetDeferredCommands();
    }
    // Set directly and not through SetPlayerObject, so the next player finds no predecessor there
    // and is treated as a first spawn.
    mPlayerObject = nullptr;
    // No field of the old world stands, and none holds the player.
    if (mForceFields != nullptr) {
        mForceFields->Deactivate();
    }
    mStateBits.Clear(1);
    mStateBits.Clear(17);
    mStateBits.Clear(23);
    mStateBits.Clear(24);
    mStateBits.Clear(28);
    mStateBits.Clear(31);
}

uint32_t KorvaneGame::GetDebugFlags() {
    return ClientSettings::Get().debugFlags;
}

PhysicsOwner* KorvaneGame::GetPhysicsPlayer() {
    return mPlayerObject != nullptr ? ClientGameObject::Of(mPlayerObject) : nullptr;
}

// Results are added to what out already holds, whereas FindObjectsInRadius clears its list first.
// Nothing is added while a foreign manager is current, because the search runs on the session's
// own client objects.
void KorvaneGame::FindOwnersInRadius(const Vector3d& center, float radius,
                                     std::vector<PhysicsOwner*>& out) {
    if (!mOwnedObjects || mObjectManager != mOwnedObjects.get()) {
        return;
    }
    // Type mask 4099: the kinds of objects that carry physics.
    constexpr uint32_t kPhysicsTypes = 4099;
    std::vector<ClientGameObject*> found;
    (void)mOwnedObjects->FindObjectsInRadius(center, radius, found, kPhysicsTypes);
    out.insert(out.end(), found.begin(), found.end());
}

GameProperties* KorvaneGame::GetGameProperties() const {
    return mObjectManager != nullptr ? mObjectManager->GetGameProperties() : nullptr;
}

void KorvaneGame::FindObjectsInRadius(const Vector3d& point, float radius,
                                      std::vector<GameObject*>& objects) const {
    // Cleared before the manager check, so a call without a manager gives an empty list and not
    // the caller's old content.
    objects.clear();
    if (mObjectManager == nullptr) {
        return;
    }
    std::vector<float> squaredDistances;
    (void)mObjectManager->FindObjectsInRadius(point, ObjectClassId::GameObject, radius, objects,
                                              squaredDistances);
}

// --- player --------------------------------------------------------------------

GameObject* KorvaneGame::GetPlayerAvatar() const {
    if (IsOfClass(mPlayerObject, ObjectClassId::Avatar)) {
        return mPlayerObject;
    }
    return nullptr;
}

// The cast holds because GetPlayerAvatar has checked the class; null, for no player or one that is
// no avatar, passes through unchanged.
Avatar* KorvaneGame::PlayerAvatar() const {
    return static_cast<Avatar*>(GetPlayerAvatar());
}

// Moves the player role: the old object loses its flags, control and observers, then the pointer
// changes, then the new object receives them. A null object only takes the role away, and
// observers still get the change message. Setting the same object again runs the whole exchange
// and leaves its subscription counts as they were.
void KorvaneGame::SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB) {
    mAvatarValueA = valueA;
    mAvatarValueB = valueB;
    // What the old player saw is not the new one's.
    mDetector.ClearDetection();
    if (SessionNameDisplay* display = mManagersPart.GetNameDisplay()) {
        display->ResetZoneState();
    }
    mPlayerDomeGuid = 0;
    // A special light belongs to the player it was switched on for.
    mLights.EndBallGunLight();
    mLights.EndNightVision();
    mStateBits.Clear(17);
    mStateBits.Clear(16);
    mStateBits.Clear(18);
    GameObject* old = mPlayerObject;
    // Read before mPlayerObject changes, because GetPlayerAvatar goes by that field. Asked after
    // the switch, it would name the new avatar and the old one would keep its destroyed observer.
    GameObject* oldAvatar = GetPlayerAvatar();
    if (old != nullptr) {
        old->AssignFlag(GameObject::kFlagPlayerObject, false);
        if (ClientGameObject* client = OwnedClientOf(old)) {
            client->SetFlag(ClientObjectFlags::kPlayerObject, false);
        }
        old->SendMessage(GameObject_BecamePlayer);
        ReleasePlayerControl(*old);
        WatchPlayerCodes(old, false);
    }
    if (object != nullptr) {
        klog::Debug("KorvaneGame", "SetPlayerObject",
                    old != nullptr ? "Player respawned as guid %d, type %s"
                                   : "Player spawned as guid %d, type %s",
                    object->GetGuid(), object->GetClassName().c_str());
    }
    if (oldAvatar != nullptr && mObjectManager != nullptr) {
        mObjectManager->RemoveObjectObserver(this, oldAvatar, GameObject_Destroyed);
    }
    mPlayerObject = object;
    if (object != nullptr) {
        WatchPlayerCodes(object, true);
        object->AssignFlag(GameObject::kFlagPlayerObject, true);
        if (ClientGameObject* client = OwnedClientOf(object)) {
            client->SetFlag(ClientObjectFlags::kPlayerObject, true);
        }
        object->SendMessage(GameObject_BecamePlayer);
        if (mSound.music != nullptr) {
            mSound.music->SetPlayerEmpire(static_cast<int32_t>(object->GetEmpire()));
        }
        // An avatar gets this observer on top of the player codes; a player object of another
        // class does not. The same avatar test decides its removal at the next switch and in the
        // destructor.
        if (GameObject* avatar = GetPlayerAvatar();
            avatar != nullptr && mObjectManager != nullptr) {
            mObjectManager->AddObjectObserver(this, avatar, GameObject_Destroyed);
        }
        // The second argument is true when no player came before, as on the first spawn or after
        // ResetWorldState.
        TakePlayerControl(*object, old == nullptr);
        if (GameObject* avatar = GetPlayerAvatar();
            avatar != nullptr && mClientObjects != nullptr) {
            mClientObjects->SoldierKitOf(*avatar).RefreshWeaponTargeting();
        }
        // A player arriving in a cavern gate's entry is not sent back at once.
        if (mNearbyObjects != nullptr) {
            mNearbyObjects->WatchArrivalWarpgate(*object);
            // A spawn starts in a building's tube, never in a vehicle's.
            mNearbyObjects->SetFlags(
                (mNearbyObjects->GetFlags() | NearbyObjectProcessor::kInBuildingTube) &
                ~static_cast<uint32_t>(NearbyObjectProcessor::kInVehicleTube));
        }
        mCurrentTube = 0;
        // The bit is cleared at once, so the view is restored a single time for each pending
        // respawn. The body is hidden only when the new object has no parent.
        if (mStateBits.Test(kBitRespawnPending)) {
            mStateBits.Clear(kBitRespawnPending);
            if (mHost != nullptr) {
                mHost->RestoreFirstPersonView();
            }
            // Seen from inside again: the player's own body is not drawn.
            if (object->GetParent() == nullptr && mClientObjects != nullptr) {
                mClientObjects->ObjectOf(*object).SetShown(false);
            }
        }
    }
    mDeconstructTarget = nullptr;
    if (mObjectManager != nullptr) {
        // The key maps search the new avatar's active sets.
        const KeyMapPlayer* keys = object != nullptr && mClientObjects != nullptr
                                       ? mClientObjects->SoldierOf(*object).GetKeyMapPlayer()
                                       : nullptr;
        // The message names the new object, the old one and the key-map player, and each can be
        // null. It goes out after the switch, so an observer that asks the session for the player
        // gets the new one.
        PlayerAvatarChangedMessage changed(object, old, keys);
        mObjectManager->NotifyObjectObservers(&changed);
        mObjectManager->NotifyCodeObservers(&changed);
        // The overrides applied again after the map load take effect on the
        // objects once the player stands in the world.
        if (object != nullptr) {
            mObjectManager->ApplyPropertyOverrides();
        }
    }
}

// Adding and removing walk the same code table, so the counts stay balanced as long as each call
// with on set is matched by one without it, for the same object and on the same manager.
void KorvaneGame::WatchPlayerCodes(GameObject* object, bool on) {
    if (mObjectManager == nullptr) {
        return;
    }
    for (uint32_t code : kPlayerCodes) {
        if (on) {
            mObjectManager->AddObjectObserver(this, object, code);
        } else {
            mObjectManager->RemoveObjectObserver(this, object, code);
        }
    }
}

// An unknown guid leaves the current player in place and does not store the two values.
bool KorvaneGame::SetPlayerObjectByGuid(uint16_t guid, uint32_t valueA, uint32_t valueB) {
    GameObject* object = FindObjectByGuid(guid);
    if (object == nullptr) {
        klog::Error("KorvaneGame", "SetPlayerObject", "Guid %d not found", guid);
        return false;
    }
    SetPlayerObject(object, valueA, valueB);
    return true;
}

SharedPlayObject* KorvaneGame::ViewOf(GameObject& object) {
    // A view is built only for a guid that has none yet; otherwise the stored one is found. Reset
    // then points it at the current object, which matters when a guid has passed to another
    // object. The session owns the view, so callers must not delete it.
    SharedPlayObject& view =
        mObjectViews.try_emplace(object.GetGuid(), nullptr, &mClientObjects).first->second;
    view.Reset(&object);
    return &view;
}

PlayObjectInterface* GameMessageReceiver::GetClientObject(uint16_t guid) {
    GameObject* object = mGame.FindObjectByGuid(guid);
    if (object == nullptr) {
        return nullptr;
    }
    return mGame.ViewOf(*object);
}

PlayObjectInterface* GameMessageReceiver::GetLocalPlayerObject() {
    if (mGame.mPlayerObject == nullptr) {
        return nullptr;
    }
    return mGame.ViewOf(*mGame.mPlayerObject);
}

// --- session callbacks -----------------------------------------------------------

void GameMessageReceiver::OnLoginConnectionOpened() {
    mGame.mStateBits.Clear(KorvaneGame::kBitOffline);
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoginMessage("@Authenticating");
    }
}

void GameMessageReceiver::OnLoginSucceeded(bool flag) {
    (void)flag;
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowServerSelection(nullptr);
    }
}

void GameMessageReceiver::OnLoginFailed() {
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoginMessage("@loginconnectionfailed");
    }
}

void GameMessageReceiver::OnLoginAttempt(int attempt) {
    (void)attempt;
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoginMessage("@Connecting");
    }
}

// A close from this side runs the quit command and shows no message; any other close leaves the
// program running and shows the disconnect text if there is a host.
void GameMessageReceiver::OnLoginConnectionClosed(bool closedByThisSide) {
    if (closedByThisSide) {
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* quit[] = {"quit"};
            parser->ExecuteTokens(StringRef("quit"), 1, quit);
        }
    } else if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoginMessage("@LoginDisconnected");
    }
}

// Existing links are kept, so a repeated call changes nothing. SetUpZoneData drops them before it
// replaces the zone data, and the next call builds them over the new data. Without zone data none
// are made, and a later call tries again.
void KorvaneGame::StartWorldSession() {
    if (mRegistryLinks == nullptr) {
        if (ZoneDataManager* zones = ZoneDataManager::Instance()) {
            mRegistryLinks = std::make_unique<SessionRegistryLinks>(*zones);
        }
    }
}

void GameMessageReceiver::OnWorldConnectionOpened() {
    mGame.StartWorldSession();
}

void GameMessageReceiver::ShowTransferFailed(const char* key) {
    // The reset runs even when there is no host to show the server selection.
    mGame.ResetWorldState();
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowServerSelection(key);
    }
}

void GameMessageReceiver::OnWorldDisconnected(bool expected, const std::string* text1,
                                              const std::string* text2, const std::string* text3) {
    mGame.MapLoad().LeaveWorld(expected, text1, text2, text3);
}

// Gives null for an empty slot, as ReleaseNameDisplay leaves behind, so callers test the result.
// The slot keeps ownership: the pointer is dead once InstallManager has replaced that manager.
SessionManager* KorvaneGameManagers::GetManager(SessionManagerKind kind) const {
    return mGame.mManagers[static_cast<size_t>(kind)].get();
}

void KorvaneGameManagers::ReleaseNameDisplay() {
    mGame.mManagers[static_cast<size_t>(SessionManagerKind::kNameDisplay)].reset();
}

// SetObjectManager drops the squad definitions and the tactics layer, so a pointer from here or
// from GetTactics must be fetched again after a switch of manager.
ClientSquadDefinitionManager* KorvaneGameManagers::GetSquadDefinitions() const {
    return mGame.mSquadDefinitions.get();
}

TacticsLayer* KorvaneGameManagers::GetTactics() const {
    return mGame.mTactics.get();
}
