#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/ui/HUDWindow.h"

class GameObject;
class HUD;

// The voice macro menu: the squad's spoken phrases by key.
// The HUD makes it on its page and shows, hides and detaches it; the menu's
// own keys join it with the squads' work.  Here: the line a received voice
// macro prints, the phrase it plays in the speaker's voice and the emote
// that goes with it.
class VoiceMacro : public HUDWindow {
public:
    VoiceMacro() = default;

    // The letter codes: channel, category, item, target.  Longer codes are
    // cut to this many letters.
    static constexpr size_t kMaxCodeLength = 4;
    // The composed chat text holds at most this many units.
    static constexpr size_t kMaxTextLength = 255;
    // Chat types of the line by the speaker's standing.
    static constexpr uint32_t kChatTypeOpen = 26;
    static constexpr uint32_t kChatTypePlatoon = 28;
    static constexpr uint32_t kChatTypeSquad = 30;
    // Play flags of the phrase: another player's nearby phrase, else.
    static constexpr uint32_t kPlayFlagsNearby = 96;
    static constexpr uint32_t kPlayFlagsLocal = 44;
    // How long a speaker counts as talking (milliseconds).
    static constexpr uint32_t kTalkMilliseconds = 1000;

    // The speaker's line, phrase and emote; false when the name is empty,
    // the code is missing or the menu has no HUD.
    bool ShowMessage(const std::u16string& name, const char* code);

    // The names and suffixes a code selects, by position (1..3); the level
    // of each position is part of its catalogue keys.
    struct Selection {
        size_t length = 0;
        std::array<std::string, 4> names;
        std::array<std::string, 4> suffixes;
        std::array<int32_t, 4> levels{0, 2, 3, 4};
    };
    static Selection ReadCode(const std::string& code);

private:
    std::u16string ComposeText(const Selection& selection, const GameObject* speaker) const;
    void PlayPhrase(const Selection& selection, const std::string& code, uint32_t chatType,
                    GameObject& speaker);
    void PlayEmote(const Selection& selection, GameObject& speaker, HUD& hud);
};
