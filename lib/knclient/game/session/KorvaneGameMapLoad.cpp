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

KorvaneGame::LastMapRequest sLastMapRequest;

constexpr const char* kDefaultTimeOfDay = "map01";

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

bool KorvaneGame::IsTrainingZone() {
    return (ClientSettings::Get().stateFlags & ClientSettings::kStateTrainingZone) != 0;
}

const KorvaneGame::LastMapRequest& KorvaneGame::GetLastMapRequest() {
    return FILE_LOCAL::sLastMapRequest;
}

void KorvaneGame::RequestLoadMap(const LoadMapMessage& message) {
    (void)RequestLoadMap(message.GetMapName(), message.GetSecondName(), message.GetValue1(),
                         static_cast<uint16_t>(message.GetValue2()), message.GetFlag(),
                         static_cast<int32_t>(message.GetValue3()));
}

bool KorvaneGame::RequestLoadMap(const std::string& mapName, const std::string& zoneCode,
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
    ClearDeployableIcons();
    // A zone code is only a table key; an unknown one is zone 0.
    mZoneCode = zoneCode;
    mZone = GetZoneNumberByCode(zoneCode.c_str());
    mStateBits.Set(kBitSanctuary, IsSanctuaryZone(mZone));
    FILE_LOCAL::SetTrainingZone(mZone);
    mLoadMapRequest = std::make_unique<LoadMapRequest>();
    mStateBits.Clear(kBitMapFlag13);
    FILE_LOCAL::sLastMapRequest.mapName = mapName;
    FILE_LOCAL::sLastMapRequest.wallSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (mHost != nullptr) {
        mHost->SetWorldDelivery(false);
    }
    mLoadMapRequest->mMapName = mapName;
    mLoadMapRequest->mZoneCode = zoneCode;
    mLoadMapRequest->mGuidFirst = guidFirst;
    mLoadMapRequest->mGuidCount = guidCount;
    mLoadMapRequest->mPvp = pvp;
    mLoadMapRequest->mServerChecksum = serverChecksum;
    if (mHost != nullptr) {
        mHost->ShowLoadingScreen(true);
    }
    // Keep the request across the reset of the world it replaces.
    std::unique_ptr<LoadMapRequest> request = std::move(mLoadMapRequest);
    ResetWorldState();
    mLoadMapRequest = std::move(request);
    mGuidFactory2 = std::make_unique<LocalGuidFactory>(guidFirst, guidCount, true);
    mGuidFactory = std::make_unique<LocalGuidFactory>(1, 50000);
    if (mOwnedObjects != nullptr) {
        mOwnedObjects->SetLocalGuidFactory(mGuidFactory.get());
    }
    return true;
}

bool KorvaneGame::LoadMap() {
    LoadMapRequest& request = *mLoadMapRequest;
    bool connected = mHost != nullptr && mHost->IsWorldConnected();
    if (mStateBits.Test(kBitOffline) || connected) {
        ++request.mStage;
    } else {
        if (request.mStage != 0) {
            return false;
        }
        request.mStage = 1;
    }
    switch (request.mStage) {
        case 1:
            mStateBits.Clear(kBitShuttleTimes);
            mStateBits.Clear(kBitMapLoaded);
            mStateBits.Clear(kBitZoneEntered);
            mStateBits.Clear(kBitDeadState);
            mPlayerDomeGuid = 0;
            return false;
        case 2: {
            mMapName = request.mMapName;
            // One token, never a formatted line: the name cannot start a second
            // command.
            if (CommandParser* parser = CommandParser::GetGlobal()) {
                const char* tokens[] = {"kne_map", mMapName.c_str()};
                parser->ExecuteTokens(StringRef("kne_map"), 2, tokens);
            }
            mZoneCode = request.mZoneCode;
            mZone = GetZoneNumberByCode(mZoneCode.c_str());
            if (mObjectManager != nullptr) {
                mObjectManager->SetCombatAllowed(request.mPvp != 0);
            }
            bool sanctuary = IsSanctuaryZone(mZone);
            mStateBits.Set(kBitSanctuary, sanctuary);
            mStateBits.Set(kBitSanctuaryLoad, sanctuary);
            if (mGameState != nullptr) {
                mGameState->ResetZoneOverrides();
                // The new map starts from the cached records; the stored
                // overrides apply again once it has loaded.
                mGameState->DropPropertyOverrides();
            }
            mLoadTime = GameClock::Get()->now;
            break;
        }
        case 3:
            if (mHost == nullptr || !mHost->IsMapLoaded()) {
                --request.mStage;
                break;
            }
            FinishMapLoad(request);
            break;
        case 4:
            if (connected && mPlayerObject == nullptr && !mStateBits.Test(kBitDeadState)) {
                --request.mStage;
            }
            break;
        case 5:
            EnterZone();
            mStateBits.Set(kBitZoneEntered);
            mLoadTime = GameClock::Get()->now - mLoadTime;
            break;
        default:
            break;
    }
    return true;
}

