#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ChatManagerLink;
class UITextbox;
class UIWidget;

// The text box of a chat window: focusing it, the keys it handles and the
// lines sent from it, which Up and Down walk through.  The chat windows and
// the map window each hold one.
class ChatInputBox {
public:
    // UI key codes the box handles.
    static constexpr uint16_t kKeyReturn = 13;
    static constexpr uint16_t kKeyEscape = 27;
    static constexpr uint16_t kKeyTab = 4105;
    static constexpr uint16_t kKeyUp = 4134;
    static constexpr uint16_t kKeyDown = 4136;
    // The link kind of a player name (the chat manager's link parser).
    static constexpr int32_t kPlayerLink = 1;

    // Shows and focuses the box; an empty box starts with "/" (caret past
    // it) when slash is set.  A half-typed line stays.
    static void Focus(UITextbox* box, bool slash);
    // Takes the focus and the input from the box and hides it.
    static void Unfocus(UITextbox* box);
    // Fills the box with the tell command, the name and a space, caret at
    // the end.  The game-master tell needs both the manager's option and
    // the player's rights.
    static void FillTellReply(UITextbox* box, ChatManagerLink& manager, bool gameMaster,
                              const std::u16string& name);

    // Return from the box sends its line (an empty one is neither kept nor
    // sent) and closes the input; Escape closes it; Up and Down walk the
    // history.  True when the key was handled (the window consumes it).
    bool HandleKey(UIWidget* widget, uint16_t key, UITextbox* box, ChatManagerLink& manager,
                   const std::u16string& tellTarget, int32_t channel);
    const std::vector<std::u16string>& GetHistory() const { return mHistory; }

private:
    void ShowEntry(UITextbox* box) const;

    std::vector<std::u16string> mHistory;
    // Equal to the history's size while the box shows a new line.
    uint32_t mPosition = 0;
};
