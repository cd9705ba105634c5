/*
 * Runs the client's exchange with the login server, from picking a server to handing over to the
 * world session. Login or LoginWithToken stores the credentials and starts a connection; Update
 * then drives it, and its callbacks send the login message, retry failed connects and parse
 * replies. A good response gives the world session its token and account, and a redirect message
 * is passed on to it as raw bytes. World lists become screen rows, while a separate socket
 * measures pings, matched to worlds by list index. A connection shut down while in use is parked
 * until the busy depth is back at zero.
 */
#include "knclient/session/LoginComm.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/math/CRandom.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/ClientVersionStamp.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/KorvaneGlobals.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/ServerConnection.h"

namespace {
namespace FILE_LOCAL {
// Does nothing when no device is registered under this name. The text goes through "%s", so a
// percent sign in a host name or error text is printed rather than read as a format.
void LogConnection(const char* category, const char* text) {
    LogDevice* device = LogDeviceManager::Get()->FindLogDevice("NetToClientLog");
    if (device != nullptr) {
        device->Log(LogLevel::Debug, category, "LoginComm", "%s", text);
    }
}

// Zeroes the characters before releasing them. The writes go through a volatile pointer so that
// the compiler keeps them although nobody reads the bytes again. The loop has to run before
// clear(), which sets the size to 0 and would leave it nothing to overwrite.
void WipeString(std::string& text) {
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[i] = 0;
    }
    text.clear();
    text.shrink_to_fit();
}

const char* TransferFailedKey(uint32_t errorCode) {
    switch (errorCode) {
        case 1:
            return "@TransferToWorldFailed_Timeout";
        case 2:
            return "@TransferToWorldFailed_Full";
        case 3:
            return "@TransferToWorldFailed_Offline";
        case 4:
            return "@TransferToWorldFailed_InWorld";
        default:
            return "@TransferToWorldFailed";
    }
}
}  // namespace FILE_LOCAL
}  // namespace

// The world list starts as an empty message rather than null, because SendPings and ReadPingReply
// use it without a null check and may run before the server has sent a list.
LoginComm::LoginComm(KorvaneComm* world)
    : mWorld(world), mWorldList(std::make_unique<QRNWorldStatusMessage>()) {}

// The screen is told to let go first, then the owner is cleared before the connection is
// destroyed, so closing it cannot call back into a half-destroyed object.
LoginComm::~LoginComm() {
    WipePassword();
    std::memset(mToken, 0, sizeof mToken);
    if (mScreen != nullptr) {
        mScreen->DetachSession();
    }
    if (mConnection) {
        // A session going away is not told that its own connection closed.
        mConnection->SetOwner(nullptr);
    }
    mConnection.reset();
    mRetired.clear();
}

void LoginComm::SetLocations(const std::map<std::string, std::string>& prefixToKey) {
    mLocations = prefixToKey;
}

// The value is kept as well as passed on, since Initialize applies it to each connection it
// creates later.
void LoginComm::SetConnectTimeout(int milliseconds) {
    mConnectTimeoutMs = milliseconds;
    if (mConnection) {
        mConnection->SetConnectTimeout(milliseconds);
    }
}

bool LoginComm::Initialize() {
    mClosedByThisSide = false;
    mConnection = std::make_unique<ServerConnection>();
    mConnection->SetOwner(this);
    mConnection->SetConnectTimeout(mConnectTimeoutMs);
    // A ping socket that fails to open or bind does not stop the login: it is closed, Initialize
    // still returns true, and the ping methods return early because IsOpen is false.
    if (!mPingSocket.Open() || !mPingSocket.Bind(0, 0)) {
        klog::Error("LoginComm", "Initialize", "Could not open the ping socket");
        mPingSocket.Close();
    }
    return true;
}

void LoginComm::WipePassword() {
    FILE_LOCAL::WipeString(mPassword);
}

// Ends a login whose attempts are used up. The password is wiped before the receiver is called, so
// it is already gone if that handler starts a new login with its own password.
void LoginComm::ReportLoginFailed() {
    WipePassword();
    if (mReceivers.game != nullptr) {
        mReceivers.game->OnLoginFailed();
    }
}

