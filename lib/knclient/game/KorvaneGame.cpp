/*
 * Runs the client's game session as one shared object: the frame step, the player object, watched
 * objects, timed events and the reactions to login and world connections. Update drives a frame in
 * a fixed order, and a map load that has not finished cuts it short. The object manager and the
 * host can both be null, so the steps test them before use. The manager is exchanged through
 * SetObjectManager, which moves this game's observers along with the pointer.
 */
#include "knclient/game/KorvaneGame.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/Log.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGameHost.h"
#include "knclient/game/SessionRegistryLinks.h"
#include "knclient/game/SyncRecord.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/ZoneDataManager.h"

namespace {

// The instance and the current-game pointer most callers read.
KorvaneGame* sInstance = nullptr;
KorvaneGame* sCurrent = nullptr;

uint32_t NowMilliseconds() {
    return GameClock::Instance()->now;
}

constexpr size_t kLogTextLimit = 4096;

}  // namespace

KorvaneGame* KorvaneGame::GetInstance() {
    if (sInstance == nullptr) {
        sInstance = new KorvaneGame();
        // Set only after the constructor has returned, so GetCurrent still gives null to code that
        // runs during construction.
        sCurrent = sInstance;
    }
    return sInstance;
}

// Never creates the game, unlike GetInstance: the result is null before the first GetInstance and
// after DestroyInstance.
KorvaneGame* KorvaneGame::GetCurrent() {
    return sCurrent;
}

void KorvaneGame::DestroyInstance() {
    delete sInstance;
    sInstance = nullptr;
    sCurrent = nullptr;
}

KorvaneGame::KorvaneGame()
    : mGuidFactory(std::make_unique<LocalGuidFactory>(1, 50000)),
      mGuidFactory2(std::make_unique<LocalGuidFactory>(5600, 10000)),
      mGuidFactory3(std::make_unique<LocalGuidFactory>(64535, 1000)) {
    // A new game counts as offline until OnLoginConnectionOpened clears the bit.
    mStateBits.Set(kBitOffline);
    mTimedEvents = std::make_unique<TimedEventManager>(NowMilliseconds());
    RegisterCommands();
    // The first report is due as soon as the clock moves past this moment, since ReportPlayerState
    // waits while now is equal or lower.
    mNextStateReport = NowMilliseconds();
    (void)Initialize();
}

bool KorvaneGame::Initialize() {
    // These two switches are globals, not members, so they affect all code in the process that
    // reads them.
    gCreateStandardAmmo = false;
    gCreateDefaultVehicleChildren = false;
    mGameState = std::make_unique<SessionGameStateManager>();
    return mGameState->Set(mObjectManager);
}

KorvaneGame::~KorvaneGame() {
    ClearTimedEvents();
    // Passing null takes this game off the manager's code observer lists while mObjectManager
    // still points at it.
    SetObjectManager(nullptr);
    mRegistryLinks.reset();
    if (sInstance == this) {
        sInstance = nullptr;
        sCurrent = nullptr;
    }
}

void KorvaneGame::LogError(const char* category, const char* format, ...) {
    char text[kLogTextLimit];
    va_list args;
    va_start(args, format);
    // Text that does not fit is cut to 4095 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not read as a format again.
    klog::Error(category, "KNGame", "%s", text);
}

void KorvaneGame::ConsolePrint(const std::string& text) {
    if (mHost != nullptr) {
        mHost->ConsolePrint(text);
    }
}

// --- per frame ---------------------------------------------------------------

void KorvaneGame::UpdateDeviceLost() {
    bool lost = (ClientSettings::Instance().optionFlags & ClientSettings::kOptionDeviceLost) != 0;
    // The first call only records the state, because mDeviceLost is still empty; after that a
    // broadcast goes out on a change, not on every frame.
    if (mDeviceLost.has_value() && *mDeviceLost != lost && mObjectManager != nullptr) {
        mObjectManager->BroadcastCode(lost ? kCodeDeviceLost : kCodeDeviceRestored);
    }
    mDeviceLost = lost;
}

