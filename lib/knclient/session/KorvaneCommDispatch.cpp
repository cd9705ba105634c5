#include <algorithm>
#include <array>
#include <cstring>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageTable.h"
#include "knclient/session/GameObjectNetMessageInterpreter.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

// The receive dispatcher of the world session: one packet holds messages back
// to back, each starting on a byte boundary with its 8-bit opcode.  Every
// opcode the world server may send has a row in the message table
// (NetMessageTable.h) whose receive column says how it is treated and, once
// its receiver exists, what hands it on.  An opcode without a received row
// ends the packet silently.
struct KorvaneCommDispatch {
    enum EntryFlags : uint8_t {
        // Handled without looking at the message's valid flag.
        kAlways = 0x01,
        // Never written to the traffic log.
        kNoLog = 0x02,
    };

    struct Entry {
        uint8_t opcode;
        uint8_t flags;
        void (*run)(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);
    };

    // Builds the message on the packet's stream, reads it, logs it and hands it
    // to the handler (when it has one).
    template <class M, void (*Handle)(KorvaneComm&, M&) = nullptr>
    static void Route(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags) {
        M message;
        message.ReadFrom(stream);
        if ((flags & kNoLog) == 0 && NetSessionSwitches::IsTrafficLogOn()) {
            message.LogTraffic(false);
        }
        if constexpr (Handle != nullptr) {
            if (message.IsValid() || (flags & kAlways) != 0) {
                Handle(comm, message);
            }
        } else {
            (void)comm;
        }
    }

    static const Entry* Find(int opcode);

    // Reads, logs and hands a world message to the game receiver's
    // OnReceive overload (as Route does for a handler).
    template <class M>
    static void RouteGame(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags) {
        M message;
        message.ReadFrom(stream);
        if ((flags & kNoLog) == 0 && NetSessionSwitches::IsTrafficLogOn()) {
            message.LogTraffic(false);
        }
        if (comm.mReceivers.game != nullptr && (message.IsValid() || (flags & kAlways) != 0)) {
            comm.mReceivers.game->OnReceive(message);
        }
    }

    // Reads, logs and hands a social, world-state or game-mode message to the
    // social router (as Route does for a handler).
    template <class M>
    static void RouteSocial(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);

    // Session-level cases.
    static void ServerDisconnect(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);
    static void OnConnectToWorld(KorvaneComm& comm, ConnectToWorldMessage& message);
    static void OnCharacterNoRecord(KorvaneComm& comm, CharacterNoRecordMessage& message);
    static void OnCharacterInfo(KorvaneComm& comm, CharacterInfoMessage& message);
    static void OnDestroyDisplay(KorvaneComm& comm, DestroyDisplayMessage& message);
    // Bodies that belong to a receiver: read by it, or skipped whole, so that
    // their bytes are never taken for further messages.
    static void OnObjectCreate(KorvaneComm& comm, ObjectCreateMessage& message);
    static void OnMapObjectStateBlock(KorvaneComm& comm, MapObjectStateBlockMessage& message);
    static void OnLoadMap(KorvaneComm& comm, LoadMapMessage& message);
    static void OnBeginZoning(KorvaneComm& comm, BeginZoningMessage& message);
    static void OnDisconnect(KorvaneComm& comm, DisconnectMessage& message);
    static void OnHack(KorvaneComm& comm, HackMessage& message);
    static void OnTrade(KorvaneComm& comm, TradeMessage& message);
};

namespace {
namespace FILE_LOCAL {

// Sends the router's answers (the clock echo) through the session, reliably.
class SessionSender final : public NetMessageSender {
public:
    explicit SessionSender(KorvaneComm& comm) : mComm(comm) {}
    bool SendMessage(NetMessage& message) override { return mComm.SendNetMessage(message, true); }

private:
    KorvaneComm& mComm;
};

}  // namespace FILE_LOCAL
}  // namespace

template <class M>
void KorvaneCommDispatch::RouteSocial(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags) {
    M message;
    message.ReadFrom(stream);
    if ((flags & kNoLog) == 0 && NetSessionSwitches::IsTrafficLogOn()) {
        message.LogTraffic(false);
    }
    if (!message.IsValid() && (flags & kAlways) == 0) {
        return;
    }
    FILE_LOCAL::SessionSender sender(comm);
    SocialReceivers receivers = comm.mReceivers.social;
    receivers.sender = &sender;
    receivers.chat = comm.mReceivers.hud;
    SocialMessageRouter(receivers).Handle(message);
}