// Returns true when a connection attempt has started, not when the login is accepted; the outcome
// arrives through the receivers. The password is held in a member because it is sent only once
// OnConnectionOpened runs, possibly after several retries.
bool LoginComm::Login(const char* userName, const std::string& password) {
    std::memset(mUserName, 0, sizeof mUserName);
    if (userName != nullptr) {
        // The buffer was zeroed and the copy stops one short of its capacity, so the name stays
        // terminated even when a longer one is cut.
        std::strncpy(mUserName, userName, kUserNameCapacity - 1);
    }
    WipePassword();
    mPassword = password;
    mUseToken = false;
    std::memset(mToken, 0, sizeof mToken);
    if (mScreen != nullptr) {
        mScreen->ClearServerList();
    }
    // While this is set, a closing connection is shown as a login error by OnConnectionClosed;
    // HandleLoginResponse clears it.
    mAwaitingResponse = true;
    mAttempts = 0;
    return ConnectToLoginServer();
}

bool LoginComm::LoginWithToken(const uint8_t (&token)[kTokenSize], const char* userName) {
    std::memset(mUserName, 0, sizeof mUserName);
    if (userName != nullptr) {
        std::strncpy(mUserName, userName, kUserNameCapacity - 1);
    }
    WipePassword();
    std::memcpy(mToken, token, kTokenSize);
    // The flag, not the token's first byte, selects the token form.
    mUseToken = true;
    mAttempts = 0;
    return ConnectToLoginServer();
}

// Starts a connection, creating it first if there is none, for instance after Shutdown. The
// attempt counter is shared with OnConnectFailed, so starts refused here and connects that fail
// later use up the same allowance of kMaxRetries retries after the first attempt.
bool LoginComm::ConnectToLoginServer() {
    if (!mConnection) {
        Initialize();
    }
    if (mLoginServers.empty()) {
        klog::Error("LoginComm", "Connect", "No login servers are configured");
        ReportLoginFailed();
        return false;
    }
    // A connection that cannot start (a name that does not resolve, no
    // socket) is a failed attempt at once; waiting for a time-out that no
    // connection can reach would hang the login.
    // The clock stands still within this loop, so each refused start moves
    // on to the next listed server rather than pick the same one again.
    for (size_t refused = 0; !StartAttempt(refused); ++refused) {
        if (mAttempts >= kMaxRetries) {
            ReportLoginFailed();
            return false;
        }
        ++mAttempts;
    }
    return true;
}

// Picks a server from the clock and tries to start connecting to it. With 3 servers and a clock of
// 1000, 7000 % 3 gives index 1; a skip of 1 gives 2 and a skip of 2 wraps to 0. The list must not
// be empty, as the modulo would divide by zero; ConnectToLoginServer checks that. The product is
// widened to 64 bits so that it does not wrap for large clock values.
bool LoginComm::StartAttempt(size_t skip) {
    const uint32_t now = GameClock::Get()->now;
    const size_t index = (static_cast<uint64_t>(now) * 7u + skip) % mLoginServers.size();
    const LoginServerAddress& server = mLoginServers[index];
    if (mConnection->Connect(server.host.c_str(), server.port, true) == 0) {
        return true;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "Could not connect to the login server %s:%u: %s (attempt %d of %d)",
                  server.host.c_str(), static_cast<unsigned>(server.port),
                  mConnection->GetConnectError(), mAttempts + 1, kMaxRetries + 1);
    klog::Error("LoginComm", "Connect", "%s", text);
    FILE_LOCAL::LogConnection("Connection Failed", text);
    return false;
}

void LoginComm::Logout() {
    // Set before disconnecting, so that a close reported during the call already counts as this
    // side's own.
    mClosedByThisSide = true;
    if (mConnection) {
        mConnection->Disconnect();
    }
    FILE_LOCAL::LogConnection("Connection Closed", ">>>>>>>> Closing connection to login server");
}

// Can be called from inside one of the connection's own callbacks. Deleting the connection there
// would free an object whose method is still running, so it is moved to mRetired and destroyed by
// a later ReleaseRetired. After the move mConnection is null and the reset does nothing.
void LoginComm::Shutdown() {
    mClosedByThisSide = true;
    WipePassword();
    if (mConnection) {
        mConnection->SetOwner(nullptr);
        if (mBusyDepth > 0 || mConnection->IsUpdating()) {
            mRetired.push_back(std::move(mConnection));
        }
        mConnection.reset();
    }
    if (mScreen != nullptr) {
        mScreen->DetachSession();
        mScreen = nullptr;
    }
    mPingSocket.Close();
}

