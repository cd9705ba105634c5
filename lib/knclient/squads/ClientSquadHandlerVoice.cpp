// The squad handler's voice chat: hosting, joining and leaving the squad's
// channel, the server's word on its host, and the voice manager's events.
#include <cstdlib>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "core/text/Utf8.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knclient/squads/VoiceManager.h"
#include "platform/voice/VoiceHostLauncher.h"

namespace {
namespace FILE_LOCAL {

// The slot that no member holds: the local player is no member.
constexpr uint32_t kNoLocalSlot = 0xFFFFFFFEu;

// Port 0 is refused, and the upper bound means an accepted port survives the cast to uint16_t in
// SendVoiceHostRequest unchanged.
bool IsPort(int32_t port) {
    return port >= 1 && port <= 65535;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientSquadHandler::IsVoiceHostAddress(const std::string& address) {
    // Four decimal parts of at most three digits, each up to 255: a name to
    // look up, a port or anything else is refused.
    int parts = 0;
    size_t at = 0;
    while (parts < 4) {
        size_t digits = 0;
        int value = 0;
        // The loop may take a fourth digit so that the check below can see a part that is too
        // long. This also caps value at 9999, so a long run of digits cannot overflow it.
        while (at < address.size() && address[at] >= '0' && address[at] <= '9' && digits < 4) {
            value = value * 10 + (address[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0 || digits > 3 || value > 255) {
            return false;
        }
        ++parts;
        if (parts < 4) {
            if (at >= address.size() || address[at] != '.') {
                return false;
            }
            ++at;
        }
    }
    return at == address.size();
}

// Falls back to the offline manager when none is observed, so callers can use the result without a
// null check.
VoiceManager& ClientSquadHandler::Voice() const {
    VoiceManager* voice = GetObservedManager();
    return voice != nullptr ? *voice : OfflineVoiceManager::Instance();
}

// Null when the local player has no record in the searched squad, so callers must check.
ClientSquadMember* ClientSquadHandler::LocalMember() const {
    return static_cast<ClientSquadMember*>(FindSquadMember(GetLocalDatabaseId()));
}

// The voice events identify people by UTF-8 name and not by id, so the name is widened and looked
// up among the members. A null or unknown name gives null.
ClientSquadMember* ClientSquadHandler::MemberNamed(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return static_cast<ClientSquadMember*>(FindSquadMemberByName(Utf8ToWide(name)));
}

bool ClientSquadHandler::HasVoiceHost() const {
    const Squad* squad = GetOwnSquad();
    return squad != nullptr && squad->GetVoiceHost() != nullptr;
}

bool ClientSquadHandler::IsLocalVoiceHost() const {
    const Squad* squad = GetOwnSquad();
    const SquadMember* local = LocalMember();
    // The null check on local matters: without it, a squad with no host and a player with no
    // record would compare null with null and count as hosting.
    return squad != nullptr && local != nullptr && squad->GetVoiceHost() == local;
}

bool ClientSquadHandler::IsLocalVoiceConnected() const {
    const ClientSquadMember* local = LocalMember();
    return local != nullptr &&
           (local->GetClientFlags() & ClientSquadMember::kFlagVoiceConnected) != 0;
}

// Packs the request into general-purpose fields: mGuid carries the port and mValue the codec's low
// byte, so a codec of 258 would go out as 2. The address is copied as bare bytes without a
// terminator. A failed send is not reported.
void ClientSquadHandler::SendVoiceHostRequest(bool remote, int32_t port, int32_t codec,
                                              const std::string& address) {
    VoiceHostRequest request;
    request.mFlag = remote ? 1 : 0;
    request.mGuid = static_cast<uint16_t>(port);
    request.mValue = static_cast<uint32_t>(codec) & 0xFF;
    request.mData.assign(address.begin(), address.end());
    (void)mHost.SendMessage(request);
}

// --- hosting ---------------------------------------------------------------------------------

void ClientSquadHandler::StartVoiceHost(int32_t port, int32_t codec) {
    // Starts the host process, but does not tell the server yet. PollVoiceHostWindow sends the
    // request once the process is ready to take connections.
    if (GetOwnSquad() == nullptr) {
        return Print("@VoiceErrorHostNoSquad");
    }
    if (HasVoiceHost()) {
        return Print("@VoiceErrorHostHostExists");
    }
    mHost.PrintLocalized("@VoiceHosting", {std::to_string(port)});
    if (!Voice().StartHostProcess(port)) {
        return Print("@VoiceErrorHostUnknown");
    }
    // Set only after the process has started; this bit is what makes PollVoiceHostWindow do any
    // work. The timer starts full, so the first probe comes one interval later.
    mFlags |= kFlagWaitingForHost;
    mVoiceHostPort = port;
    mVoiceHostCodec = codec;
    mVoiceHostPollTimer = kHostPollSeconds;
    mVoiceHostPollCount = 0;
}

// Counts down between probes using the elapsed time dt. With 0.3 left, a dt of 0.1 leaves 0.2 and
// returns, while a dt of 0.5 probes at once. Time beyond the interval is not carried over, and one
// call makes one probe at most.
void ClientSquadHandler::PollVoiceHostWindow(float dt) {
    if ((mFlags & kFlagWaitingForHost) == 0) {
        return;
    }
    if (mVoiceHostPollTimer > dt) {
        mVoiceHostPollTimer -= dt;
        return;
    }
    ++mVoiceHostPollCount;
    mVoiceHostPollTimer = kHostPollSeconds;
    // A stored port of 0 stands for the default, and the probe and the server must both be given
    // the port that is really used.
    const int32_t port = mVoiceHostPort == 0 ? VoiceManager::kDefaultPort : mVoiceHostPort;
    // Readiness is tested before the try limit, so a host that comes up on the very last try is
    // still announced. A missing probe counts as a failed try.
    if (mVoiceHostProbe != nullptr && mVoiceHostProbe->IsHostReady(static_cast<uint16_t>(port))) {
        mFlags &= ~kFlagWaitingForHost;
        mFlags |= kFlagHostRequested;
        // The remote flag is off and the address empty, in contrast to RequestRemoteVoiceHost,
        // which must name the machine.
        SendVoiceHostRequest(false, port, mVoiceHostCodec, std::string());
        return;
    }
    if (mVoiceHostPollCount >= kHostPollTries) {
        mFlags &= ~kFlagWaitingForHost;
        Print("@VoiceErrorHostUnknown");
    }
}

// Announces a host that runs elsewhere. No process is started and nothing is polled, so the
// request goes out at once. Port 0 is not replaced by the default here but refused.
void ClientSquadHandler::RequestRemoteVoiceHost(const std::string& address, int32_t port,
                                                int32_t codec) {
    if (GetOwnSquad() == nullptr) {
        return Print("@VoiceErrorHostNoSquad");
    }
    if (HasVoiceHost()) {
        return Print("@VoiceErrorHostHostExists");
    }
    // Only an address the other members can reach as it stands goes out:
    // the server hands it to every member's voice client.
    if (!IsVoiceHostAddress(address) || !FILE_LOCAL::IsPort(port)) {
        return Print("@VoiceErrorHostUnknown");
    }
    mFlags |= kFlagHostRequested;
    SendVoiceHostRequest(true, port, codec, address);
}

// Only the member who is the squad's voice host may end it. The process is stopped first and the
// server told whatever the result. The squad's host entry is not touched here; HandleVoiceHostInfo
// changes it when the server's message arrives.
void ClientSquadHandler::KillVoiceHost() {
    if (GetOwnSquad() == nullptr) {
        return Print("@VoiceErrorHostKillNoSquad");
    }
    if (!IsLocalVoiceHost()) {
        return Print("@VoiceErrorHostKillNotHost");
    }
    (void)Voice().StopHostProcess();
    VoiceHostKill kill;
    (void)mHost.SendMessage(kill);
}

// Withdraws a host without any message to the server, unlike KillVoiceHost, and without checking
// the squad.
void ClientSquadHandler::AbortVoiceHost() {
    mFlags &= ~kFlagHostRequested;
    (void)Voice().StopHostProcess();
}

// --- joining and leaving -----------------------------------------------------------------------

void ClientSquadHandler::ConnectVoice() {
    // Joins the channel of the squad's current host. The address, port, user name and codec are
    // all taken from the squad and the local record, and must be set before Connect is called.
    Squad* squad = GetOwnSquad();
    if (squad == nullptr) {
        return Print("@VoiceErrorConnectNoSquad");
    }
    if (squad->GetVoiceHost() == nullptr) {
        return Print("@VoiceErrorConnectNoHost");
    }
    const ClientSquadMember* local = LocalMember();
    if (local == nullptr) {
        return;
    }
    VoiceManager& voice = Voice();
    voice.SetRemoteHost(squad->GetVoiceHostAddress());
    voice.SetRemotePort(squad->GetVoicePort());
    // The user name must be the member's own name: other clients match channel users to squad
    // members by name, as OnVoiceConnected does here.
    std::string name;
    (void)ToNarrowString(local->GetName(), name);
    voice.SetUserName(name);
    (void)voice.SetCodec(squad->GetVoiceCodec(), false);
    switch (voice.Connect()) {
        case VoiceManager::kOk:
            // kOk means only that the attempt has begun. The bit stays set until OnVoiceConnected,
            // or one of the codes OnVoiceError lists by number, clears it.
            mFlags |= kFlagConnecting;
            return Print("@VoiceConnecting");
        case VoiceManager::kNotInitialized:
            return Print("@VoiceErrorInitializeFailed");
        case VoiceManager::kNotConnected:
            return Print("@VoiceConnected");
        case VoiceManager::kConnectFailed:
            return Print("@VoiceErrorConnectFailed");
        default:
            return Print("@VoiceErrorConnectUnknownFailure");
    }
}

// Joins again without the "no squad" message that ConnectVoice would print, and first drops the
// pending host request.
void ClientSquadHandler::ConnectVoiceAgain() {
    if (GetOwnSquad() == nullptr) {
        return;
    }
    mFlags &= ~kFlagHostRequested;
    ConnectVoice();
}

// Leaves the channel. Nothing happens, and nothing is printed, if the local player is not marked
// as connected.
void ClientSquadHandler::DisconnectVoice() {
    ClientSquadMember* local = LocalMember();
    if (GetOwnSquad() == nullptr || local == nullptr ||
        (local->GetClientFlags() & ClientSquadMember::kFlagVoiceConnected) == 0) {
        return;
    }
    VoiceManager& voice = Voice();
    // The record says connected but the manager does not, so no disconnect event can be expected;
    // the bit is corrected here by hand.
    if (!voice.IsConnected()) {
        local->SetClientFlag(ClientSquadMember::kFlagVoiceConnected, false);
        return;
    }
    switch (voice.Disconnect()) {
        case VoiceManager::kOk:
            // The connected bit is left set on purpose of order: OnVoiceDisconnected clears it and
            // does the remaining cleanup when the event arrives.
            return;
        case VoiceManager::kNotInitialized:
            return Print("@VoiceErrorInitializeFailed");
        case VoiceManager::kNotConnected:
            return Print("@VoiceNotConnected");
        default:
            return Print("@VoiceErrorDisconnectFailed");
    }
}

// --- the server's word on the host ---------------------------------------------------------

SquadVoiceRecord* ClientSquadHandler::FindPlayerSquad() {
    // Rebuilds the mirror from the own squad and returns a pointer into the handler. The next call
    // overwrites it, so changes made through the pointer must be copied back first, as
    // HandleVoiceHostInfo does. Without a squad it returns null and leaves the old mirror as it
    // was.
    const Squad* squad = GetOwnSquad();
    if (squad == nullptr) {
        return nullptr;
    }
    mVoiceMirror = SquadVoiceRecord();
    mVoiceMirror.hostId =
        squad->GetVoiceHost() != nullptr ? squad->GetVoiceHostSlot() : SquadVoiceRecord::kNoHost;
    mVoiceMirror.address = squad->GetVoiceHostAddress();
    mVoiceMirror.port = static_cast<uint16_t>(squad->GetVoicePort());
    mVoiceMirror.codec = static_cast<uint32_t>(squad->GetVoiceCodec());
    for (int32_t slot = 0; slot < Squad::kMemberSlots; ++slot) {
        if (const SquadMember* member = squad->GetMember(slot)) {
            SquadVoiceRecord::Member entry;
            // Members are known to the voice code by slot, so empty slots leave gaps in the ids:
            // members in slots 0 and 2 get ids 0 and 2, not 0 and 1.
            entry.id = static_cast<uint32_t>(slot);
            (void)ToNarrowString(member->GetName(), entry.name);
            mVoiceMirror.members.push_back(entry);
        }
    }
    return &mVoiceMirror;
}

// The result is the local player's slot and not a character id, so that it compares with the
// member ids in the mirror.
uint32_t ClientSquadHandler::GetPlayerCharacterId() {
    const Squad* squad = GetOwnSquad();
    const SquadMember* local = LocalMember();
    if (squad != nullptr && local != nullptr) {
        for (int32_t slot = 0; slot < Squad::kMemberSlots; ++slot) {
            if (squad->GetMember(slot) == local) {
                return static_cast<uint32_t>(slot);
            }
        }
    }
    return FILE_LOCAL::kNoLocalSlot;
}

void ClientSquadHandler::CloseVoiceWindow() {
    mHost.HideVoiceInvitation();
}

void ClientSquadHandler::ShowVoiceInvitation(const std::string& hostName) {
    // Address and port come from the mirror, because the squad receives the new values only after
    // UpdateVoiceHost has returned.
    mHost.ShowVoiceInvitation(Utf8ToWide(hostName), mVoiceMirror.address, mVoiceMirror.port);
}

// Takes over the server's host announcement in three steps: check it, let UpdateVoiceHost work on
// the mirror, then copy the mirror into the squad. A message without a host skips the address
// check, since it only clears the current one.
void ClientSquadHandler::HandleVoiceHostInfo(const VoiceHostInfo& message) {
    Squad* squad = GetOwnSquad();
    if (squad == nullptr) {
        return;
    }
    // A host another member announced reaches every member's voice client:
    // only a dotted-quad address with a real port is taken.
    if (message.HasHost() &&
        (!IsVoiceHostAddress(message.GetAddress()) || message.GetPort() == 0)) {
        klog::Warning("ClientSquadHandler", "HandleVoiceHostInfo",
                      "Dropped a voice host with an unusable address or port");
        return;
    }
    // Cleared first so that the bits read at the end come from this message alone.
    ClearVoiceFlags();
    UpdateVoiceHost(message);
    // The mirror holds what the server said: back into the squad.
    if (mVoiceMirror.hostId == SquadVoiceRecord::kNoHost) {
        (void)squad->ClearVoiceHost();
    } else {
        (void)squad->SetVoiceHost(mVoiceMirror.hostId);
    }
    squad->SetVoiceHostAddress(mVoiceMirror.address);
    squad->SetVoicePort(mVoiceMirror.port);
    squad->SetVoiceCodec(static_cast<int32_t>(mVoiceMirror.codec));
    // The entry id is the squad slot, so it leads straight back to the record. Only an indicator
    // that is off is copied; this loop never marks a member as talking.
    for (const SquadVoiceRecord::Member& entry : mVoiceMirror.members) {
        auto* member =
            static_cast<ClientSquadMember*>(squad->GetMember(static_cast<int32_t>(entry.id)));
        if (member != nullptr && entry.indicator == SquadVoiceRecord::kIndicatorOff) {
            member->SetClientFlag(ClientSquadMember::kFlagTalking, false);
        }
    }
    // The observer's flags 0x2 and 0x4 are the handler's talk and voice
    // changed bits.
    mFlags |= GetVoiceFlags() & (kFlagTalkChanged | kFlagVoiceChanged);
    // The bits now live in mFlags, so the observer's copy is emptied and cannot be counted twice.
    ClearVoiceFlags();
}

// --- the voice manager's events --------------------------------------------------------------

void ClientSquadHandler::OnVoiceError(int32_t code, const char* text) {
    // The listed codes get a message of their own and end the connection attempt. Other codes are
    // printed with their name and the supplied text, where a null text becomes an empty string
    // because std::string cannot be built from null.
    const char* key = nullptr;
    switch (code) {
        case 10000:
            key = "@VoiceErrorConnectWinSock";
            break;
        case 10061:
            key = "@VoiceErrorConnectRefused";
            break;
        case 10065:
            key = "@VoiceErrorConnectNoRoute";
            break;
        default:
            // The control's text is only ever an argument.
            mHost.PrintLocalized("@VoiceError", {VoiceManager::GetVoiceErrorName(code),
                                                 text != nullptr ? text : ""});
            return;
    }
    mFlags &= ~kFlagConnecting;
    Print(key);
}

// Marks who is in the channel, starting with the local player, then reports the joining to the
// server.
void ClientSquadHandler::OnVoiceConnected() {
    Print("@VoiceConnectSuccess");
    mFlags &= ~kFlagConnecting;
    mHost.HideVoiceInvitation();
    ClientSquadMember* local = LocalMember();
    if (local != nullptr) {
        local->SetClientFlag(ClientSquadMember::kFlagVoiceConnected, true);
    }
    std::vector<std::string> names;
    (void)Voice().GetConnectedUsers(names);
    if (const Squad* squad = GetOwnSquad()) {
        std::vector<SquadMember*> members;
        squad->GetMembers(members);
        for (SquadMember* member : members) {
            // The local player was marked above and must not depend on being in the user list.
            if (member == local) {
                continue;
            }
            std::string name;
            (void)ToNarrowString(member->GetName(), name);
            bool inChannel = false;
            for (const std::string& connected : names) {
                inChannel = inChannel || connected == name;
            }
            // The bit is written for both results, so a mark left from an earlier session is
            // removed. With users "A" and "B" in the channel, member "C" is set to not connected.
            // The comparison is exact, including case.
            static_cast<ClientSquadMember*>(member)->SetClientFlag(
                ClientSquadMember::kFlagVoiceConnected, inChannel);
        }
    }
    mFlags |= kFlagVoiceChanged;
    // The server learns that the player joined the squad's channel.
    GenericActionMessage joined(kVoiceJoinedAction);
    (void)mHost.SendMessage(joined);
}

// Only the local connected bit is cleared. That is enough to blank the status column for the other
// members, since GetVoiceColumns asks for the local connection first. Talking marks are cleared
// for everyone, because no talk events arrive any more.
void ClientSquadHandler::OnVoiceDisconnected() {
    Print("@VoiceDisconnected");
    if (ClientSquadMember* local = LocalMember()) {
        local->SetClientFlag(ClientSquadMember::kFlagVoiceConnected, false);
    }
    mFlags |= kFlagVoiceChanged;
    if (const Squad* squad = GetOwnSquad()) {
        std::vector<SquadMember*> members;
        squad->GetMembers(members);
        for (SquadMember* member : members) {
            auto* record = static_cast<ClientSquadMember*>(member);
            if ((record->GetClientFlags() & ClientSquadMember::kFlagTalking) != 0) {
                record->SetClientFlag(ClientSquadMember::kFlagTalking, false);
                // Raised only if a mark was really removed, so a quiet channel causes no talk
                // update.
                mFlags |= kFlagTalkChanged;
            }
        }
    }
}

void ClientSquadHandler::OnLocalTalkStart() {
    if (ClientSquadMember* local = LocalMember()) {
        local->SetClientFlag(ClientSquadMember::kFlagTalking, true);
    }
    mFlags |= kFlagTalkChanged;
}

void ClientSquadHandler::OnLocalTalkStop() {
    if (ClientSquadMember* local = LocalMember()) {
        local->SetClientFlag(ClientSquadMember::kFlagTalking, false);
    }
    mFlags |= kFlagTalkChanged;
}

// The message is printed and the change bit raised even if the name belongs to no squad member;
// only the mark needs a record.
void ClientSquadHandler::OnRemoteConnected(const char* name) {
    mHost.PrintLocalized("@VoiceRemoteConnected", {name != nullptr ? name : ""});
    if (ClientSquadMember* member = MemberNamed(name)) {
        member->SetClientFlag(ClientSquadMember::kFlagVoiceConnected, true);
    }
    mFlags |= kFlagVoiceChanged;
}

void ClientSquadHandler::OnRemoteDisconnected(const char* name) {
    mHost.PrintLocalized("@VoiceRemoteDisconnected", {name != nullptr ? name : ""});
    ClientSquadMember* member = MemberNamed(name);
    if (member != nullptr) {
        member->SetClientFlag(ClientSquadMember::kFlagVoiceConnected, false);
    }
    mFlags |= kFlagVoiceChanged;
    // A member who drops out while speaking would otherwise keep the talking mark.
    if (member != nullptr && (member->GetClientFlags() & ClientSquadMember::kFlagTalking) != 0) {
        member->SetClientFlag(ClientSquadMember::kFlagTalking, false);
        mFlags |= kFlagTalkChanged;
    }
}

// An unknown or null name marks nobody but still raises the change bit, as in the other talk
// events.
void ClientSquadHandler::OnRemoteTalkStart(const char* name) {
    if (ClientSquadMember* member = MemberNamed(name)) {
        member->SetClientFlag(ClientSquadMember::kFlagTalking, true);
    }
    mFlags |= kFlagTalkChanged;
}

void ClientSquadHandler::OnRemoteTalkStop(const char* name) {
    if (ClientSquadMember* member = MemberNamed(name)) {
        member->SetClientFlag(ClientSquadMember::kFlagTalking, false);
    }
    mFlags |= kFlagTalkChanged;
}