void KorvaneGame::Update(float dt) {
    UpdateDeviceLost();
    mTimedEvents->Update(NowMilliseconds());
    // While a requested map is not ready the frame ends here: timed events have already run, but
    // targeting, expiry and state reports wait.
    if (mLoadMapRequest != nullptr && !LoadMap()) {
        if (mHost != nullptr) {
            mHost->SetSoundMuted(true);
        }
        return;
    }
    mTargetingTimer += dt;
    // Targeting runs in fixed ticks whatever the frame rate, and the remainder carries over.
    // Starting from zero, a frame of 2.5 ticks runs two and leaves half a tick in the timer.
    while (mTargetingTimer > kTargetingTick) {
        TargetingTick();
        mTargetingTimer -= kTargetingTick;
    }
    ExpireWatchedObjects();
    ReportPlayerState();
}

void KorvaneGame::TargetingTick() {
    ++mTargetingTickCount;
    // From 3 the counter goes to 2, then 1, and the third tick sets it back to 3, so it never
    // rests at zero.
    if (--mTargetingTicks <= 0) {
        mTargetingTicks = 3;
    }
}

void KorvaneGame::SetObjectManager(GameObjectManager* manager) {
    // The old manager's observers must go before the pointer is overwritten. Setting the same
    // manager again removes and re-adds them, so they do not pile up.
    if (mObjectManager != nullptr) {
        mObjectManager->RemoveCodeObserverAll(this, Game_DuplicateGuid);
        mObjectManager->RemoveCodeObserverAll(this, GameObject_UnexpectedChild);
    }
    mObjectManager = manager;
    if (mGameState != nullptr) {
        (void)mGameState->Set(manager);
    }
    if (manager != nullptr) {
        manager->AddCodeObserver(this, Game_DuplicateGuid);
        manager->AddCodeObserver(this, GameObject_UnexpectedChild);
    }
}

void KorvaneGame::WatchObject(GameObject* object, uint32_t stamp) {
    // A second call for an object already watched keeps the first stamp, so it does not extend the
    // object's time.
    if (object != nullptr && !IsWatched(object)) {
        mWatchedObjects.push_back({stamp, object});
        if (mObjectManager != nullptr) {
            mObjectManager->AddObjectObserver(this, object, GameObject_Deleting);
        }
    }
}

bool KorvaneGame::Unwatch(GameObject* object) {
    size_t removed = std::erase_if(
        mWatchedObjects, [object](const WatchedObject& entry) { return entry.object == object; });
    // The observer is removed only if an entry was found, which keeps it paired with the one added
    // in WatchObject.
    if (removed != 0 && mObjectManager != nullptr) {
        mObjectManager->RemoveObjectObserver(this, object, GameObject_Deleting);
    }
    return removed != 0;
}

bool KorvaneGame::IsWatched(const GameObject* object) const {
    return std::any_of(mWatchedObjects.begin(), mWatchedObjects.end(),
                       [object](const WatchedObject& entry) { return entry.object == object; });
}

void KorvaneGame::ExpireWatchedObjects() {
    uint32_t now = NowMilliseconds();
    // Destroying may notify observers that watch again; take the due ones out
    // first.
    std::vector<GameObject*> due;
    auto kept = std::remove_if(mWatchedObjects.begin(), mWatchedObjects.end(),
                               [&](const WatchedObject& entry) {
                                   // The unsigned difference stays right when the millisecond
                                   // clock wraps: a stamp of 0xFFFFFFF0 and a now of 0x10 give 32.
                                   if (now - entry.stamp > kWatchMilliseconds) {
                                       due.push_back(entry.object);
                                       return true;
                                   }
                                   return false;
                               });
    mWatchedObjects.erase(kept, mWatchedObjects.end());
    for (GameObject* object : due) {
        if (mObjectManager != nullptr) {
            // Unregistering before the destroy call keeps this game from being notified of a
            // deletion it makes itself.
            mObjectManager->RemoveObjectObserver(this, object, GameObject_Deleting);
        }
        // The player pointer is cleared before the object is destroyed, so GetPlayerObject does
        // not hand out a dead object.
        if (object == mPlayerObject) {
            mPlayerObject = nullptr;
        }
        if (mObjectManager != nullptr) {
            mObjectManager->DestroyGameObject(object, true);
        }
    }
}