namespace {
namespace FILE_LOCAL {

constexpr uint8_t kAlways = KorvaneCommDispatch::kAlways;
constexpr uint8_t kNoLog = KorvaneCommDispatch::kNoLog;

// The receive column of a table row as (kind, flags, handler).
#define KN_RECEIVE_NotReceived Skip, 0, none
#define KN_RECEIVE_Decode(flags) Decode, flags, none
#define KN_RECEIVE_Social(flags) Social, flags, none
#define KN_RECEIVE_Session(handler, flags) Session, flags, handler
#define KN_RECEIVE_Game(flags) Game, flags, none
#define KN_APPLY(macro, args) macro args
#define KN_DISPATCH_ROW(opcode, cls, directions, delivery, receive) \
    KN_APPLY(KN_DISPATCH_KIND, (opcode, cls, KN_RECEIVE_##receive))
#define KN_DISPATCH_KIND(opcode, cls, kind, flags, handler) \
    KN_DISPATCH_##kind(opcode, cls, flags, handler)
#define KN_DISPATCH_Skip(opcode, cls, flags, handler)
// Decoded and dropped until the receiver of its family is connected.
#define KN_DISPATCH_Decode(opcode, cls, flags, handler) \
    KorvaneCommDispatch::Entry{opcode, flags, &KorvaneCommDispatch::Route<cls>},
#define KN_DISPATCH_Social(opcode, cls, flags, handler) \
    KorvaneCommDispatch::Entry{opcode, flags, &KorvaneCommDispatch::RouteSocial<cls>},
#define KN_DISPATCH_Game(opcode, cls, flags, handler) \
    KorvaneCommDispatch::Entry{opcode, flags, &KorvaneCommDispatch::RouteGame<cls>},
#define KN_DISPATCH_Session(opcode, cls, flags, handler) \
    KorvaneCommDispatch::Entry{opcode, flags,            \
                               &KorvaneCommDispatch::Route<cls, &KorvaneCommDispatch::handler>},

// One entry per received row of the message table, and the end-of-session
// command, which has no class.
const KorvaneCommDispatch::Entry kWorldDispatch[] = {
    KORVANE_NET_MESSAGES(KN_DISPATCH_ROW){21, kNoLog, &KorvaneCommDispatch::ServerDisconnect},
};

#undef KN_RECEIVE_NotReceived
#undef KN_RECEIVE_Decode
#undef KN_RECEIVE_Social
#undef KN_RECEIVE_Session
#undef KN_RECEIVE_Game
#undef KN_APPLY
#undef KN_DISPATCH_ROW
#undef KN_DISPATCH_KIND
#undef KN_DISPATCH_Skip
#undef KN_DISPATCH_Decode
#undef KN_DISPATCH_Social
#undef KN_DISPATCH_Session
#undef KN_DISPATCH_Game

void LogStatus(const char* text) {
    LogDevice* device = LogDeviceManager::Get()->FindLogDevice("NetToServerLog");
    if (device != nullptr) {
        device->Log(LogLevel::Debug, "Status Message", "KorvaneComm", "%s", text);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

const KorvaneCommDispatch::Entry* KorvaneCommDispatch::Find(int opcode) {
    static const std::array<const Entry*, 256> byOpcode = [] {
        std::array<const Entry*, 256> table{};
        for (const Entry& entry : FILE_LOCAL::kWorldDispatch) {
            table[entry.opcode] = &entry;
        }
        return table;
    }();
    return opcode >= 0 && opcode < 256 ? byOpcode[static_cast<size_t>(opcode)] : nullptr;
}

void KorvaneCommDispatch::ServerDisconnect(KorvaneComm& comm, KorvaneBitStream& stream,
                                           uint8_t flags) {
    (void)flags;
    stream.ReadUnsigned(8);
    comm.HandleCommand(KorvaneComm::kCommandDisconnect, ArgList("kncomm_disconnect"));
}

void KorvaneCommDispatch::OnConnectToWorld(KorvaneComm& comm, ConnectToWorldMessage& message) {
    comm.RunUICommand("ui_setprop Dialogs.ConnectingToWorldServer.Progress.Progress 0.5\n");
    ServerConnection* connection = comm.mConnection.get();
    if (connection == nullptr) {
        return;
    }
    connection->MarkForRelease();
    std::memset(comm.mWorldServerName, 0, sizeof comm.mWorldServerName);
    const char* worldName = message.GetWorldName();
    const size_t nameLength = strnlen(worldName, KorvaneComm::kWorldNameCapacity - 1);
    std::memcpy(comm.mWorldServerName, worldName, nameLength);
    if (connection->Connect(message.GetAddress(), message.GetPort(), true) != 0) {
        // Nothing will ever answer a connect that never started.
        comm.OnConnectFailed();
    }
}

void KorvaneCommDispatch::OnCharacterNoRecord(KorvaneComm& comm, CharacterNoRecordMessage&) {
    if (comm.mReceivers.ui != nullptr) {
        comm.mReceivers.ui->OnCharacterNoRecord();
    }
}

void KorvaneCommDispatch::OnDestroyDisplay(KorvaneComm& comm, DestroyDisplayMessage& message) {
    if (comm.mReceivers.hud != nullptr) {
        comm.mReceivers.hud->ShowDestroyDisplay(message);
    }
}

void KorvaneCommDispatch::OnCharacterInfo(KorvaneComm& comm, CharacterInfoMessage& message) {
    if (comm.mReceivers.ui != nullptr) {
        comm.mReceivers.ui->OnCharacterInfo();
        // Value 1 the character, 4 its avatar's object (0 ends the list), 2
        // the zone, 3 the seconds since it was online.
        comm.mReceivers.ui->OnCharacterListEntry(message.GetValue1(), message.GetValue4(),
                                                 message.GetValue2(), message.GetValue3());
    }
}

void KorvaneGameInterface::OnReceive(const ActionResultMessage& message) {
    OnActionResultMsg(message.IsSuccess());
}

void KorvaneCommDispatch::OnObjectCreate(KorvaneComm& comm, ObjectCreateMessage& message) {
    // The game applies creates when it is there; without it the registry
    // still mirrors the world.
    if (comm.mReceivers.game != nullptr && comm.mReceivers.game->OnReceive(message)) {
    } else if (comm.mReceivers.objects != nullptr) {
        GameObjectNetMessageInterpreter interpreter(comm.mReceivers.objects);
        interpreter.OnReceive(message);
    }
    // The header declares where the object's state ends; reading goes on there.
    if (!message.IsFullyRead()) {
        message.SkipToEnd();
    }
}

void KorvaneCommDispatch::OnMapObjectStateBlock(KorvaneComm& comm,
                                                MapObjectStateBlockMessage& message) {
    using Result = KorvaneGameInterface::StateBlockResult;
    KorvaneBitStream& stream = message.GetStream();
    // The game decides whether the object is a map object that owns a block.
    Result result = comm.mReceivers.game != nullptr
                        ? comm.mReceivers.game->OnReceive(message, stream)
                        : Result::kNotHandled;
    GameObjectManager* objects = comm.mReceivers.objects;
    if (result == Result::kNotHandled && objects != nullptr) {
        if (GameObject* object = objects->GetObject(message.mObjectGuid)) {
            // The object knows its block (empty without the aux-state flag).
            object->ReadAuxState(stream);
            result = Result::kRead;
        } else {
            klog::Error("KorvaneComm", "OnReceive",
                        "Map object state block for unknown object %u; rest of packet skipped",
                        static_cast<unsigned>(message.mObjectGuid));
        }
    }
    if (result != Result::kRead) {
        // Only the object knows where its block ends: the rest of the packet
        // is its.
        stream.SetReadPosition(stream.GetWritePosition());
    }
}

void KorvaneCommDispatch::OnLoadMap(KorvaneComm& comm, LoadMapMessage& message) {
    if (comm.mReceivers.game != nullptr) {
        comm.mReceivers.game->RequestLoadMap(message);
    }
    comm.mFlags &= ~KorvaneComm::kChangingZoneServers;
    FILE_LOCAL::LogStatus("Completed Zone Transfer.  Upstream resumed.");
    if (comm.mReceivers.hud != nullptr) {
        comm.mReceivers.hud->DisplayEmptyChat(66);
    }
}

void KorvaneCommDispatch::OnBeginZoning(KorvaneComm& comm, BeginZoningMessage&) {
    {
        BeginZoningMessage answer;
        comm.SendNetMessage(answer, true);
    }
    if (comm.mReceivers.game != nullptr) {
        comm.mReceivers.game->OnBeginZoning();
    }
    comm.mFlags |= KorvaneComm::kChangingZoneServers;
    FILE_LOCAL::LogStatus("Beginning Zone Transfer.  Upstream suspended.");
}

void KorvaneCommDispatch::OnDisconnect(KorvaneComm& comm, DisconnectMessage& message) {
    comm.OnDisconnectMessage(message);
}

void KorvaneCommDispatch::OnHack(KorvaneComm& comm, HackMessage& message) {
    comm.OnHack(message);
}

void KorvaneCommDispatch::OnTrade(KorvaneComm& comm, TradeMessage& message) {
    comm.OnTrade(message);
}

void KorvaneComm::OnReceive(const uint8_t* data, uint32_t length) {
    {
        BusyScope busy(mBusyDepth);
        KorvaneBitStream stream(data, length);
        mBytesDown += static_cast<int32_t>(length);
        mStallDeadline = GameClock::Get()->now + kStallMs;
        mStallCount = 0;
        DispatchPacket(stream);
    }
    ReleaseRetiredConnections();
}

void KorvaneComm::DispatchPacket(KorvaneBitStream& stream) {
    while (stream.UnreadBytes() >= 1) {
        // A handler may have switched delivery off or replaced the connection.
        if (mConnection && !mConnection->IsDelivering()) {
            mConnection->HoldFront(stream.ReadPointer(),
                                   static_cast<uint32_t>(stream.UnreadBytes()));
            return;
        }
        const int opcode = static_cast<int>(*stream.ReadPointer());
        const KorvaneCommDispatch::Entry* entry = KorvaneCommDispatch::Find(opcode);
        if (entry == nullptr) {
            return;
        }
        try {
            entry->run(*this, stream, entry->flags);
        } catch (const BitStream::EBufferUnderflow&) {
            klog::Error("KorvaneComm", "OnReceive",
                        "Received malformed packet, buffer underflowed");
            return;
        }
        stream.AlignRead();
    }
}
