// The network slice of the client: logs in to a login server, shows the world
// list, is handed over to a world server and enters it.  The servers are the
// loopback test peer, started in this process.
//
//   korvane [--user NAME] [--password TEXT]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/LogDeviceManager.h"
#include "core/Services.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"

namespace {

// Prints the connection lines of the session logs.
class ConsoleLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        if (message.category.rfind("Connection", 0) == 0) {
            std::printf("%s\n", message.text.c_str());
        }
    }
};

class SliceFrontEnd : public KorvaneGameInterface,
                      public KorvaneUIInterface,
                      public ServerSelectInterface {
public:
    explicit SliceFrontEnd(KorvaneComm& world) : mWorld(world) {}

    // Login flow.
    void OnLoginSucceeded(bool) override { std::printf("Login accepted.\n"); }
    void OnLoginFailed() override {
        std::printf("Could not reach a login server.\n");
        failed = true;
    }
    void OnLoginAttempt(int attempt) override {
        std::printf("Connecting to the login server, attempt %d...\n", attempt + 1);
    }
    void ShowLoginMessage(const char* key) override {
        std::printf("Login screen: %s\n", key);
        failed = true;
    }
    void ShowMessageDialog(const char* key, const char*) override {
        std::printf("Dialog: %s\n", key);
        failed = true;
    }
    void ShowTransferFailed(const char* key) override {
        std::printf("World transfer failed: %s\n", key);
        failed = true;
    }

    // Server list.
    void ClearServerList() override { mRows = 0; }
    void AddServerRow(const ServerListRow& row) override {
        if (mRows++ == 0) {
            std::printf("World list:\n");
        }
        auto get = [&row](const char* name) {
            for (const auto& [key, value] : row) {
                if (key == name) {
                    return value;
                }
            }
            return std::string();
        };
        std::printf("  %-20s %-22s %s  %s\n", get("world_name").c_str(), get("status").c_str(),
                    get("statuscolor").c_str(), get("location").c_str());
        listShown = true;
    }
    void OnPingResult(int worldIndex, uint32_t roundTripMs) override {
        std::printf("  ping of world %d: %u ms\n", worldIndex, roundTripMs);
        ++pings;
    }

    // World entry.
    void OnWorldConnectionOpened() override {
        std::printf("World chosen: %s\n", mWorld.GetWorldServerName());
    }
    void OnCharacterNoRecord() override {
        std::printf("Entered the world: no character here yet, empire selection is next.\n");
        entered = true;
    }
    void OnCharacterInfo() override {
        std::printf("Entered the world: character selection is next.\n");
        entered = true;
    }
    void OnWorldDisconnected(bool, const std::string*, const std::string*,
                             const std::string*) override {
        std::printf("The world server closed the connection.\n");
        failed = true;
    }

    bool failed = false;
    bool listShown = false;
    bool entered = false;
    int pings = 0;

private:
    KorvaneComm& mWorld;
    int mRows = 0;
};

constexpr int32_t kConsoleLogType = 9100;

}  // namespace

int main(int argc, char** argv) {
    std::string user = "user";
    std::string password = "pw";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--user") == 0) {
            user = argv[i + 1];
        } else if (std::strcmp(argv[i], "--password") == 0) {
            password = argv[i + 1];
        }
    }

    std::printf(
        "Korvane client, network slice: login and world entry against the loopback "
        "test peer.\n");
    LogDeviceManager* logs = LogDeviceManager::Instance();
    logs->RegisterFactory(kConsoleLogType,
                          std::make_unique<NoPropsLogDeviceFactory<ConsoleLogDevice>>());
    logs->CreateLogDevice("NetToClientLog", kConsoleLogType, {});
    logs->CreateLogDevice("NetToServerLog", LogDeviceManager::kNullDeviceType, {});
    GameClock::Instance();

    testpeer::TestPeer peer;
    peer.expectedPassword = password;
    peer.script.worlds = {{"korvane-alpha", 4, 0, 0, 0, true},
                          {"korvane-beta", 5, 0, 0, 1, true},
                          {"korvane-gamma", 0, 0, 1, 2, true}};
    peer.script.connectToWorld = 0;
    CharacterNoRecordMessage noCharacter;
    peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
    if (!peer.Start()) {
        std::printf("Could not open the loopback sockets of the test peer.\n");
        return 1;
    }

    int status = 1;
    {
        KorvaneComm world;
        SliceFrontEnd frontEnd(world);
        SessionReceivers receivers;
        receivers.game = &frontEnd;
        receivers.ui = &frontEnd;
        world.SetReceivers(receivers);
        world.Initialize(false);

        LoginComm login(&world);
        login.SetReceivers(receivers);
        login.SetServerSelect(&frontEnd);
        login.SetLoginServers({{"127.0.0.1", peer.GetLoginPort()}});
        login.Initialize();
        std::printf("Logging in as \"%s\" at 127.0.0.1:%u...\n", user.c_str(), peer.GetLoginPort());
        login.Login(user.c_str(), password);
        std::fill(password.begin(), password.end(), '\0');

        bool pinged = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end && !frontEnd.failed) {
            GameClock::Instance()->Update();
            peer.Pump();
            login.Update();
            world.Update(GameClock::Instance()->now);
            if (frontEnd.listShown && !pinged) {
                login.SendPings();
                pinged = true;
            }
            if (frontEnd.entered && frontEnd.pings >= 3) {
                status = 0;
                break;
            }
            // Asleep in poll until a datagram reaches the servers or the
            // client, or a connection of either is due.
            UdpManager* client[] = {
                login.GetConnection() != nullptr ? login.GetConnection()->GetManager() : nullptr,
                world.GetConnection() != nullptr ? world.GetConnection()->GetManager() : nullptr};
            peer.Wait(16, client, 2);
        }
        if (status != 0 && !frontEnd.failed) {
            std::printf("Timed out before entering the world.\n");
        }
        login.Logout();
        login.Shutdown();
    }
    std::printf(status == 0 ? "Stopped cleanly.\n" : "Stopped with an error.\n");
    // The services go in the reverse of their making: the clock, then the logs.
    Services::ShutDown();
    return status;
}