// Destroys parked connections once neither Update nor OnReceive is on the stack. When OnReceive
// runs inside Update the depth goes 1, 2, 1, so the release waits for Update to bring it to 0.
void LoginComm::ReleaseRetired() {
    if (mBusyDepth == 0) {
        mRetired.clear();
    }
}

void LoginComm::Update() {
    if (mConnection) {
        ++mBusyDepth;
        // A callback in here may run Shutdown and empty mConnection, so the pointer is not used
        // again after this call.
        mConnection->Update();
        --mBusyDepth;
    }
    ReleaseRetired();
    if (!NetSessionSwitches::IsPlayback()) {
        ReadPingReply();
    }
}

// Returns false during playback, without a connection or when the send is refused; the listener
// hears only of messages the connection accepted. A message that is already packed is sent as it
// stands, so fields changed after packing do not reach the server.
bool LoginComm::SendMessage(NetMessage& message, bool reliable) {
    if (NetSessionSwitches::IsPlayback()) {
        return false;
    }
    // The dump shows secret fields as "<redacted>".
    message.LogTraffic(true, "LoginComm");
    if (!message.IsPacked()) {
        message.Write();
    }
    if (!mConnection || !mConnection->Send(message.GetData(), message.GetSize(), reliable)) {
        return false;
    }
    if (mSentListener != nullptr) {
        mSentListener->OnMessageSent(message);
    }
    return true;
}

// Sends bytes that are already packed, without the traffic dump or the sent listener that
// SendMessage provides.
bool LoginComm::SendRaw(const uint8_t* data, uint32_t length, bool reliable) {
    if (NetSessionSwitches::IsPlayback() || !mConnection) {
        return false;
    }
    return mConnection->Send(data, length, reliable);
}

void LoginComm::AdoptCallback(ServerConnection& other) {
    if (mConnection) {
        other.AdoptCallbackOf(*mConnection);
    }
}

void LoginComm::OnConnectionOpened() {
    FILE_LOCAL::LogConnection("Connection Opened", ">>>>>>>> Connection to login server opened");
    if (mReceivers.game != nullptr) {
        mReceivers.game->OnLoginConnectionOpened();
    }
    mConnected = true;
    mWorldListReceived = false;
    // Clears what an earlier Logout or refused login left behind, so a close of this new
    // connection is not put down to this side.
    mClosedByThisSide = false;
    LoginMessage login;
    if (mUseToken) {
        login.SetToken(mToken);
        login.SetUserName(mUserName);
    } else {
        login.SetUserName(mUserName);
        login.SetPassword(mPassword);
    }
    // The stamp must be in place before SendMessage, which packs the message.
    StampClientVersion(login);
    SendMessage(login, true);
}

void LoginComm::OnConnectFailed() {
    if (mAttempts >= kMaxRetries) {
        ReportLoginFailed();
        return;
    }
    // One retry is counted here and more may be added by refused starts inside
    // ConnectToLoginServer, so the number given to OnLoginAttempt can jump by more than one.
    ++mAttempts;
    // A refused start reports the failure itself once the attempts are used.
    if (ConnectToLoginServer() && mReceivers.game != nullptr) {
        mReceivers.game->OnLoginAttempt(mAttempts);
    }
}

void LoginComm::OnConnectionClosed() {
    FILE_LOCAL::LogConnection("Connection Closed",
                              ">>>>>>>> Connection to login server closed by remote host");
    mConnected = false;
    // The connection went away before any answer to Login. The player gets a message, and the game
    // receiver's close handler is not called in this case.
    if (mAwaitingResponse) {
        mAwaitingResponse = false;
        WipePassword();
        if (mReceivers.ui != nullptr) {
            mReceivers.ui->ShowLoginMessage("@LoginErrorUnknown");
        }
        return;
    }
    if (mReceivers.game != nullptr) {
        mReceivers.game->OnLoginConnectionClosed(mClosedByThisSide);
    }
}