bool KorvaneGame::ReportPlayerState() {
    uint32_t now = NowMilliseconds();
    if (now <= mNextStateReport) {
        return false;
    }
    // Counted from now, not from the missed due time, so a long frame leads to one report and not
    // a burst.
    mNextStateReport = now + kStateReportMilliseconds;
    if (mHost == nullptr) {
        // True means that the interval had passed, not that something was sent.
        return true;
    }
    GameObject* avatar = GetPlayerAvatar();
    // An avatar inside a parent object, or a player object that is no avatar, gets a keep-alive in
    // place of a state report.
    if (avatar != nullptr && avatar->GetParent() == nullptr) {
        mHost->SendPlayerState(*avatar, mAvatarValueA);
    } else {
        mHost->SendKeepAlive();
    }
    return true;
}

void KorvaneGame::ResetWorldState() {
    // The list is taken out first, so callbacks during the destruction find it empty and cannot
    // disturb the loop, which goes from the last watched object to the first.
    std::vector<WatchedObject> watched = std::move(mWatchedObjects);
    mWatchedObjects.clear();
    for (auto entry = watched.rbegin(); entry != watched.rend(); ++entry) {
        if (mObjectManager != nullptr) {
            mObjectManager->RemoveObjectObserver(this, entry->object, GameObject_Deleting);
            mObjectManager->DestroyGameObject(entry->object, true);
        }
    }
    if (mObjectManager != nullptr) {
        mObjectManager->Reset();
    }
    mPlayerObject = nullptr;
    mStateBits.Clear(1);
    mStateBits.Clear(17);
    mStateBits.Clear(23);
    mStateBits.Clear(24);
    mStateBits.Clear(28);
    mStateBits.Clear(31);
}

// --- player --------------------------------------------------------------------

GameObject* KorvaneGame::GetPlayerAvatar() const {
    if (mPlayerObject != nullptr && mPlayerObject->IsKindOf(ObjectClassId::Avatar)) {
        return mPlayerObject;
    }
    return nullptr;
}

void KorvaneGame::SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB) {
    mAvatarValueA = valueA;
    mAvatarValueB = valueB;
    mStateBits.Clear(16);
    mStateBits.Clear(17);
    mStateBits.Clear(18);
    mPlayerObject = object;
    // Reads mPlayerObject, so it has to follow the assignment above. A null object or one of
    // another class leaves the empire at 3.
    GameObject* avatar = GetPlayerAvatar();
    mPlayerEmpire = avatar != nullptr ? static_cast<int32_t>(avatar->GetEmpire()) : 3;
    if (mStateBits.Test(kBitRespawnPending)) {
        mStateBits.Clear(kBitRespawnPending);
    }
}

bool KorvaneGame::SetPlayerObjectByGuid(uint16_t guid, uint32_t valueA, uint32_t valueB) {
    GameObject* object = mObjectManager != nullptr ? mObjectManager->GetObject(guid) : nullptr;
    // A guid that is not found leaves the current player and both values untouched.
    if (object == nullptr) {
        klog::Error("KorvaneGame", "SetPlayerObject", "Guid %d not found", guid);
        return false;
    }
    SetPlayerObject(object, valueA, valueB);
    return true;
}

PlayObjectInterface* KorvaneGame::GetClientObject(uint16_t guid) {
    GameObject* object = mObjectManager != nullptr ? mObjectManager->GetObject(guid) : nullptr;
    if (object == nullptr) {
        return nullptr;
    }
    // One view object serves every call, so a pointer returned earlier shows the new object after
    // the next successful call.
    mClientObjectView.Reset(object);
    return &mClientObjectView;
}