void KorvaneGame::FinishMapLoad(const LoadMapRequest& request) {
    mStateBits.Set(kBitMapLoaded);
    if (mGameState != nullptr) {
        mGameState->ApplyStoredOverrides();
    }
    LoadMapObjects();
    if (mHost != nullptr) {
        mHost->AdvanceLoadingStep();
    }
    if (mWorld != nullptr) {
        std::vector<GameObject*> buildings;
        if (mObjectManager != nullptr) {
            mObjectManager->GetObjectsOfType(ObjectClassId::Building, buildings);
        }
        mWorld->PrepareMapWorld(mMapName, buildings, GetGameProperties());
        mWorld->ResetNamedStore();
    }
    klog::Info("KorvaneGame", "LoadMap", "Map '%s' loaded", mMapName.c_str());
    if (mSound.ambient != nullptr) {
        mSound.ambient->OnMapLoaded();
    }
    mHost->SetWorldDelivery(true);
    mHost->SendBeginZoning();
    uint32_t local = mObjectManager != nullptr ? mObjectManager->ComputeMapObjectChecksum() : 0;
    if (request.mServerChecksum == -1 || static_cast<uint32_t>(request.mServerChecksum) == local) {
        mStateBits.Set(kBitChecksumAccepted);
        klog::Info("Network", "ProcessLoadMap", "Local checksum %08d.  Server checksum %08d",
                   static_cast<int32_t>(local), request.mServerChecksum);
    } else {
        mStateBits.Clear(kBitChecksumAccepted);
        klog::Error("Network", "ProcessLoadMap",
                    "Invalid checksum detected.  Local checksum %08d.  Server checksum %08d",
                    static_cast<int32_t>(local), request.mServerChecksum);
    }
}

void KorvaneGame::LoadMapObjects() {
    if (mSound.ambient != nullptr) {
        mSound.ambient->ResetSlots(true);
    }
    MapObjectSource* source = mWorld != nullptr ? mWorld->GetMapObjectSource() : nullptr;
    engine3d::Engine3d* engine = mWorld != nullptr ? mWorld->GetEngine() : nullptr;
    if (source == nullptr || engine == nullptr) {
        klog::Error("Game", "LoadMapObjects", "Map contained no object quad tree");
        return;
    }
    if (mObjectManager == nullptr) {
        return;
    }
    // The tiled map's script objects are the server's to mirror: offline
    // they come only with the debug switch.
    bool connected = mHost != nullptr && mHost->IsWorldConnected();
    bool withScriptObjects = connected || (ClientSettings::Get().debugFlags &
                                           ClientSettings::kDebugSecondObjectPass) != 0;
    std::vector<int32_t> editableGuids;
    if (!MapLoader::LoadMapObjects(*source, *mObjectManager, mGuidFactory.get(), *engine,
                                   withScriptObjects, mMapObjects, editableGuids)) {
        return;
    }
    mWorld->RefreshBillboardVideos();
    // Offline nobody sends the map's pads and shuttles: the map record places
    // them.
    if (mStateBits.Test(kBitOffline)) {
        if (const MapProperties* map = mObjectManager->FindMapProperties(mMapName.c_str())) {
            AttachVehiclePads();
            CreateOrbitalShuttles(*map, kFirstShuttleGuid);
        }
    }
}