// Walks through a packet that may hold several messages. The first byte is only peeked at to
// choose the type, and each message then reads itself from the stream. Messages handled before a
// break or an underflow keep their effect. The raised busy depth keeps a connection retired by a
// handler alive until the packet is done.
void LoginComm::OnReceive(const uint8_t* data, uint32_t length) {
    ++mBusyDepth;
    KorvaneBitStream stream(data, length);
    try {
        while (stream.UnreadBytes() >= 1) {
            const int opcode = static_cast<int>(*stream.ReadPointer());
            if (opcode == LoginRespMessage::kOpcode) {
                LoginRespMessage response;
                response.ReadFrom(stream);
                response.LogTraffic(false, "LoginComm");
                HandleLoginResponse(response);
            } else if (opcode == ConnectToWorldMessage::kOpcode) {
                // Only the message itself goes on to the world session, never
                // whatever the login server put behind it.
                const int start = stream.GetReadPosition() / 8;
                ConnectToWorldMessage redirect;
                redirect.ReadFrom(stream);
                redirect.LogTraffic(false, "LoginComm");
                // Rounds up to a whole byte so that a partly used last byte is included. A message
                // that starts at byte 0 and ends at bit 83 is aligned to bit 88, so end is 11 and
                // bytes 0 to 10 are copied.
                stream.AlignRead();
                const int end = stream.GetReadPosition() / 8;
                if (mWorld != nullptr) {
                    std::vector<uint8_t> bytes(data + start, data + end);
                    mWorld->SetDeliver(true);
                    mWorld->OnReceive(bytes.data(), static_cast<uint32_t>(bytes.size()));
                }
                break;
            } else if (opcode == QRNWorldStatusMessage::kOpcode) {
                // Read into a fresh object, so that neither a malformed list nor an underflow
                // halfway through disturbs the list in use.
                auto list = std::make_unique<QRNWorldStatusMessage>();
                list->ReadFrom(stream);
                list->LogTraffic(false, "LoginComm");
                if (list->IsMalformed()) {
                    // The rest of the packet cannot be trusted either; the
                    // last good list stays.
                    break;
                }
                mWorldList = std::move(list);
                RebuildServerList();
            } else if (opcode == ActionResultMessage::kOpcode) {
                ActionResultMessage result;
                result.ReadFrom(stream);
                result.LogTraffic(false, "LoginComm");
                if (result.mSuccess != 1 && mReceivers.game != nullptr) {
                    mReceivers.game->ShowTransferFailed(
                        FILE_LOCAL::TransferFailedKey(result.mErrorCode));
                }
            } else {
                // A message of unknown length: the rest of the packet is lost.
                break;
            }
            // Messages start on byte boundaries; without this the next opcode would be peeked from
            // the tail of the message just read.
            stream.AlignRead();
        }
    } catch (const BitStream::EBufferUnderflow&) {
        klog::Error("LoginComm", "OnReceive", "Received malformed packet, buffer underflowed");
        if (mReceivers.ui != nullptr) {
            mReceivers.ui->ShowMessageDialog("@BadVersion", "quit");
        }
    }
    --mBusyDepth;
    ReleaseRetired();
}

