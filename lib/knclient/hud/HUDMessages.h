#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/text/WideFormat.h"

class ChatManagerLink;
class ChatMsg;
class GameObject;
class HUD;
class HUDCentreMessage;
struct KillLineParty;

// The centre message, the chat lines the HUD prints and the voice macro
// line: a face of the HUD, which inherits it, so each is still named on the
// HUD.  It keeps the centre message's fade, the chat manager the lines go to
// and the switches of the chat commands.
class HUDMessages {
public:
    HUDMessages(const HUDMessages&) = delete;
    HUDMessages& operator=(const HUDMessages&) = delete;

    // The chat manager the HUD prints to: the process's, unless one was set
    // (tests; null goes back to the process's).
    ChatManagerLink& GetChatManager() const;
    void SetChatManager(ChatManagerLink* manager) { mChatManager = manager; }
    // The centre message: shown at full opacity, then faded over `fade`
    // seconds, at once or after `hold` milliseconds of the game session's
    // timed events; an empty text hides it.  Nothing without "Info".
    void DisplayMessage(const std::u16string& text, float fade, uint32_t hold);
    // Whether a held message waits for its fade.
    bool IsCentreMessageHeld() const;
    void ShowLocalizedMessage(const char* key, bool echo, bool isLong);
    void ShowLocalizedMessageBrief(const char* key);
    // For messages repeated every frame: the same text is shown again, a
    // different one only once the shown one has faded below 0.2.
    void ShowTransientMessage(const char* key, uint32_t hold);
    void ShowTransientText(const std::u16string& text, float fade, uint32_t hold);
    // The key's text as a checked printf format (2,048 and 1,024 units); a
    // text that does not take the arguments is logged once and printed as
    // stored.
    template <class... Args>
    void PrintChatFormat(const char* key, const Args&... args) {
        const WideArg list[] = {WideArg(args)..., WideArg(u"")};
        PrintChatFormatArgs(kChatFormatSize, key, std::span<const WideArg>(list, sizeof...(Args)));
    }
    template <class... Args>
    void PrintChatFormatShort(const char* key, const Args&... args) {
        const WideArg list[] = {WideArg(args)..., WideArg(u"")};
        PrintChatFormatArgs(kChatFormatShortSize, key,
                            std::span<const WideArg>(list, sizeof...(Args)));
    }
    void PrintChatFormatArgs(size_t capacity, const char* key, std::span<const WideArg> args);
    // The key's text filled by FormatText (%1..%6, %s).
    void PrintChatLocalized(const char* key, const char16_t* a1 = nullptr,
                            const char16_t* a2 = nullptr, const char16_t* a3 = nullptr,
                            const char16_t* a4 = nullptr, const char16_t* a5 = nullptr,
                            const char16_t* a6 = nullptr);
    // A HUD notice (chat type 229) through the incoming-message display.
    void PrintChatNotice(const std::u16string& text);
    void DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra = nullptr);
    void ShowDeployingMessage() { PrintChatFormat("@DeployingMessage"); }
    void ShowUndeployingMessage() { PrintChatFormat("@UndeployingMessage"); }
    // The player's maximum-health adjustment, printed when it moved since
    // the last call (or since the last reset, which forgets it).
    void ShowMaxHealthAdjustment();
    void ShowWeaponFireMode(GameObject* weapon);
    void ShowWeaponAmmunitionType(GameObject* weapon);
    // A voice macro line, spoken by the voice macro menu.
    void ShowVoiceMacroMessage(const std::u16string& name, const std::string& code);
    // A received kill report, shown by the chat manager as the kill line.
    void ShowDeathMessage(const KillLineParty& killer, const KillLineParty& weapon,
                          const KillLineParty& victim);
    // The show-damage switch of the chat commands.
    bool AreDamageLinesShown() const { return mDamageLinesShown; }
    void SetDamageLinesShown(bool shown) { mDamageLinesShown = shown; }
    static constexpr size_t kChatFormatSize = 2048;
    static constexpr size_t kChatFormatShortSize = 1024;

    // The centre message goes at once: its text empty and transparent.
    void ClearCentreMessage();

protected:
    explicit HUDMessages(HUD& hud);
    ~HUDMessages();

private:
    friend class HUD;
    HUD& mHud;
    std::unique_ptr<HUDCentreMessage> mCentreMessage;
    ChatManagerLink* mChatManager = nullptr;
    int32_t mLastMaxHealthAdjustment = 0;
    bool mDamageLinesShown = true;
};