void KorvaneGame::EnterZone() {
    bool pvp = mLoadMapRequest != nullptr && mLoadMapRequest->mPvp != 0;
    if (mSound.music != nullptr) {
        mSound.music->EnterZone(mZone);
    }
    if (mWorld != nullptr) {
        std::string timeOfDay = mWorld->GetMapTimeOfDay(mMapName);
        mWorld->SelectTimeOfDay(timeOfDay.empty() ? FILE_LOCAL::kDefaultTimeOfDay : timeOfDay);
    }
    if (mHost != nullptr) {
        mHost->ShowLoadingScreen(false);
        const char* display = GetZoneDisplayName(mZone);
        mHost->PrintChat(std::string("@Enter_zone^") + (display != nullptr ? display : "") + "~");
        mHost->PrintChat(pvp ? "@enter_pvp" : "@enter_nopvp");
        mHost->SaveOptionsConfiguration();
    }
    mLoadMapRequest.reset();
    if (mHud != nullptr) {
        mHud->map->RecenterOverheadMap(mZone);
    }
    if (mStateBits.Test(kBitOffline)) {
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* tokens[] = {"kne_fakeserver"};
            parser->ExecuteTokens(StringRef("kne_fakeserver"), 1, tokens);
        }
    }
    if (!mStateBits.Test(kBitChecksumAccepted) && mHost != nullptr) {
        mHost->PrintChat("@InvalidDataChecksumMessage");
    }
    if (NamePool* names = NamePool::Instance()) {
        names->Compact();
    }
    if (mWorld != nullptr) {
        mWorld->ApplyZoneBuildings(mZone);
    }
    if (!mStateBits.Test(kBitTimedHelper)) {
        if (mHost != nullptr) {
            mHost->StartHelpWatcher(mObjectManager, GetPlayerAvatar());
        }
        mStateBits.Set(kBitTimedHelper);
    }
    SwitchOnAutomaticImplants();
    if (GroundCoverToGameObject* groundCover = GroundCoverToGameObject::GetInstance()) {
        groundCover->Clear();
    }
    if (mWorld != nullptr) {
        mWorld->UpdateActiveMission();
    }
    if (mObjectManager != nullptr) {
        GameMapLoadCompleteMessage complete(mZone, StringRef(mZoneCode.c_str()),
                                            mStateBits.Test(kBitSanctuary), IsTrainingZone());
        mObjectManager->NotifyObjectObservers(&complete);
        mObjectManager->NotifyCodeObservers(&complete);
    }
}

void KorvaneGame::LeaveWorld(bool quit, const std::string* key, const std::string* arg1,
                             const std::string* arg2) {
    ResetSocialManagers();
    if (mWorld != nullptr) {
        mWorld->ResetSocialState();
        mWorld->StopMission();
    }
    mZoneCode.clear();
    mZone = GetZoneNumberByCode("");
    mStateBits.Set(kBitSanctuary, IsSanctuaryZone(mZone));
    FILE_LOCAL::SetTrainingZone(mZone);
    ResetWorldState();
    if (mHost != nullptr) {
        static const std::string kNone;
        mHost->ShowLinkLost(quit, key != nullptr && !key->empty() ? key->c_str() : nullptr,
                            arg1 != nullptr ? *arg1 : kNone, arg2 != nullptr ? *arg2 : kNone);
    }
    if (mSound.ambient != nullptr) {
        mSound.ambient->ResetSlots(true);
    }
    if (mSound.vehicles != nullptr) {
        mSound.vehicles->ClearTracked();
    }
    if (mWorld != nullptr) {
        mWorld->ResetWeather();
    }
    if (mSound.music != nullptr) {
        mSound.music->LeaveZone();
    }
    if (mStateBits.Test(kBitTimedHelper) && mHost != nullptr) {
        mHost->StopHelpWatcher();
    }
    mStateBits.Clear(kBitTimedHelper);
}

void KorvaneGame::SetHelpWatcher(bool on) {
    if (mHost == nullptr || on == mStateBits.Test(kBitTimedHelper)) {
        return;
    }
    if (!on) {
        mHost->StopHelpWatcher();
        mStateBits.Clear(kBitTimedHelper);
        return;
    }
    if (GameObject* avatar = GetPlayerAvatar()) {
        mHost->StartHelpWatcher(mObjectManager, avatar);
        mStateBits.Set(kBitTimedHelper);
    }
}

void KorvaneGame::SwitchOnAutomaticImplants() {
    auto* avatar = PlayerAvatar();
    Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    if (implants == nullptr) {
        return;
    }
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    for (uint32_t slot = 0; slot < Implants::kSlotCount; ++slot) {
        const ImplantProperties* record = implants->GetProperties(slot);
        if (!implants->IsSlotInitialized(slot) || record == nullptr ||
            !record->TestImplantFlag(ImplantProperties::kAutoactivate)) {
            continue;
        }
        std::string reason;
        if (!avatar->CanActivateImplant(slot, reason)) {
            // Only a slot the activation check allows is tried; its text is
            // shown when the second check refuses.
            continue;
        }
        reason.clear();
        if (avatar->CanActivateImplant(slot, reason)) {
            if (session != nullptr) {
                session->SendAvatarImplantWithFlag(slot);
            }
        } else if (!reason.empty() && mHost != nullptr) {
            mHost->PrintChat(reason);
        }
    }
}
