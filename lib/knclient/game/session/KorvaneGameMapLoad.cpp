/*
 * Carries the client from one zone to the next. RequestLoadMap checks and stores the wanted map
 * and resets the old world; LoadMap then has to be called repeatedly and moves the stored request
 * on by at most one stage per call, waiting where the connection, the map or the player's object
 * is not ready. Stage 3 creates the map's objects and compares checksums through FinishMapLoad,
 * and stage 5 runs EnterZone, which takes the loading screen down and frees the request. A stored
 * request therefore marks a load in progress, and LoadMap must not be called without one.
 * LeaveWorld clears the zone again and has the host show the lost link.
 */
#include <chrono>
#include "core/FileLocal.h"

#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "core/text/CommandParser.h"
#include "core/text/NamePool.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameMapLoadCompleteMessage.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/AmbientSoundFactory.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/VehicleSoundManager.h"
#include "knclient/world/map/MapLoader.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/GroundCoverToGameObject.h"
#include "knshare/zones/MapName.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// Kept outside the game object, so the record does not depend on the load request, which EnterZone
// frees. A refused map name leaves the former record in place.
KorvaneGame::LastMapRequest sLastMapRequest;

// Fallback for EnterZone when the world names no time of day for the map.
constexpr const char* kDefaultTimeOfDay = "map01";

