/*
 * Turns one chat message from a client into what the world server sends back to that client.
 * AnswerChat settles malformed requests and the quit command first, then builds at most one echo,
 * whose type and name depend on whether the line was spoken to a channel or told to one person. It
 * keeps no state between calls and sends nothing itself; the caller acts on the returned answer.
 */
#include "testpeer/PeerChat.h"

#include <cstdint>

#include "core/BitStream.h"
#include "core/text/TextConversion.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/net/KorvaneBitStream.h"

namespace testpeer {

namespace {

// Chat types (the chat-type table's numbers).
constexpr uint32_t kBroadcast = 3;
constexpr uint32_t kCommand = 4;
constexpr uint32_t kOpen = 26;
constexpr uint32_t kOutfit = 27;
constexpr uint32_t kPlatoon = 28;
constexpr uint32_t kPlatoonLeader = 29;
constexpr uint32_t kSquad = 30;
constexpr uint32_t kSquadLeader = 31;
constexpr uint32_t kTell = 32;
constexpr uint32_t kBlackOps = 33;
constexpr uint32_t kGMBroadcast = 34;
constexpr uint32_t kGMOpen = 39;
constexpr uint32_t kGMTell = 40;
constexpr uint32_t kGMTellEcho = 43;
constexpr uint32_t kTellEcho = 44;
constexpr uint32_t kQuit = 61;

// Tells are left out because AnswerChat gives their echo another type and keeps another name.
bool IsSpoken(uint32_t type) {
    switch (type) {
        case kBroadcast:
        case kCommand:
        case kOpen:
        case kOutfit:
        case kPlatoon:
        case kPlatoonLeader:
        case kSquad:
        case kSquadLeader:
        case kBlackOps:
        case kGMBroadcast:
        case kGMOpen:
            return true;
        default:
            return false;
    }
}

}  // namespace

ChatAnswer AnswerChat(const Bytes& request, const std::string& speaker) {
    ChatAnswer answer;
    if (request.empty() || request[0] != ChatMsg::kOpcode) {
        answer.malformed = true;
        return answer;
    }
    KorvaneBitStream stream(request.data(), static_cast<uint32_t>(request.size()));
    ChatMsg line;
    // A message cut short makes the reader throw; it is reported as malformed here so that the
    // exception does not reach the caller.
    try {
        line.ReadFrom(stream);
    } catch (const BitStream::EBufferUnderflow&) {
        answer.malformed = true;
        return answer;
    }
    const uint32_t type = line.mChatType;
    if (type == kQuit) {
        answer.leave = true;
        return answer;
    }
    ChatMsg echo;
    echo.SetWideText(line.GetWideText());
    if (IsSpoken(type)) {
        echo.mChatType = type;
        echo.mName = ToWideString(speaker.c_str());
    } else if (type == kTell || type == kGMTell) {
        // The sender sees to whom he said it.
        echo.mChatType = type == kTell ? kTellEcho : kGMTellEcho;
        // A type 32 line naming Bob comes back as type 44, still naming Bob.
        echo.mName = line.mName;
    } else {
        return answer;
    }
    answer.packets.push_back(TestPeer::Serialise(echo));
    return answer;
}

}  // namespace testpeer
