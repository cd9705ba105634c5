#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "knclient/messages/LoginMessage.h"
#include "platform/net/DatagramSocket.h"
#include "udp/UdpConnectionHandler.h"
#include "udp/UdpManagerHandler.h"

class UdpConnection;
class UdpManager;

namespace testpeer {

using Bytes = std::vector<uint8_t>;

// One world of the list the login side sends.
struct PeerWorld {
    std::string name;
    uint16_t load = 0;
    uint8_t serverType = 0;
    uint8_t status = 0;
    uint8_t empireNeed = 0;
    // Listed with the peer's ping responder as its one address.
    bool pingable = true;
};

// What the peer does; tests change it before and between exchanges.
struct PeerScript {
    // Answers to successive logins: result code and account status.  When the
    // list runs out, logins succeed (result 0, status 1).
    struct LoginAnswer {
        uint32_t errorCode = 0;
        uint32_t accountStatus = 1;
    };
    std::deque<LoginAnswer> loginAnswers;
    std::string accountName = "user";
    uint32_t accountId = 4711;
    uint32_t privilegeLevel = 0;
    uint8_t sessionToken[32] = {7, 1, 2, 3};
    // Sent after a successful login.
    std::vector<PeerWorld> worlds = {{"korvane-alpha", 4, 0, 0, 0, true}};
    bool sendWorldList = true;
    // After the world list, the login side sends the client to this world of
    // the list (by index; -1: wait for the client's transfer request, or for
    // SendConnectToWorld).
    int connectToWorld = 0;
    // Packets the world side sends after it receives the connect request.
    std::vector<Bytes> afterWorldEntry;
    // Called at each connect request before afterWorldEntry is sent, so a
    // peer inside the client can build its answer once the client's engine
    // has started (models made from the client's records build meshes).
    std::function<void(PeerScript&)> onWorldEntry;
    // Packets the world side sends when a character is played (its map).
    std::vector<Bytes> afterPlayRequest;
    // Packets the world side sends when the client tells it that zoning
    // begins (the map loaded): the zone's objects.  Sent at each zone entry.
    std::vector<Bytes> afterZoneEntry;
    // Called at each zone entry before afterZoneEntry is sent, so a peer
    // inside the client can build the zone's objects once the map is there.
    std::function<void(PeerScript&)> onZoneEntry;
    // While a world client is connected, the world side sends it a
    // keep-alive this often (milliseconds; 0: never), as a live server's
    // steady traffic would, so the client does not take the quiet link for
    // a dead one.
    uint32_t worldKeepAliveMs = 0;
    // Each world client that asked for its world is sent a numbered chat
    // line this often (milliseconds; 0: never), reliably, as the steady
    // traffic of a world that many clients share: "<chatTickerText> N",
    // N counting from 1 per client.  The counts are each session's.
    uint32_t chatTickerMs = 0;
    std::string chatTickerText = "tick";
    // The world side answers a client's chat as a world server does
    // (AnswerChat): its spoken lines come back under this name, and its
    // quit command ends the session with the disconnect order.
    bool answerChat = false;
    std::string speakerName;
};

// How the peer's two servers are set up; read by Start.
struct PeerOptions {
    // Connections each server takes at once.
    int connectionLimit = 8;
    // A connection that sent its connect request and then nothing more (a
    // half-open one) is let go after this much silence, so that a few such
    // requests cannot fill the connection limit for good.
    int halfOpenExpiryMs = 5000;
    // Connect requests followed by silence held at once on each side; a
    // newer one lets the oldest go (so a flood of them never keeps a client
    // that completes its session out).
    int halfOpenLimit = 16;
    // The world side keeps at least this many of the last packets it
    // received, and at most twice as many: a client sends its state every
    // frame, and a run may last hours.
    size_t worldPacketRecord = 4096;
    // Clients each side serves at once; a connection beyond this lets the
    // oldest of that side go (1: a new connection takes the place of the
    // last, as one client logging in again).
    size_t clientsAtOnce = 1;
    // Each login gets an account of its own: the user name it gave, an
    // account number counting up from the script's, and a session token
    // from the system's random source, which its world connection must
    // show.  Otherwise every login gets the script's account and token.
    bool accountPerLogin = false;
};

// One account a login was given, and what its sessions did.
struct PeerAccount {
    std::string name;
    uint32_t id = 0;
    uint8_t token[32] = {};
    // Its world session is connected now.
    bool inWorld = false;
    // Numbered chat lines the world sent it (chatTickerMs).
    uint32_t chatLinesSent = 0;
    // Its world connections that ended, other than by the peer's own end.
    uint32_t worldSessionsLost = 0;
};

// What the peer saw of one login message.
struct SeenLogin {
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t versionRevision = 0;
    std::string buildDate;
    bool useToken = false;
    uint8_t token[32] = {};
    std::string userName;
    bool passwordMatches = false;
};

// What the peer saw of one connect request on the world side.
struct SeenWorldRequest {
    std::string worldName;
    uint8_t token[32] = {};
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t versionBuild = 0;
};

// What the peer saw of one character request on the world side.
struct SeenCharacterRequest {
    uint32_t characterId = 0;
    uint32_t action = 0;
};

// A login server and a world server on loopback, both accepting enciphered
// sessions, plus a ping responder.  Everything runs inside Pump.
class TestPeer : public UdpManagerHandler, public UdpConnectionHandler {
public:
    TestPeer();
    ~TestPeer() override;
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // Opens the sockets (ports 0 pick free ones); false when one fails.
    bool Start(uint16_t loginPort = 0, uint16_t worldPort = 0);
    // Services both servers and the ping responder once.
    void Pump();
    // Sleeps until either server or the ping responder has something to
    // read or a connection is due, at most maxWaitMs; a loop of Wait and Pump
    // costs no processor time while idle.  An in-process client passes its
    // own managers, so its datagrams and due times wake the loop as well.
    void Wait(int maxWaitMs, UdpManager* const* clientManagers = nullptr, int clientCount = 0);