// Changes one bit of the shared settings and leaves the other state flags as they are. It has to
// run whenever mZone moves to another zone, because IsTrainingZone reads the bit and never looks
// at the zone itself.
void SetTrainingZone(int32_t zone) {
    ClientSettings& settings = ClientSettings::Get();
    if (IsVirtualTrainingZone(zone)) {
        settings.stateFlags |= ClientSettings::kStateTrainingZone;
    } else {
        settings.stateFlags &= ~ClientSettings::kStateTrainingZone;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Answers from the settings, not from a game object, so the result is as fresh as the last
// SetTrainingZone call in RequestLoadMap or LeaveWorld.
bool SessionFace::IsTrainingZone() {
    return (ClientSettings::Get().stateFlags & ClientSettings::kStateTrainingZone) != 0;
}

const KorvaneGame::LastMapRequest& KorvaneGame::GetLastMapRequest() {
    return FILE_LOCAL::sLastMapRequest;
}

// The result is dropped, so a refused map name shows up in the log alone. The casts matter: the
// guid count keeps its low 16 bits, and a 32-bit checksum with all bits set arrives as -1, which
// FinishMapLoad accepts without comparing.
void GameMessageReceiver::RequestLoadMap(const LoadMapMessage& message) {
    (void)mGame.MapLoad().RequestLoadMap(
        message.GetMapName(), message.GetSecondName(), message.GetValue1(),
        static_cast<uint16_t>(message.GetValue2()), message.GetFlag(),
        static_cast<int32_t>(message.GetValue3()));
}

// Returns false, with nothing changed, for a refused name. Otherwise the zone and its flags switch
// at once, while the map itself is loaded later by LoadMap from the stored request.
bool KorvaneGameMapLoad::RequestLoadMap(const std::string& mapName, const std::string& zoneCode,
                                        uint16_t guidFirst, uint16_t guidCount, uint8_t pvp,
                                        int32_t serverChecksum) {
    // The name becomes a console argument and a file name: a refused one
    // loads nothing.
    if (!IsValidMapName(mapName)) {
        klog::Error("KorvaneGame", "RequestLoadMap", "Refused map name '%s'", mapName.c_str());
        return false;
    }
    // The icons belong to the zone being left: cleared before the zone
    // changes, or they would stay on that zone's map for the next visit.
    mGame.mDeployFeedback.ClearDeployableIcons();
    // A zone code is only a table key; an unknown one is zone 0.
    mGame.mZoneCode = zoneCode;
    mGame.mZone = GetZoneNumberByCode(zoneCode.c_str());
    mGame.mStateBits.Set(KorvaneGame::kBitSanctuary, IsSanctuaryZone(mGame.mZone));
    FILE_LOCAL::SetTrainingZone(mGame.mZone);
    mGame.mLoadMapRequest = std::make_unique<LoadMapRequest>();
    mGame.mStateBits.Clear(KorvaneGame::kBitMapFlag13);
    FILE_LOCAL::sLastMapRequest.mapName = mapName;
    // Wall-clock time in whole seconds since the epoch, not the GameClock time that LoadMap uses
    // for mLoadTime, so the two must not be subtracted from each other.
    FILE_LOCAL::sLastMapRequest.wallSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    // World delivery stays off from here until FinishMapLoad turns it on again, after the new
    // map's objects have been created.
    if (mGame.mHost != nullptr) {
        mGame.mHost->SetWorldDelivery(false);
    }
    mGame.mLoadMapRequest->mMapName = mapName;
    mGame.mLoadMapRequest->mZoneCode = zoneCode;
    mGame.mLoadMapRequest->mGuidFirst = guidFirst;
    mGame.mLoadMapRequest->mGuidCount = guidCount;
    mGame.mLoadMapRequest->mPvp = pvp;
    mGame.mLoadMapRequest->mServerChecksum = serverChecksum;
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoadingScreen(true);
    }
    // Keep the request across the reset of the world it replaces.
    std::unique_ptr<LoadMapRequest> request = std::move(mGame.mLoadMapRequest);
    mGame.ResetWorldState();
    mGame.mLoadMapRequest = std::move(request);
    // Both factories are made after the reset and belong to the new world. The first takes the
    // range the request brought; the second starts at 1 with a count of 50000 and is the one
    // MapLoader receives for the map's own objects.
    mGame.mGuidFactory2 = std::make_unique<LocalGuidFactory>(guidFirst, guidCount, true);
    mGame.mGuidFactory = std::make_unique<LocalGuidFactory>(1, 50000);
    // The assignment above frees any former factory, and mOwnedObjects is given a raw pointer, so
    // it must be pointed at the new one before it is used again.
    if (mGame.mOwnedObjects != nullptr) {
        mGame.mOwnedObjects->SetLocalGuidFactory(mGame.mGuidFactory.get());
    }
    return true;
}

// Does one step of the load. False means that stage 1 has just run or that the connection is still
// missing; any other step returns true, even one that has to be repeated, so true does not mean
// the load is done. A stage waits by lowering mStage by one, which makes the next call's increment
// land on the same stage again.
bool KorvaneGameMapLoad::LoadMap() {
    LoadMapRequest& request = *mGame.mLoadMapRequest;
    bool connected = mGame.mHost != nullptr && mGame.mHost->IsWorldConnected();
    // Offline or connected, each call moves on by one. Without a connection, stage 0 may still
    // become 1, so the old state is cleared early, but after that the request stays at its stage
    // until the host reports the world connected.
    if (mGame.mStateBits.Test(KorvaneGame::kBitOffline) || connected) {
        ++request.mStage;
    } else {
        if (request.mStage != 0) {
            return false;
        }
        request.mStage = 1;
    }
    switch (request.mStage) {
        case 1:
            // These bits describe the map being left. kBitMapLoaded comes back in stage 3 and
            // kBitZoneEntered in stage 5, so between those stages the map is loaded but not yet
            // entered.
            mGame.mStateBits.Clear(KorvaneGame::kBitShuttleTimes);
            mGame.mStateBits.Clear(KorvaneGame::kBitMapLoaded);
            mGame.mStateBits.Clear(KorvaneGame::kBitZoneEntered);
            mGame.mStateBits.Clear(KorvaneGame::kBitDeadState);
            mGame.mPlayerDomeGuid = 0;
            return false;
        case 2: {
            mGame.mMapName = request.mMapName;
            // One token, never a formatted line: the name cannot start a second
            // command.
            if (CommandParser* parser = CommandParser::GetGlobal()) {
                // The command name is itself the first token, which is why the count passed along
                // is 2 and not 1.
                const char* tokens[] = {"kne_map", mGame.mMapName.c_str()};
                parser->ExecuteTokens(StringRef("kne_map"), 2, tokens);
            }
            // Taken from the request again, since that was kept across ResetWorldState on purpose;
            // the zone, the combat rule and both sanctuary bits below all follow from it.
            mGame.mZoneCode = request.mZoneCode;
            mGame.mZone = GetZoneNumberByCode(mGame.mZoneCode.c_str());
            if (mGame.mObjectManager != nullptr) {
                mGame.mObjectManager->SetCombatAllowed(request.mPvp != 0);
            }
            bool sanctuary = IsSanctuaryZone(mGame.mZone);
            mGame.mStateBits.Set(KorvaneGame::kBitSanctuary, sanctuary);
            mGame.mStateBits.Set(KorvaneGame::kBitSanctuaryLoad, sanctuary);
            if (mGame.mGameState != nullptr) {
                mGame.mGameState->ResetZoneOverrides();
                // The new map starts from the cached records; the stored
                // overrides apply again once it has loaded.
                mGame.mGameState->DropPropertyOverrides();
            }
            // Holds the start time for now; stage 5 replaces it with the elapsed time. A start of
            // 1000 and an end of 4500 leave 3500. Until then the value is not a duration.
            mGame.mLoadTime = GameClock::Get()->now;
            break;
        }
        case 3:
            // The map is not there yet: 3 goes back to 2, and the next call tries stage 3 again
            // without repeating stage 2. Without a host the load waits here, so FinishMapLoad can
            // count on having one.
            if (mGame.mHost == nullptr || !mGame.mHost->IsMapLoaded()) {
                --request.mStage;
                break;
            }
            FinishMapLoad(request);
            break;
        case 4:
            // A connected client waits for its player object, unless the dead state explains why
            // there is none. Here 4 goes back to 3 and the next call returns to 4, so
            // FinishMapLoad does not run twice. With no connection, as in offline play, nothing
            // holds this stage.
            if (connected && mGame.mPlayerObject == nullptr &&
                !mGame.mStateBits.Test(KorvaneGame::kBitDeadState)) {
                --request.mStage;
            }
            break;
        case 5:
            // EnterZone frees the load request, so the reference taken at the top dangles from
            // here on. Nothing after this call may read or change request.
            EnterZone();
            mGame.mStateBits.Set(KorvaneGame::kBitZoneEntered);
            mGame.mLoadTime = GameClock::Get()->now - mGame.mLoadTime;
            break;
        default:
            break;
    }
    return true;
}

// Runs once per load, from stage 3. The order counts: the overrides go in first, then the map's
// objects are created, then the world is prepared from the buildings among them, and the checksum
// is taken when all of them exist.
void KorvaneGameMapLoad::FinishMapLoad(const LoadMapRequest& request) {
    mGame.mStateBits.Set(KorvaneGame::kBitMapLoaded);
    if (mGame.mGameState != nullptr) {
        mGame.mGameState->ApplyStoredOverrides();
    }
    LoadMapObjects();
    if (mGame.mHost != nullptr) {
        mGame.mHost->AdvanceLoadingStep();
    }
    if (mGame.mWorld != nullptr) {
        // The buildings come from the object manager, so LoadMapObjects must have filled it by
        // now. Without a manager the world is still prepared, with an empty list.
        std::vector<GameObject*> buildings;
        if (mGame.mObjectManager != nullptr) {
            mGame.mObjectManager->GetObjectsOfType(ObjectClassId::Building, buildings);
        }
        mGame.mWorld->PrepareMapWorld(mGame.mMapName, buildings, mGame.GetGameProperties());
        mGame.mWorld->ResetNamedStore();
    }
    klog::Info("KorvaneGame", "LoadMap", "Map '%s' loaded", mGame.mMapName.c_str());
    if (mGame.mSound.ambient != nullptr) {
        mGame.mSound.ambient->OnMapLoaded();
    }
    // Needs no null test, because LoadMap gets here only after asking the host whether the map is
    // loaded. Delivery is switched on before zoning is announced.
    mGame.mHost->SetWorldDelivery(true);
    mGame.mHost->SendBeginZoning();
    uint32_t local =
        mGame.mObjectManager != nullptr ? mGame.mObjectManager->ComputeMapObjectChecksum() : 0;
    // A server value of -1 is accepted whatever the local sum is. Any other value is compared as
    // unsigned: -2 matches a local 4294967294. A mismatch does not stop the load; it leaves
    // kBitChecksumAccepted clear, and EnterZone then prints a chat warning.
    if (request.mServerChecksum == -1 || static_cast<uint32_t>(request.mServerChecksum) == local) {
        mGame.mStateBits.Set(KorvaneGame::kBitChecksumAccepted);
        klog::Info("Network", "ProcessLoadMap", "Local checksum %08d.  Server checksum %08d",
                   static_cast<int32_t>(local), request.mServerChecksum);
    } else {
        mGame.mStateBits.Clear(KorvaneGame::kBitChecksumAccepted);
        klog::Error("Network", "ProcessLoadMap",
                    "Invalid checksum detected.  Local checksum %08d.  Server checksum %08d",
                    static_cast<int32_t>(local), request.mServerChecksum);
    }
}

// Gives up early without an object source, an engine or an object manager, or when the loader
// fails. The caller is not told and finishes the load anyway, with whatever objects exist.
void KorvaneGameMapLoad::LoadMapObjects() {
    if (mGame.mSound.ambient != nullptr) {
        mGame.mSound.ambient->ResetSlots(true);
    }
    MapObjectSource* source =
        mGame.mWorld != nullptr ? mGame.mWorld->GetMapObjectSource() : nullptr;
    engine3d::Engine3d* engine = mGame.mWorld != nullptr ? mGame.mWorld->GetEngine() : nullptr;
    if (source == nullptr || engine == nullptr) {
        klog::Error("Game", "LoadMapObjects", "Map contained no object quad tree");
        return;
    }
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    // The tiled map's script objects are the server's to mirror: offline
    // they come only with the debug switch.
    bool connected = mGame.mHost != nullptr && mGame.mHost->IsWorldConnected();
    bool withScriptObjects = connected || (ClientSettings::Get().debugFlags &
                                           ClientSettings::kDebugSecondObjectPass) != 0;
    std::vector<int32_t> editableGuids;
    if (!MapLoader::LoadMapObjects(*source, *mGame.mObjectManager, mGame.mGuidFactory.get(),
                                   *engine, withScriptObjects, mGame.mMapObjects, editableGuids)) {
        return;
    }
    mGame.mWorld->RefreshBillboardVideos();
    // Offline nobody sends the map's pads and shuttles: the map record places
    // them.
    if (mGame.mStateBits.Test(KorvaneGame::kBitOffline)) {
        // The record is looked up by the name stage 2 stored in mMapName. If there is none,
        // offline play gets neither pads nor shuttles.
        if (const MapProperties* map =
                mGame.mObjectManager->FindMapProperties(mGame.mMapName.c_str())) {
            AttachVehiclePads();
            CreateOrbitalShuttles(*map, kFirstShuttleGuid);
        }
    }
}

// The last stage. It reads what it needs from the load request, frees it, and tells the observers
// at the end, when zone, music, buildings and help watcher are already set up.
void KorvaneGameMapLoad::EnterZone() {
    // Copied now, because the request is gone by the time later code could ask for it.
    bool pvp = mGame.mLoadMapRequest != nullptr && mGame.mLoadMapRequest->mPvp != 0;
    if (mGame.mSound.music != nullptr) {
        mGame.mSound.music->EnterZone(mGame.mZone);
    }
    if (mGame.mWorld != nullptr) {
        std::string timeOfDay = mGame.mWorld->GetMapTimeOfDay(mGame.mMapName);
        mGame.mWorld->SelectTimeOfDay(timeOfDay.empty() ? FILE_LOCAL::kDefaultTimeOfDay
                                                        : timeOfDay);
    }
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoadingScreen(false);
        // A zone without a display name gives an empty argument, \"@Enter_zone^~\", since adding a
        // null pointer to a std::string is not allowed.
        const char* display = GetZoneDisplayName(mGame.mZone);
        mGame.mHost->PrintChat(std::string("@Enter_zone^") + (display != nullptr ? display : "") +
                               "~");
        mGame.mHost->PrintChat(pvp ? "@enter_pvp" : "@enter_nopvp");
        mGame.mHost->SaveOptionsConfiguration();
    }
    // Ends the load for the rest of the game as well: OnProjectileDetonated ignores detonations
    // for as long as this request exists.
    mGame.mLoadMapRequest.reset();
    if (mGame.mHud != nullptr) {
        mGame.mHud->map->RecenterOverheadMap(mGame.mZone);
    }
    if (mGame.mStateBits.Test(KorvaneGame::kBitOffline)) {
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* tokens[] = {"kne_fakeserver"};
            parser->ExecuteTokens(StringRef("kne_fakeserver"), 1, tokens);
        }
    }
    if (!mGame.mStateBits.Test(KorvaneGame::kBitChecksumAccepted) && mGame.mHost != nullptr) {
        mGame.mHost->PrintChat("@InvalidDataChecksumMessage");
    }
    if (NamePool* names = NamePool::Instance()) {
        names->Compact();
    }
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->ApplyZoneBuildings(mGame.mZone);
    }
    // The bit stays set from zone to zone, so the watcher is not started a second time on the next
    // map. LeaveWorld and SetHelpWatcher clear it.
    if (!mGame.mStateBits.Test(KorvaneGame::kBitTimedHelper)) {
        if (mGame.mHost != nullptr) {
            mGame.mHost->StartHelpWatcher(mGame.mObjectManager, mGame.GetPlayerAvatar());
        }
        mGame.mStateBits.Set(KorvaneGame::kBitTimedHelper);
    }
    mGame.mImplants.SwitchOnAutomaticImplants();
    if (GroundCoverToGameObject* groundCover = GroundCoverToGameObject::GetInstance()) {
        groundCover->Clear();
    }
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->UpdateActiveMission();
    }
    if (mGame.mObjectManager != nullptr) {
        // The message lives on this stack frame and goes to both groups of observers, so none of
        // them may keep its address.
        GameMapLoadCompleteMessage complete(mGame.mZone, StringRef(mGame.mZoneCode.c_str()),
                                            mGame.mStateBits.Test(KorvaneGame::kBitSanctuary),
                                            KorvaneGame::IsTrainingZone());
        mGame.mObjectManager->NotifyObjectObservers(&complete);
        mGame.mObjectManager->NotifyCodeObservers(&complete);
    }
}

