#pragma once
#include <memory>
#include <string>

#include "knclient/session/SessionReceivers.h"

class ClientSessions;
class ClientSettings;
class KorvaneGame;
class KorvaneUI;
class SocialDisplayInterface;

// The program's side of the login, which the front-end screens carry: it
// points the login page's session at the login servers of client.ini, or,
// with none listed or with --offline, at the built-in loopback test peer it
// starts in this process (a failing listed server never falls back to it),
// and prints the road's milestones for the headless runs.  A login given on
// the command line (--user, --password) is entered on the login page by
// itself, and, as nobody sits at the page to try again, its failure ends
// the run; a player's own login fails into the page's dialogs.  Start, then
// one Step per frame, then Stop.
class ProgramLogin : public KorvaneUIInterface {
public:
    enum class Turn { kRunning, kFailed };

    // given: the user name and password came on the command line.
    ProgramLogin(std::string user, std::string password, bool given, bool offline);
    ~ProgramLogin();

    // false (and a message shown) when no login server can be named.
    [[nodiscard]] bool Start(ClientSettings& settings, KorvaneUI& ui, ClientSessions& sessions,
                             KorvaneGame& game);
    // The UI module's host: the sessions' road to the page flow.  Set
    // before Start.
    void ForwardTo(KorvaneUIInterface* ui) { mForward = ui; }
    // One frame's share beside the sessions' pump (the built-in peer's
    // turn); never blocks.
    Turn Step();
    // Logs out and closes the sessions; prints how the run ended.
    void Stop(bool ok);

    // What the game session shows on the login page and the server
    // selection (a key of the string table; null: the selection opens).
    void OnLoginMessage(const char* key);
    void OnServerSelection(const char* dialogKey);
    void OnLinkLost(const char* key);
    // KorvaneUIInterface: the sessions' road to the UI module's host, heard
    // on the way, so that a failure the sessions show on the login page (a
    // refused login, a session closed mid-login, a character the list lacks)
    // ends a login from the command line as well.
    void OnCharacterNoRecord() override;
    void OnCharacterInfo() override;
    void OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                              uint32_t secondsSinceOnline) override;
    void ShowLoginMessage(const char* key) override;
    void ShowMessageDialog(const char* key, const char* command) override;
    CommandParserInterface* GetUICommandParser() override;

    // True once, in the frame after the client made the last of the objects
    // the built-in world announced (and the world opened the map's door).
    bool TakeAllObjectsMade();
    // The world session's display receiver (the weather's forwarder); set
    // before Start.
    void SetSocialDisplay(SocialDisplayInterface* display) { mDisplay = display; }

private:
    // A failure of a login from the command line ends the run (printed).
    void Fail(const std::string& text);
    // Prints each of the built-in world's map objects once the client has
    // made it.
    void ReportMadeObjects();
    // The built-in world's soldier takes a seat of its vehicle and leaves it.
    // True once that is over, or when the zone has no soldier or vehicle.
    bool SeatTheSoldier();
    // Reads the built-in world's script of the map, naming the zone's
    // objects by type ("player" for the played soldier), and starts it.
    void StartWorldScript();
    // Prints the map's own door once the client made it (with its mesh
    // state) and once the built-in world's state block opened it.
    void ReportMapDoor();
    // Prints the played character's soldier once the client plays him.
    void ReportPlayerSoldier();
    // Hands the world's combat its soldiers as the client makes them.
    void ArmTheSoldiers();

    struct State;
    std::unique_ptr<State> mState;
    std::string mUser;
    std::string mPassword;  // wiped once handed to the login page
    bool mGiven;
    bool mOffline;
    KorvaneUIInterface* mForward = nullptr;
    SocialDisplayInterface* mDisplay = nullptr;
};
