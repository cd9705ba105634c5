// The loopback test peer as a program: a login server and a world server on
// 127.0.0.1 that accept enciphered sessions, answer any login with the
// default script (one world, then the hand-over to it) and print what they
// see.  Many clients may be logged in at once, each with an account and a
// session token of its own.  Stops after the given time or on Ctrl-C, and
// prints how many world sessions it held and what it sent each account.
//
//   korvane-testpeer [--login-port N] [--world-port N] [--seconds N]
//                    [--connection-limit N] [--half-open-ms N] [--half-open-limit N]
//                    [--map NAME [--zone CODE] [--map-checksum N]]
//                    [--chat-every-ms N] [--chat-until-s N] [--report-every-s N]
//                    [--close-at-login] [--quiet]
//
// --connection-limit: connections each server takes at once (default 512);
// --half-open-ms: how long a connect request followed by silence holds its
// slot (default 5000); --half-open-limit: how many such requests are held at
// once, the oldest let go first (default 16).
// --map: the world loads this map for every client that enters it (no
// character to choose), in the zone CODE (default z4) with the map
// checksum N (default 1, a map whose objects carry no map ids); without it
// the client stops at the empire selection.
// --chat-every-ms: the world sends each client a numbered chat line ("tick
// N") this often; --chat-until-s stops the lines that many seconds after
// the start, so the last ones arrive before the clients are stopped.
// --report-every-s: prints the sessions held this often.
// --close-at-login: the login server closes each session when its login
// message arrives, without an answer.
// --quiet: no line per login and world entry.

#include <algorithm>
#include <chrono>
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

bool ParseCount(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: korvane-testpeer [--login-port N] [--world-port N] [--seconds N]\n"
                 "                        [--connection-limit N] [--half-open-ms N] "
                 "[--half-open-limit N]\n"
                 "                        [--map NAME [--zone CODE] [--map-checksum N]]\n"
                 "                        [--chat-every-ms N] [--chat-until-s N] "
                 "[--report-every-s N]\n"
                 "                        [--close-at-login] [--quiet]\n");
}