// Brings the game back to having no zone. The zone and its flags change before ResetWorldState,
// and the host shows the lost link after it. All three strings may be null: a null or empty key is
// passed on as null, while missing arguments become empty strings.
void KorvaneGameMapLoad::LeaveWorld(bool quit, const std::string* key, const std::string* arg1,
                                    const std::string* arg2) {
    mGame.mManagersPart.ResetSocialManagers();
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->ResetSocialState();
        mGame.mWorld->StopMission();
    }
    mGame.mZoneCode.clear();
    mGame.mZone = GetZoneNumberByCode("");
    mGame.mStateBits.Set(KorvaneGame::kBitSanctuary, IsSanctuaryZone(mGame.mZone));
    FILE_LOCAL::SetTrainingZone(mGame.mZone);
    mGame.ResetWorldState();
    if (mGame.mHost != nullptr) {
        static const std::string kNone;
        mGame.mHost->ShowLinkLost(quit, key != nullptr && !key->empty() ? key->c_str() : nullptr,
                                  arg1 != nullptr ? *arg1 : kNone, arg2 != nullptr ? *arg2 : kNone);
    }
    if (mGame.mSound.ambient != nullptr) {
        mGame.mSound.ambient->ResetSlots(true);
    }
    if (mGame.mSound.vehicles != nullptr) {
        mGame.mSound.vehicles->ClearTracked();
    }
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->ResetWeather();
    }
    if (mGame.mSound.music != nullptr) {
        mGame.mSound.music->LeaveZone();
    }
    // Stops the watcher only if it was running. The bit is cleared in either case, so the next
    // EnterZone starts it afresh for the new avatar.
    if (mGame.mStateBits.Test(KorvaneGame::kBitTimedHelper) && mGame.mHost != nullptr) {
        mGame.mHost->StopHelpWatcher();
    }
    mGame.mStateBits.Clear(KorvaneGame::kBitTimedHelper);
}

// Does nothing when the watcher is already in the wanted state. Switching on without a player
// avatar leaves the bit clear, so a later call can try again.
void KorvaneGameMapLoad::SetHelpWatcher(bool on) {
    if (mGame.mHost == nullptr || on == mGame.mStateBits.Test(KorvaneGame::kBitTimedHelper)) {
        return;
    }
    if (!on) {
        mGame.mHost->StopHelpWatcher();
        mGame.mStateBits.Clear(KorvaneGame::kBitTimedHelper);
        return;
    }
    if (GameObject* avatar = mGame.GetPlayerAvatar()) {
        mGame.mHost->StartHelpWatcher(mGame.mObjectManager, avatar);
        mGame.mStateBits.Set(KorvaneGame::kBitTimedHelper);
    }
}
