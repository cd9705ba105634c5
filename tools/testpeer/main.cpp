// The loopback test peer as a program: a login server and a world server on
// 127.0.0.1 that accept enciphered sessions, answer any login with the
// default script (one world, then the hand-over to it) and print what they
// see.  Stops after the given time or on Ctrl-C.
//
//   korvane-testpeer [--login-port N] [--world-port N] [--seconds N]
//                    [--connection-limit N] [--half-open-ms N]
//
// --connection-limit: connections each server takes at once (default 8);
// --half-open-ms: how long a connect request followed by silence holds its
// slot (default 5000).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/GameClock.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "testpeer/TestPeer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

bool ParseCount(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ParsePort(const char* text, uint16_t& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    uint16_t loginPort = 0;
    uint16_t worldPort = 0;
    int seconds = 600;
    testpeer::PeerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--login-port" && hasValue && ParsePort(argv[i + 1], loginPort)) {
            ++i;
        } else if (arg == "--world-port" && hasValue && ParsePort(argv[i + 1], worldPort)) {
            ++i;
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::atoi(argv[++i]);
        } else if (arg == "--connection-limit" && hasValue &&
                   ParseCount(argv[i + 1], 1, 100000, options.connectionLimit)) {
            ++i;
        } else if (arg == "--half-open-ms" && hasValue &&
                   ParseCount(argv[i + 1], 1, 3600000, options.halfOpenExpiryMs)) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: korvane-testpeer [--login-port N] [--world-port N] "
                         "[--seconds N] [--connection-limit N] [--half-open-ms N]\n");
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    testpeer::TestPeer peer;
    peer.options = options;
    CharacterNoRecordMessage noCharacter;
    peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
    if (!peer.Start(loginPort, worldPort)) {
        std::fprintf(stderr, "korvane-testpeer: could not open the loopback sockets\n");
        return 1;
    }
    std::printf("login server 127.0.0.1:%u, world server 127.0.0.1:%u, pings on %u\n",
                peer.GetLoginPort(), peer.GetWorldPort(), peer.GetPingPort());
    std::fflush(stdout);

    size_t logins = 0;
    size_t entries = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (gStop == 0 && std::chrono::steady_clock::now() < end) {
        GameClock::Instance()->Update();
        peer.Pump();
        for (; logins < peer.GetLogins().size(); ++logins) {
            const testpeer::SeenLogin& login = peer.GetLogins()[logins];
            std::printf("login from \"%s\" (version %u.%u.%u, %s)\n", login.userName.c_str(),
                        login.versionMajor, login.versionMinor, login.versionRevision,
                        login.useToken ? "token" : "password");
        }
        for (; entries < peer.GetWorldRequests().size(); ++entries) {
            std::printf("world entry request for \"%s\"\n",
                        peer.GetWorldRequests()[entries].worldName.c_str());
        }
        std::fflush(stdout);
        // Asleep until a datagram comes or a connection is due; a short cap
        // keeps the end of the run and a stop signal prompt.
        peer.Wait(100);
    }
    GameClock::DestroyInstance();
    return 0;
}
