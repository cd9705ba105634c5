/*
 * Carries a map change from the request to the player standing in the zone. RequestLoadMap checks
 * the name, holds the world messages, resets the old world and stores a LoadMapRequest. LoadMap is
 * then called repeatedly and moves that request through stages 1 to 5, repeating a stage while it
 * waits for the map or the player object. Stage 5 calls EnterZone, which ends the request;
 * LeaveWorld clears the zone and resets the world. The state bits and mLoadMapRequest are what
 * these steps share.
 */
#include "core/CommandParser.h"
#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/Log.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/KorvaneGameHost.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/MapName.h"
#include "knshare/ZoneTable.h"

// A third value with all 32 bits set turns into -1 here, which LoadMap reads as "accept any
// checksum".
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
    // A zone code is only a table key; an unknown one is zone 0.
    mZoneCode = zoneCode;
    mZone = GetZoneNumberByCode(zoneCode.c_str());
    mStateBits.Set(kBitSanctuary, IsSanctuaryZone(mZone));
    mLoadMapRequest = std::make_unique<LoadMapRequest>();
    mStateBits.Clear(kBitMapFlag13);
    if (mHost != nullptr) {
        // World messages stay held from here until stage 3 of LoadMap finds the map in place and
        // turns delivery on again.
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
    return true;
}

// Needs a pending request, since the pointer is dereferenced unchecked. The stage is raised before
// the switch, so a case that has to wait lowers it by one and runs again on the next call.
bool KorvaneGame::LoadMap() {
    LoadMapRequest& request = *mLoadMapRequest;
    bool connected = mHost != nullptr && mHost->IsWorldConnected();
    if (mStateBits.Test(kBitOffline) || connected) {
        ++request.mStage;
    } else {
        // With neither a connection nor offline mode, only the step from 0 to 1 is made; a stage
        // already reached is kept until the connection is there.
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
            // Holds the start time until stage 5 replaces it with the elapsed time: a start at
            // 1000 and an entry at 4500 leave 3500.
            mLoadTime = GameClock::Instance()->now;
            break;
        }
        case 3:
            // Going back to 2 makes the next call arrive at 3 again, so the map is polled without
            // running "kne_map" a second time. Without a host the load stays at this point.
            if (mHost == nullptr || !mHost->IsMapLoaded()) {
                --request.mStage;
                break;
            }
            mStateBits.Set(kBitMapLoaded);
            klog::Info("KorvaneGame", "LoadMap", "Map '%s' loaded", mMapName.c_str());
            mHost->SetWorldDelivery(true);
            mHost->SendBeginZoning();
            {
                uint32_t local =
                    mObjectManager != nullptr ? mObjectManager->ComputeMapObjectChecksum() : 0;
                // The server's value is compared as unsigned, so -2 matches a local 4294967294. A
                // mismatch does not stop the load; it leaves the accepted bit alone, and EnterZone
                // looks at that bit.
                if (request.mServerChecksum == -1 ||
                    static_cast<uint32_t>(request.mServerChecksum) == local) {
                    mStateBits.Set(kBitChecksumAccepted);
                    klog::Info("Network", "ProcessLoadMap", "Local checksum %u accepted", local);
                } else {
                    klog::Error("Network", "ProcessLoadMap",
                                "Local checksum %u does not match the server's %d", local,
                                request.mServerChecksum);
                }
            }
            break;
        case 4:
            // While connected, zone entry waits for the player object, unless the dead-state bit
            // has been set since stage 1 cleared it.
            if (connected && mPlayerObject == nullptr && !mStateBits.Test(kBitDeadState)) {
                --request.mStage;
            }
            break;
        case 5:
            // EnterZone destroys the request, so the reference `request` dangles after this call
            // and must not be used below it.
            EnterZone();
            mStateBits.Set(kBitZoneEntered);
            mLoadTime = GameClock::Instance()->now - mLoadTime;
            break;
        default:
            break;
    }
    return true;
}

void KorvaneGame::EnterZone() {
    // Read before the request is reset further down, because the flag lives only there.
    bool pvp = mLoadMapRequest != nullptr && mLoadMapRequest->mPvp != 0;
    if (mHost != nullptr) {
        mHost->ShowLoadingScreen(false);
        // A zone without a display name gives the chat line "@Enter_zone^~", with an empty
        // argument.
        const char* display = GetZoneDisplayName(mZone);
        mHost->PrintChat(std::string("@Enter_zone^") + (display != nullptr ? display : "") + "~");
        mHost->PrintChat(pvp ? "@enter_pvp" : "@enter_nopvp");
    }
    mLoadMapRequest.reset();
    if (mStateBits.Test(kBitOffline)) {
        if (CommandParser* parser = CommandParser::GetGlobal()) {
            const char* tokens[] = {"kne_fakeserver"};
            parser->ExecuteTokens(StringRef("kne_fakeserver"), 1, tokens);
        }
    }
    if (!mStateBits.Test(kBitChecksumAccepted) && mHost != nullptr) {
        mHost->PrintChat("@InvalidDataChecksumMessage");
    }
}

void KorvaneGame::LeaveWorld(bool quit) {
    (void)quit;
    mZoneCode.clear();
    // The zone number and the sanctuary bit derive from the zone code, so both are worked out
    // again once it is cleared; otherwise they would still describe the zone just left.
    mZone = GetZoneNumberByCode("");
    mStateBits.Set(kBitSanctuary, IsSanctuaryZone(mZone));
    ResetWorldState();
    if (mHost != nullptr) {
        mHost->ShowLinkLost();
    }
    mStateBits.Clear(kBitTimedHelper);
}