PlayObjectInterface* KorvaneGame::GetLocalPlayerObject() {
    if (mPlayerObject == nullptr) {
        return nullptr;
    }
    // Kept apart from the view in GetClientObject, so looking up other objects does not redirect
    // the player's view.
    mPlayerObjectView.Reset(mPlayerObject);
    return &mPlayerObjectView;
}

// --- timed events -------------------------------------------------------------

void KorvaneGame::StartBending(uint32_t delay) {
    mBendCount = 0;
    mTimedEvents->AddTimedEvent(kEventBending, delay, 0, 0, 0, this);
}

bool KorvaneGame::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    switch (event->type) {
        case kEventInvalidChecksum:
            if (mHost != nullptr) {
                mHost->PrintChat("@InvalidDataChecksumMessage");
            }
            break;
        case kEventBending: {
            // At most four steps, however often the sequence is started again.
            if (mBendCount >= kMaxBendSteps) {
                break;
            }
            ++mBendCount;
            if (mHost != nullptr) {
                mHost->ShowCenterMessage("@bending_end_" + std::to_string(mBendCount), 2000);
                mHost->PlaySound("Core0" + std::to_string(mBendCount) + ".wav");
            }
            // Each step queues the next until the limit: the messages run from "@bending_end_1" to
            // "@bending_end_4" with "Core01.wav" to "Core04.wav", and the fourth step queues
            // nothing.
            if (mBendCount < kMaxBendSteps) {
                mTimedEvents->AddTimedEvent(kEventBending, kBendMilliseconds, 0, 0, 0, this);
            }
            break;
        }
        case kEventFlagOn:
            mStateBits.Set(25);
            break;
        case kEventFlagOff:
            mStateBits.Clear(25);
            break;
        default:
            break;
    }
    return true;
}

// --- session callbacks -----------------------------------------------------------

void KorvaneGame::OnLoginConnectionOpened() {
    mStateBits.Clear(kBitOffline);
    if (mHost != nullptr) {
        mHost->ShowLoginMessage("@Authenticating");
    }
}

void KorvaneGame::OnLoginSucceeded(bool flag) {
    (void)flag;
    if (mHost != nullptr) {
        mHost->ShowServerSelection(nullptr);
    }
}

void KorvaneGame::OnLoginFailed() {
    if (mHost != nullptr) {
        mHost->ShowLoginMessage("@loginconnectionfailed");
    }
}

void KorvaneGame::OnLoginAttempt(int attempt) {
    (void)attempt;
    if (mHost != nullptr) {
        mHost->ShowLoginMessage("@Connecting");
    }
}

void KorvaneGame::OnLoginConnectionClosed(bool closedByThisSide) {
    // A close from this side runs the quit command, with the command word itself as the first
    // token, and needs no host; a close from the other side only shows a message.
    if (closedByThisSide) {
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* quit[] = {"quit"};
            parser->ExecuteTokens(StringRef("quit"), 1, quit);
        }
    } else if (mHost != nullptr) {
        mHost->ShowLoginMessage("@LoginDisconnected");
    }
}

void KorvaneGame::StartWorldSession() {
    // The links are built once and kept for later connections; if there is no zone data yet, the
    // next call tries again.
    if (mRegistryLinks == nullptr) {
        if (ZoneDataManager* zones = ZoneDataManager::Instance()) {
            mRegistryLinks = std::make_unique<SessionRegistryLinks>(*zones);
        }
    }
}

void KorvaneGame::OnWorldConnectionOpened() {
    StartWorldSession();
}

void KorvaneGame::ShowTransferFailed(const char* key) {
    // The old world is cleared before the server selection appears, and this happens even without
    // a host.
    ResetWorldState();
    if (mHost != nullptr) {
        mHost->ShowServerSelection(key);
    }
}

void KorvaneGame::OnWorldDisconnected(bool expected, const std::string* text1,
                                      const std::string* text2, const std::string* text3) {
    (void)text1, (void)text2, (void)text3;
    // Only the expected flag is passed on; the three texts are not used.
    LeaveWorld(expected);
}