    uint16_t GetLoginPort() const;
    uint16_t GetWorldPort() const;
    uint16_t GetPingPort() const { return mPingSocket.LocalPort(); }

    PeerOptions options;
    PeerScript script;
    // The password the peer expects (to check what it decodes; never logged).
    std::string expectedPassword = "pw";

    const std::vector<SeenLogin>& GetLogins() const { return mLogins; }
    const std::vector<SeenWorldRequest>& GetWorldRequests() const { return mWorldRequests; }
    // The world names of the transfer requests the login side received.
    const std::vector<std::string>& GetTransferRequests() const { return mTransferRequests; }
    const std::vector<SeenCharacterRequest>& GetCharacterRequests() const {
        return mCharacterRequests;
    }
    // The application packets the world side received, in order: the last
    // options.worldPacketRecord at least, the older ones let go.
    const std::vector<Bytes>& GetWorldPackets() const { return mWorldPackets; }
    // How many received packets were let go from the front of the record:
    // packet i of the record is the (dropped + i)-th one received.
    size_t GetWorldPacketsDropped() const { return mWorldPacketsDropped; }
    // Hands visit each world packet received after the first `seen` ones,
    // in order, and returns the count received so far (the `seen` of the
    // next call).  Packets let go before a call reaches them are skipped:
    // they are past reading.
    size_t VisitWorldPacketsSince(size_t seen,
                                  const std::function<void(const Bytes&)>& visit) const;
    int GetPingsAnswered() const { return mPingsAnswered; }
    bool HasLoginClient() const { return !mLoginClients.empty(); }
    bool HasWorldClient() const { return !mWorldClients.empty(); }
    size_t GetLoginClientCount() const { return mLoginClients.size(); }
    size_t GetWorldClientCount() const { return mWorldClients.size(); }
    // The accounts the logins were given, in order (accountPerLogin).
    const std::vector<PeerAccount>& GetAccounts() const { return mAccounts; }

    // Sends to the newest client of that side (reliable unless told).
    bool SendToLoginClient(const Bytes& packet, bool reliable = true);
    bool SendToWorldClient(const Bytes& packet, bool reliable = true);
    // Sends to every world client.
    size_t SendToAllWorldClients(const Bytes& packet, bool reliable = true);
    // Sends the script's world list to the login client.
    void SendWorldList();
    // Tells the login client to connect to a world of the script's list.
    bool SendConnectToWorld(int worldIndex);
    // Ends the world side's connection to the newest client.
    void DisconnectWorldClient();
    // Closes the login side's connection to a client as soon as its login
    // message arrives, without an answer (a server that goes away while the
    // client waits to be let in).
    bool closeAtLogin = false;

    // Bytes of one message written by our own message classes.
    static Bytes Serialise(NetMessage& message);
    // The chat type of the numbered lines (a broadcast, which the client
    // shows and logs as chat).
    static constexpr uint32_t kChatTickerType = 3;

    // UdpManagerHandler.
    void OnConnectRequest(UdpConnection* connection) override;
    // UdpConnectionHandler.
    void OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) override;
    void OnConnectComplete(UdpConnection*) override {}
    void OnTerminated(UdpConnection* connection) override;

private:
    // One client's connection to one side.
    struct Client {
        RefPtr<UdpConnection> connection;
        // Index into mAccounts; -1 before the client named its account.
        int account = -1;
        std::chrono::steady_clock::time_point nextKeepAlive{};
        std::chrono::steady_clock::time_point nextChatLine{};
        bool enteredWorld = false;
    };

    void OnLoginPacket(Client& client, const uint8_t* data, int length);
    // A transfer request: a listed world is connected to (while the script
    // waits for one); an unknown one is refused as offline.
    void OnTransferRequest(Client& client, const uint8_t* data, int length);
    void OnWorldPacket(Client& client, const uint8_t* data, int length);
    void AnswerPings();
    void SendWorldTraffic();
    Bytes WorldListPacket();
    // Empty for an index outside the script's list.
    Bytes ConnectToWorldPacket(int worldIndex);
    void ReleaseEnded();
    // The account a login is given (accountPerLogin), its index.
    int MakeAccount(const std::string& userName);
    static Client* Find(std::vector<Client>& clients, UdpConnection* connection);
    static bool SendTo(Client* client, const Bytes& packet, bool reliable);
    // Lets a client of the side go (its connection closed later, at the
    // next pump).
    void LetGo(std::vector<Client>& clients, size_t index);

    RefPtr<UdpManager> mLoginManager;
    RefPtr<UdpManager> mWorldManager;
    // Oldest first; the last is "the" client of the single-client calls.
    std::vector<Client> mLoginClients;
    std::vector<Client> mWorldClients;
    std::vector<PeerAccount> mAccounts;
    // Connections that ended, released at the next pump.
    std::vector<RefPtr<UdpConnection>> mEnded;
    platform::net::DatagramSocket mPingSocket;
    std::vector<SeenLogin> mLogins;
    std::vector<SeenWorldRequest> mWorldRequests;
    std::vector<std::string> mTransferRequests;
    std::vector<SeenCharacterRequest> mCharacterRequests;
    std::vector<Bytes> mWorldPackets;
    size_t mWorldPacketsDropped = 0;
    int mPingsAnswered = 0;
};

}  // namespace testpeer
