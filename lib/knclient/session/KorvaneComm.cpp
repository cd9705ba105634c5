/*
 * Runs the world session's connection life cycle and its common send path. Initialize creates the
 * timestamp and, unless offline, an idle connection; Update then drives that connection, which
 * reports back through the On... callbacks. Those callbacks change the bits in mFlags, and the
 * send path reads the same bits to decide whether a message may leave. Since a callback can
 * replace the connection that is calling it, replaced connections are parked in mRetired until no
 * busy scope remains.
 */
#include "knclient/session/KorvaneComm.h"

#include <cstring>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/session/ClientVersionStamp.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/NetworkTimestamp.h"
#include "knclient/session/ServerConnection.h"

namespace {
namespace FILE_LOCAL {
void LogOn(const char* deviceName, const char* category, const char* text) {
    LogDevice* device = LogDeviceManager::Get()->FindLogDevice(deviceName);
    if (device != nullptr) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        device->Log(LogLevel::Debug, category, "KorvaneComm", "%s", text);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

KorvaneComm::KorvaneComm() = default;

KorvaneComm::~KorvaneComm() {
    std::memset(mSessionToken, 0, sizeof mSessionToken);
    mTimestamp.reset();
    if (mConnection) {
        // A session going away is not told that its own connection closed.
        mConnection->SetOwner(nullptr);
    }
    mConnection.reset();
    mRetired.clear();
}

bool KorvaneComm::Initialize(bool offline) {
    // A second call changes nothing and reports false.
    if ((mFlags & kInitialised) != 0) {
        return false;
    }
    mTimestamp = std::make_unique<NetworkTimestamp>(10, 30);
    mFlags |= kInitialised;
    RegisterCommand("kncomm_connect", kCommandConnect);
    RegisterCommand("kncomm_disconnect", kCommandDisconnect);
    if (offline) {
        // Offline still counts as success, but no connection is made here; SendNetMessage then
        // packs and counts messages and returns false.
        mFlags |= kOffline;
        return true;
    }
    mFlags &= ~kOffline;
    ResetConnection();
    return true;
}

int KorvaneComm::ResetConnection() {
    auto fresh = std::make_unique<ServerConnection>();
    fresh->SetOwner(this);
    std::unique_ptr<ServerConnection> old = std::move(mConnection);
    mConnection = std::move(fresh);
    if (old) {
        if (mBusyDepth > 0 || old->IsUpdating()) {
            // Its update, or a replay of its held packets, is still on the
            // stack: it goes when that returns.
            old->SetOwner(nullptr);
            mRetired.push_back(std::move(old));
        } else {
            old.reset();
        }
    }
    return 0;
}

void KorvaneComm::ReleaseRetiredConnections() {
    if (mBusyDepth == 0) {
        mRetired.clear();
    }
}

void KorvaneComm::Update(uint32_t nowMs) {
    {
        // The inner block must end before the release below: while this scope lives the depth is
        // at least 1 and nothing would be freed.
        BusyScope busy(mBusyDepth);
        if (mConnection) {
            mConnection->Update();
        }
    }
    ReleaseRetiredConnections();
    mFlags &= ~kLinkStalled;
    if ((mFlags & kConnected) != 0) {
        const uint32_t now = GameClock::Get()->now;
        if (now > mStallDeadline) {
            // Six updates past the deadline raise the count from 0 to 6, and the seventh sets the
            // stalled bit. The bit is cleared at each update, so it holds only while the deadline
            // stays passed.
            if (mStallCount <= 5) {
                ++mStallCount;
            } else {
                mFlags |= kLinkStalled;
            }
        }
    }
    // With a report at nowMs 5000 the next time is 6000, and the comparison is strict, so the next
    // report comes at 6001 or later.
    if (mNextStatisticsTime < nowMs) {
        mNextStatisticsTime = nowMs + 1000;
        const uint32_t ping = mConnection ? mConnection->GetPing() : 0;
        const float loss = mConnection ? mConnection->GetPacketLoss() : 0.0f;
        if (mReceivers.hud != nullptr) {
            mReceivers.hud->ShowNetworkStatistics(mBytesUp, mBytesDown, ping, loss);
        }
        // The counters restart even without a HUD, so they hold the bytes since the last interval
        // and not a session total.
        mBytesUp = 0;
        mBytesDown = 0;
    }
}

bool KorvaneComm::Send(NetMessage& message) {
    const NetMessageClass* entry = NetMessageCatalogue::Find(message.GetClassOpcode());
    const bool unreliable = entry != nullptr && entry->delivery == NetDelivery::Unreliable;
    return SendNetMessage(message, !unreliable);
}

bool KorvaneComm::SendNetMessage(NetMessage& message, bool reliable) {
    if (NetSessionSwitches::IsPlayback()) {
        return false;
    }
    const bool traffic = NetSessionSwitches::IsTrafficLogOn();
    if ((mFlags & kChangingZoneServers) != 0) {
        FILE_LOCAL::LogOn("NetToServerLog", "Upstream Message",
                          "Message not sent because connection is changing Zone servers");
        if (traffic) {
            message.LogTraffic(true);
        }
        return false;
    }
    if (traffic) {
        message.LogTraffic(true);
    }
    // A message that is already packed keeps its bytes; only an unpacked one is written here.
    if (!message.IsPacked()) {
        message.Write();
    }
    // Counted before the connection is checked, so messages refused below still add to the
    // upstream figure.
    mBytesUp += static_cast<int32_t>(message.GetSize());
    if ((mFlags & kOffline) != 0 || !IsConnected() || !mConnection) {
        return false;
    }
    if (!mConnection->Send(message.GetData(), message.GetSize(), reliable)) {
        return false;
    }
    if (mSentListener != nullptr) {
        mSentListener->OnMessageSent(message);
    }
    return true;
}

void KorvaneComm::SetDeliver(bool on) {
    if (!mConnection) {
        return;
    }
    {
        // Held packets may be replayed inside this call, and their handlers may replace the
        // connection; the scope keeps the old one alive until the call returns.
        BusyScope busy(mBusyDepth);
        mConnection->SetDeliver(on);
    }
    ReleaseRetiredConnections();
}

bool KorvaneComm::HandleCommand(int id, const ArgList& args) {
    (void)args;
    // Other commands, kncomm_connect included, are accepted without any action.
    if (id != kCommandDisconnect) {
        return true;
    }
    // Must be set before the drop, because MarkClosed reads it to tell the game whether the loss
    // was expected.
    mFlags |= kDisconnectExpected;
    DropConnection(nullptr);
    return true;
}

void KorvaneComm::RunUICommand(const char* text) {
    CommandParser* parser = CommandParser::GetGlobal();
    CommandParserInterface* uiParser =
        mReceivers.ui != nullptr ? mReceivers.ui->GetUICommandParser() : nullptr;
    if (parser == nullptr || uiParser == nullptr) {
        return;
    }
    // Stays in force until the function returns, so it covers the execution below.
    CommandParser::OwnerRestriction restriction(*parser, uiParser);
    parser->ExecuteText(text);
}

void KorvaneComm::OnConnectionOpened() {
    RunUICommand("ui_setprop dialogs.connectingtoworldserver.progress.progress 1.0\n");
    // Must precede the request below: SendNetMessage refuses to send while this bit is clear.
    mFlags |= kConnected;
    mFlags &= ~kDisconnectExpected;
    {
        ConnectToWorldRequestMessage request;
        char name[kWorldNameCapacity];
        std::memcpy(name, mWorldServerName, sizeof name);
        // The buffer has 33 bytes, so at most 32 characters are sent, and the name is terminated
        // even if the stored one fills the array.
        name[kWorldNameCapacity - 1] = '\0';
        request.SetWorldName(name);
        request.SetToken(mSessionToken);
        StampClientVersion(request);
        SendNetMessage(request, true);
    }
    if (mReceivers.game != nullptr) {
        mReceivers.game->OnWorldConnectionOpened();
    }
    FILE_LOCAL::LogOn("NetToClientLog", "Connection Opened",
                      ">>>>>>>> Connection to world server opened");
}

void KorvaneComm::OnConnectFailed() {
    // Replaced before the game is told, so its handler already finds a fresh idle connection.
    ResetConnection();
    if (mReceivers.game != nullptr) {
        mReceivers.game->ShowTransferFailed("@TransferToWorldFailed");
    }
}

void KorvaneComm::OnConnectionClosed() {
    FILE_LOCAL::LogOn("NetToClientLog", "Connection Closed",
                      ">>>>>>>> Connection to world server closed");
    // Null because the link closed without a server message; the game then gets null for all three
    // texts.
    MarkClosed(nullptr);
}

void KorvaneComm::MarkClosed(const DisconnectMessage* message) {
    mFlags |= kClosed;
    mFlags &= ~kConnected;
    if (mReceivers.game == nullptr) {
        return;
    }
    const bool expected = (mFlags & kDisconnectExpected) != 0;
    if (message == nullptr) {
        mReceivers.game->OnWorldDisconnected(expected, nullptr, nullptr, nullptr);
        return;
    }
    mReceivers.game->OnWorldDisconnected(expected, &message->GetMessageKey(),
                                         &message->GetArgument1(), &message->GetArgument2());
}

void KorvaneComm::DropConnection(const DisconnectMessage* message) {
    if (mConnection) {
        mConnection->Disconnect();
    }
    // Comes before MarkClosed so that the game's handler sees the new connection, not the one just
    // disconnected.
    ResetConnection();
    MarkClosed(message);
}

void KorvaneComm::OnPacketHeld() {
    // Each held packet moves the deadline kStallMs ahead and restarts the count.
    mStallDeadline = GameClock::Get()->now + kStallMs;
    mStallCount = 0;
}

bool KorvaneComm::SendRaw(const uint8_t* data, uint32_t length, bool reliable) {
    if (!mConnection) {
        return false;
    }
    // Bypasses the send path: no packing, byte count, listener call or check of the connected bit.
    return mConnection->Send(data, length, reliable);
}

void KorvaneComm::AdoptCallback(ServerConnection& other) {
    if (mConnection) {
        other.AdoptCallbackOf(*mConnection);
    }
}

void KorvaneComm::OnDisconnectMessage(const DisconnectMessage& message) {
    DropConnection(&message);
    // Cleared only after the drop, so an end announced earlier is still reported as expected,
    // while the next loss starts out unexpected.
    mFlags &= ~kDisconnectExpected;
}

void KorvaneComm::SetSessionToken(const uint8_t (&token)[kTokenSize]) {
    std::memcpy(mSessionToken, token, kTokenSize);
}

void KorvaneComm::GetSessionToken(uint8_t (&token)[kTokenSize]) const {
    std::memcpy(token, mSessionToken, kTokenSize);
}

void KorvaneComm::SetAccountName(const char* name) {
    mAccountName.clear();
    if (name != nullptr) {
        // Stored without the terminator: "abc" gives three bytes. A null name leaves the vector
        // empty.
        mAccountName.assign(name, name + std::strlen(name));
    }
}
