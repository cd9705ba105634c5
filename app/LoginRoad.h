#pragma once
#include <memory>
#include <string>

class ClientSettings;
class KorvaneUI;

// The login as the program runs it until its screens exist: with no login
// server in client.ini, or with --offline, the built-in loopback test peer
// starts in this process and is logged in to; otherwise the listed servers
// are, and when they all fail the failure is shown and nothing else is
// tried.  After the world entry the map the world names is loaded through
// the console's "kne_map" and, once it is in place, the world hears that
// zoning begins.  Start, then one Turn per frame until it is no longer
// kRunning, then Stop.
class LoginRoad {
public:
    enum class Turn { kRunning, kDone, kFailed };

    LoginRoad(std::string user, std::string password, bool offline);
    ~LoginRoad();

    // false (and a message shown) when the login could not start.
    [[nodiscard]] bool Start(ClientSettings& settings, KorvaneUI& ui);
    // One frame's share of the login; never blocks.
    Turn Step();
    // Called by the program once the engine front reported the map.
    void OnMapLoaded(const char* mapName);
    // Logs out and closes the sessions; prints how the road ended.
    void Stop(bool ok);

    std::string user;
    std::string password;  // wiped once handed to the login

private:
    struct State;
    std::unique_ptr<State> mState;
    bool mOffline;
};