struct Settings {
    long loginPort = 0;
    long worldPort = 0;
    long seconds = 600;
    long connectionLimit = 512;
    long halfOpenMs = 5000;
    long halfOpenLimit = 16;
    std::string map;
    std::string zone = "z4";
    long mapChecksum = 1;
    long chatEveryMs = 0;
    long chatUntilSeconds = 0;
    long reportEverySeconds = 0;
    bool closeAtLogin = false;
    bool quiet = false;
};

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        struct Number {
            const char* name;
            long* field;
            long low;
            long high;
        };
        const Number numbers[] = {
            {"--login-port", &s.loginPort, 0, 65535},
            {"--world-port", &s.worldPort, 0, 65535},
            {"--seconds", &s.seconds, 1, 7 * 24 * 3600},
            {"--connection-limit", &s.connectionLimit, 1, 100000},
            {"--half-open-ms", &s.halfOpenMs, 1, 3600000},
            {"--half-open-limit", &s.halfOpenLimit, 1, 100000},
            {"--map-checksum", &s.mapChecksum, 0, 0xFFFFFFFFL},
            {"--chat-every-ms", &s.chatEveryMs, 1, 3600000},
            {"--chat-until-s", &s.chatUntilSeconds, 1, 7 * 24 * 3600},
            {"--report-every-s", &s.reportEverySeconds, 1, 3600},
        };
        bool taken = false;
        for (const Number& number : numbers) {
            if (arg == number.name) {
                if (value == nullptr ||
                    !ParseCount(value, number.low, number.high, *number.field)) {
                    std::fprintf(stderr, "korvane-testpeer: %s takes a number from %ld to %ld\n",
                                 number.name, number.low, number.high);
                    return false;
                }
                ++i;
                taken = true;
            }
        }
        if (taken) {
            continue;
        }
        if ((arg == "--map" || arg == "--zone") && value != nullptr) {
            (arg == "--map" ? s.map : s.zone) = value;
            ++i;
        } else if (arg == "--close-at-login") {
            s.closeAtLogin = true;
        } else if (arg == "--quiet") {
            s.quiet = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        Usage();
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    testpeer::TestPeer peer;
    peer.options.connectionLimit = static_cast<int>(settings.connectionLimit);
    peer.options.halfOpenExpiryMs = static_cast<int>(settings.halfOpenMs);
    peer.options.halfOpenLimit = static_cast<int>(settings.halfOpenLimit);
    peer.options.clientsAtOnce = static_cast<size_t>(settings.connectionLimit);
    peer.options.accountPerLogin = true;
    peer.closeAtLogin = settings.closeAtLogin;
    // A live world's traffic never stops for long; the client counts a link
    // quiet for 1.5 s as dead.
    peer.script.worldKeepAliveMs = 500;
    peer.script.chatTickerMs = static_cast<uint32_t>(settings.chatEveryMs);
    CharacterNoRecordMessage noCharacter;
    peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(noCharacter));
    if (!settings.map.empty()) {
        LoadMapMessage loadMap;
        loadMap.SetNames(settings.map.c_str(), settings.zone.c_str());
        loadMap.SetValue3(static_cast<uint32_t>(settings.mapChecksum));
        peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(loadMap));
    }
    if (!peer.Start(static_cast<uint16_t>(settings.loginPort),
                    static_cast<uint16_t>(settings.worldPort))) {
        std::fprintf(stderr, "korvane-testpeer: could not open the loopback sockets\n");
        return 1;
    }
    std::printf("login server 127.0.0.1:%u, world server 127.0.0.1:%u, pings on %u\n",
                peer.GetLoginPort(), peer.GetWorldPort(), peer.GetPingPort());
    std::fflush(stdout);

    size_t logins = 0;
    size_t entries = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(settings.seconds);
    auto nextReport = start + std::chrono::seconds(settings.reportEverySeconds);
    bool chatting = settings.chatEveryMs > 0;
    size_t mostSessions = 0;
    while (gStop == 0 && std::chrono::steady_clock::now() < end) {
        GameClock::Get()->Update();
        peer.Pump();
        const auto now = std::chrono::steady_clock::now();
        if (chatting && settings.chatUntilSeconds > 0 &&
            now >= start + std::chrono::seconds(settings.chatUntilSeconds)) {
            chatting = false;
            peer.script.chatTickerMs = 0;
            std::printf("chat lines stopped\n");
        }
        for (; logins < peer.GetLogins().size(); ++logins) {
            const testpeer::SeenLogin& login = peer.GetLogins()[logins];
            if (!settings.quiet) {
                std::printf("login from \"%s\" (version %u.%u.%u, %s)\n", login.userName.c_str(),
                            login.versionMajor, login.versionMinor, login.versionRevision,
                            login.useToken ? "token" : "password");
            }
        }
        for (; entries < peer.GetWorldRequests().size(); ++entries) {
            if (!settings.quiet) {
                std::printf("world entry request for \"%s\"\n",
                            peer.GetWorldRequests()[entries].worldName.c_str());
            }
        }
        mostSessions = std::max(mostSessions, peer.GetWorldClientCount());
        if (settings.reportEverySeconds > 0 && now >= nextReport) {
            nextReport = now + std::chrono::seconds(settings.reportEverySeconds);
            std::printf("sessions held: %zu world, %zu login; logins %zu\n",
                        peer.GetWorldClientCount(), peer.GetLoginClientCount(),
                        peer.GetLogins().size());
        }
        std::fflush(stdout);
        // Asleep until a datagram comes or a connection is due; a short cap
        // keeps the end of the run, a stop signal and the chat lines prompt.
        peer.Wait(settings.chatEveryMs > 0 ? 20 : 100);
    }
    // What each account's world session got, for whoever counts what arrived.
    size_t inWorld = 0;
    for (const testpeer::PeerAccount& account : peer.GetAccounts()) {
        inWorld += account.inWorld ? 1 : 0;
        std::printf("account %s (%u): %s, chat lines sent %u, world sessions ended %u\n",
                    account.name.c_str(), account.id, account.inWorld ? "in world" : "gone",
                    account.chatLinesSent, account.worldSessionsLost);
    }
    std::printf("sessions held at the end: %zu of %zu accounts (most at once %zu)\n", inWorld,
                peer.GetAccounts().size(), mostSessions);
    std::fflush(stdout);
    GameClock::DestroyInstance();
    return 0;
}
