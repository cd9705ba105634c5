#pragma once
#include <memory>
#include <string>

class ClientSessions;
class ClientSettings;
class KorvaneGame;
class KorvaneUI;
class KorvaneUIInterface;

// The login and world selection as the program runs them until its screens
// exist: with no login server in client.ini, or with --offline, the
// built-in loopback test peer starts in this process and is logged in to;
// otherwise the listed servers are, and when they all fail the failure is
// shown and nothing else is tried.  The game session is the sessions' game
// receiver: it hears the login's progress and failure (and tells this road
// through its host) and loads the map the world names.  Start, then one
// Step per frame until it is no longer kRunning, then Stop.
class LoginRoad {
public:
    enum class Turn { kRunning, kDone, kFailed };

    LoginRoad(std::string user, std::string password, bool offline);
    ~LoginRoad();

    // false (and a message shown) when the login could not start.
    [[nodiscard]] bool Start(ClientSettings& settings, KorvaneUI& ui, ClientSessions& sessions,
                             KorvaneGame& game);
    // The UI module's host: what the sessions ask of the UI goes on to its
    // page flow after the road has printed it.  Set before Start.
    void ForwardTo(KorvaneUIInterface* ui) { mForward = ui; }
    // One frame's share of the login beside the sessions' pump; never blocks.
    Turn Step();
    // Logs out and closes the sessions; prints how the road ended.
    void Stop(bool ok);

    // What the game session shows on the login page and the server
    // selection (a key of the string table; null: the selection opens).
    void OnLoginMessage(const char* key);
    void OnServerSelection(const char* dialogKey);
    void OnLinkLost(const char* key);

    std::string user;
    std::string password;  // wiped once handed to the login

private:
    struct State;
    std::unique_ptr<State> mState;
    bool mOffline;
    KorvaneUIInterface* mForward = nullptr;
};
