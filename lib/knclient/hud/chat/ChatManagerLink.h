#pragma once
#include <cstdint>
#include <string>

class ChatMsg;
class ChatOverlay;
class GameObject;
class NetMessage;

// A chat message's text as 16-bit units, the message left as it is.
std::u16string ChatWideText(const ChatMsg& message);

// What the HUD and its windows ask of the chat manager: system lines, the
// incoming-message display, the emote names and the player's squad and
// platoon.  The chat manager answers it; tests put a recording form in its
// place (HUD::SetChatManager).
class ChatManagerLink {
public:
    virtual ~ChatManagerLink() = default;

    // One system line (chat type 227) in the chat windows.
    virtual void DisplaySystemText(const std::u16string& text) = 0;
    // A message shown as if the server had sent it; `extra` is an optional
    // further text (null for none).
    virtual void DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) = 0;
    // The emote index of an emote name, -1 when the name names no emote.
    virtual int32_t FindEmote(const std::u16string& name) = 0;

    // Where a player name stands to the local player: a member of his squad,
    // of another squad of his platoon, or neither.  The member's avatar
    // object comes back in `avatar` (null when it is not present).
    enum class Membership { kNone, kSquad, kPlatoon };
    virtual Membership FindSquadMember(const std::u16string& name, GameObject*& avatar) = 0;

    // --- what the chat windows ask -------------------------------------------
    // A typed line, its tell target and channel, to be parsed and sent.
    virtual void SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                               int32_t channel, int32_t flags) = 0;
    // The HUD's input state follows: opened by a window, closed by one.
    virtual void RequestChatInput() = 0;
    virtual void RequestCloseChatInput() = 0;
    // 1 for the first secondary window, 0 for one the manager does not hold.
    virtual int32_t GetWindowIndex(const ChatOverlay* window) = 0;
    virtual void NewChatWindow() = 0;
    virtual void CloseChatWindow(ChatOverlay* window) = 0;
    // The kind of a text link (1: a player link, its name in `name`).
    virtual int32_t ParseTextLink(const std::u16string& link, std::u16string& name) = 0;
    virtual void SetLogging(bool on) = 0;
    virtual bool IsOptionSet(int32_t option) = 0;
    virtual void SetMapChannel(int32_t channel) = 0;
    // The number of secondary windows the layout keeps.
    virtual int32_t GetWindowCount() = 0;
    virtual void SetWindowCount(int32_t count) = 0;
    // A message to the world server through the session's reliable path.
    virtual void SendMessage(NetMessage& message) = 0;
};