// Handles the server's verdict. Success needs both error code 0 and account status 1, so code 0
// with status 2 is still a refusal. The password is wiped either way, because the server has
// answered.
void LoginComm::HandleLoginResponse(const LoginRespMessage& response) {
    mAwaitingResponse = false;
    WipePassword();
    gKorvaneGlobals.SetPrivilegeLevel(response.GetPrivilegeLevel());
    if (response.GetPrivilegeLevel() > LoginRespMessage::kGameMasterPrivilegeAbove) {
        gKorvaneGlobals.SetGMClient(true);
        if (mScreen != nullptr) {
            mScreen->EnableAnonymousChat();
        }
        if (mReceivers.hud != nullptr) {
            mReceivers.hud->ReportGMLogin(true);
        }
    }
    if (response.GetErrorCode() == 0 && response.GetAccountStatus() == 1) {
        // The world session gets its token and account before the game hears of the success, so a
        // handler that goes straight on to the world finds them set.
        if (mWorld != nullptr) {
            uint8_t token[KorvaneComm::kTokenSize];
            std::memcpy(token, response.GetToken(), sizeof token);
            mWorld->SetSessionToken(token);
            std::memset(token, 0, sizeof token);
            mWorld->SetAccountNumber(response.GetAccountId());
            mWorld->SetAccountName(response.GetUserName());
        }
        if (mReceivers.game != nullptr) {
            mReceivers.game->OnLoginSucceeded(response.GetAccountFlag() == 1);
        }
        return;
    }
    ++sFailedLogins;
    // The connection's close after a refusal is then reported to the game as this side's own.
    mClosedByThisSide = true;
    // The first two failures show a message; when the count reaches 3, and from then on, the
    // dialog with the "quit" action appears instead.
    if (sFailedLogins < 3) {
        const char* key = "@LoginErrorUnknown";
        if (response.GetErrorCode() == LoginRespMessage::kVersionNotAccepted) {
            key = "@BadVersion";
        } else {
            if (response.GetErrorCode() == LoginRespMessage::kBadUserNameOrPassword) {
                key = "@BadUsernameOrPassword";
            }
            // Checked last, so a closed account takes precedence: a bad-password code together
            // with status 2 shows the closed-account text.
            if (response.GetAccountStatus() == 2) {
                key = "@TavrinAccount_Closed";
            }
        }
        if (mReceivers.ui != nullptr) {
            mReceivers.ui->ShowLoginMessage(key);
        }
    } else if (mReceivers.ui != nullptr) {
        mReceivers.ui->ShowMessageDialog("@toomanyfailedlogins", "quit");
    }
}

// Looks up the location by the first kLocationPrefixLength characters of the world name. A shorter
// name gets the default key even if the table holds that short string. Without a screen the key
// itself is returned untranslated.
std::string LoginComm::LocationOf(const char* worldName) const {
    const std::string prefix(worldName, strnlen(worldName, kLocationPrefixLength));
    auto found = mLocations.find(prefix);
    const std::string& key = prefix.size() == kLocationPrefixLength && found != mLocations.end()
                                 ? found->second
                                 : mDefaultLocationKey;
    return mScreen != nullptr ? mScreen->Localize(key) : key;
}

void LoginComm::RebuildServerList() {
    mWorldListReceived = true;
    const int count = mWorldList->GetWorldCount();
    // Resizing keeps the entries at positions that still exist, so earlier ping results can be
    // shown again in the new rows.
    mPings.resize(static_cast<size_t>(count));
    if (mScreen == nullptr) {
        return;
    }
    // Taken before the list is cleared, since it is compared with the new rows to restore the
    // player's choice.
    const std::string selected = mScreen->GetSelectedServerName();
    mScreen->ClearServerList();
    const uint32_t ticks = mScreen->GetUITicks();
    int selectIndex = -1;
    for (int i = 0; i < count; ++i) {
        const WorldInfo& world = mWorldList->GetWorld(i);
        const int status = world.mStatus;
        const bool up = status == 0;
        // Load counts only for a world that is up: status 0 with load 5 is full, with load 4
        // simply up. Status 1 shows as locked and any other nonzero status as down, whatever the
        // load.
        const bool full = up && world.mLoad >= 5;
        ServerListRow row;
        const std::string serverName = mScreen->Localize(std::string("@") + world.mName);
        row.emplace_back("ServerName", serverName);
        row.emplace_back("world_name", world.mName);
        row.emplace_back("location", LocationOf(world.mName));
        row.emplace_back("statuscolor", up ? (full ? "#E8DB5B" : "#72C9D1") : "#FF4343");
        const char* statusKey = !up ? (status == 1 ? "@ServerStatus_Locked" : "@ServerStatus_Down")
                                : full ? "@ServerStatus_Full"
                                       : "@ServerStatus_Up";
        row.emplace_back("status", mScreen->Localize(statusKey));
        row.emplace_back("status_num", std::to_string(status));
        const char* typeKey = world.mServerType == 1   ? "@servertype_development"
                              : world.mServerType == 2 ? "@servertype_beta"
                                                       : "@servertype_release";
        row.emplace_back("type", mScreen->Localize(typeKey));
        const PingTarget& ping = mPings[static_cast<size_t>(i)];
        // A world that has not answered, or whose last answer is more than kPingStaleTicks old,
        // shows the unknown text instead of a number.
        const bool fresh = ping.answered && ticks - ping.lastTick <= kPingStaleTicks;
        row.emplace_back("ping",
                         fresh ? std::to_string(ping.lastPing) : mScreen->Localize("@PingUnknown"));
        const int need = world.mEmpireNeed;
        // At most one of these three is "true"; a need outside 0 to 2 leaves all of them "false"
        // and is visible only in the "need" column.
        row.emplace_back("needtr", need == 0 ? "true" : "false");
        row.emplace_back("neednc", need == 1 ? "true" : "false");
        row.emplace_back("needvs", need == 2 ? "true" : "false");
        row.emplace_back("need", std::to_string(need));
        // The screen finds a row by its index when a ping answer arrives.
        row.emplace_back("ID", std::to_string(i));
        mScreen->AddServerRow(row);
        // Compares localized names, as the screen reports them, and keeps the first match. If the
        // chosen server is gone the index stays -1.
        if (selectIndex < 0 && !selected.empty() && serverName == selected) {
            selectIndex = i;
        }
    }
    mScreen->SelectServerRow(selectIndex);
}

// Sends one ping to each world that has a usable address. The world's index travels in the message
// and comes back in the reply, which is how ReadPingReply finds the entry to update.
void LoginComm::SendPings() {
    if (NetSessionSwitches::IsPlayback() || !mPingSocket.IsOpen()) {
        return;
    }
    const int count = mWorldList->GetWorldCount();
    mPings.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int addresses = mWorldList->GetAddressCount(i);
        if (addresses <= 0) {
            continue;
        }
        uint32_t address = 0;
        uint16_t port = 0;
        if (!mWorldList->GetAddress(i, mWorldList->ChoosePingSlot(i, CRandom::Global()), address,
                                    port)) {
            continue;
        }
        PingMsg ping(static_cast<uint32_t>(i), GameClock::Get()->now);
        ping.Write();
        PingTarget& target = mPings[static_cast<size_t>(i)];
        // Kept in network byte order, the form passed to SendTo and compared with the sender of a
        // reply. A later ping to another of the world's addresses replaces it, so a late answer
        // from the earlier one is ignored.
        target.address = htonl(address);
        target.port = port;
        target.sent = true;
        mPingSocket.SendTo(ping.GetData(), ping.GetSize(), target.address, port);
    }
}

// Takes at most one datagram per call, so several waiting replies are worked off over successive
// updates. Anything that does not fit a ping that was sent is dropped silently.
void LoginComm::ReadPingReply() {
    if (!mPingSocket.IsOpen()) {
        return;
    }
    uint8_t buffer[512];
    const platform::net::ReceiveResult result = mPingSocket.ReceiveFrom(buffer, sizeof buffer);
    if (result.status != platform::net::ReceiveStatus::Datagram || result.length <= 0) {
        return;
    }
    PingMsg reply;
    KorvaneBitStream stream(buffer, static_cast<uint32_t>(result.length));
    try {
        reply.ReadFrom(stream);
    } catch (const BitStream::EBufferUnderflow&) {
        return;
    }
    if (!reply.IsValid()) {
        return;
    }
    const uint32_t index = reply.GetWorldIndex();
    // The index comes from the datagram, so it is checked against both the ping table and the
    // current list before it is used.
    if (index >= mPings.size() || index >= static_cast<uint32_t>(mWorldList->GetWorldCount())) {
        return;
    }
    PingTarget& target = mPings[index];
    // Only the address and port that were pinged may answer for a world.
    if (!target.sent || target.address != result.address || target.port != result.port) {
        return;
    }
    // Unsigned subtraction stays right when the clock wraps: sent at 4294967291 and answered at 5
    // gives 10.
    const uint32_t roundTrip = GameClock::Get()->now - reply.GetSendTime();
    target.answered = true;
    target.lastPing = roundTrip;
    // Uses UI ticks, not the game clock, because RebuildServerList measures staleness against the
    // screen's ticks.
    target.lastTick = mScreen != nullptr ? mScreen->GetUITicks() : 0;
    if (mScreen != nullptr) {
        mScreen->OnPingResult(static_cast<int>(index), roundTrip);
    }
}

// Returns the last measured round trip however old it is, unlike the server list, which hides
// stale values. An index outside the table gives 0.
uint32_t LoginComm::GetLastPing(int worldIndex) const {
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= mPings.size()) {
        return 0;
    }
    return mPings[static_cast<size_t>(worldIndex)].lastPing;
}
