#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/hud/windows/HUDMenu.h"
#include "knclient/ui/ClientContext.h"
#include "ui/UIRef.h"
#include "ui/UITypes.h"

class GameObject;
class HUD;
class UIData;
class UIDataSource;
class UIPopupMenu;

// The voice macro menu: canned spoken phrases picked from up to three
// cascading pop-up menus ("Level2" .. "Level4", each with its "Menu1").  A
// leaf sends its letter code as a voice chat line; a spam guard counts the
// sends.  Also the receiving side: the line a received voice macro prints,
// the phrase it plays in the speaker's voice and the emote that goes with it.
class VoiceMacro : public HUDMenu {
public:
    explicit VoiceMacro(const ClientContext& context);
    ~VoiceMacro() override;

    static constexpr uint32_t kChatTypeVoice = 54;
    static constexpr int32_t kFirstLevel = 2;
    static constexpr int32_t kLastLevel = 4;
    static constexpr uint32_t kDefaultSpamLimit = 3;
    static constexpr int32_t kDefaultSpamSeconds = 10;
    // The level-2 item (row) that needs a squad: the tactical orders.
    static constexpr int32_t kSquadOnlyRow = 7;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    // Opening (behind the spam guard) and closing of the root page.
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    // Leaving the current level's menu closes that level.
    void OnHoverOut(UIWidget* widget) override;
    void OnPopupMenuSelect(UIWidget* menu) override;
    // Escape goes back one level, Tab closes, a typed hot key chooses.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    // Choosing runs through the handlers above.
    void OnMenuItem(int32_t index) override { (void)index; }

    // Shows one level's page at the position (level 2) or beside the level
    // above (3, 4); false when the layout lacks a page or menu it needs.
    bool ShowLevel(int32_t level, UIPoint position);
    // Closes the level and every deeper one; closing level 2 closes all.
    void CloseLevels(int32_t level);
    // Keeps the page inside the root page; false when it cannot fit.
    bool ClampToRoot(UIWidget* page) const;
    // An item with a "menu" opens it one level deeper; a leaf sends its code
    // and counts against the spam guard.  False only for no item.
    bool ChooseItem(UIData* item, UIPoint position);
    // Numbers the markup's items ("MenuIndex") and copies them, localized,
    // into the target, recording the hot keys.
    static void BuildMenuSource(UIDataSource* markup, UIDataSource* target, ShortcutMap& shortcuts);
    // The code a leaf chosen now sends, without its member ids.
    std::string ComposeCode(int32_t level, bool squadListed) const;

    int32_t GetCurrentLevel() const { return mCurrentLevel; }
    bool IsShown() const { return mShown != 0; }
    UIPopupMenu* GetLevelMenu(int32_t level) const;
    UIWidget* GetLevelPage(int32_t level) const;
    uint32_t GetSpamLimit() const { return mSpamLimit; }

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
    const ClientContext& mContext;
    static bool IsLevel(int32_t level) { return level >= kFirstLevel && level <= kLastLevel; }
    // The seconds the spam guard counts in: the game clock's.
    static int32_t NowSeconds();
    UIPoint RowPosition(int32_t level, int32_t row) const;
    void SendCode(int32_t level);
    void ForgetWidgets();

    UIWidget* mRoot = nullptr;
    std::array<UIWidget*, kLastLevel + 1> mLevelPages{};
    std::array<UIPopupMenu*, kLastLevel + 1> mLevelMenus{};
    std::array<UIData*, kLastLevel + 1> mChosenItems{};
    std::array<int32_t, kLastLevel + 1> mChosenRows{};
    std::array<ShortcutMap, kLastLevel + 1> mShortcuts;
    std::array<UIRef<UIDataSource>, kLastLevel + 1> mSources;
    int32_t mShown = 0;
    int32_t mCurrentLevel = kFirstLevel;
    uint32_t mSpamLimit = kDefaultSpamLimit;
    int32_t mSpamSeconds = kDefaultSpamSeconds;
    std::vector<int32_t> mSendTimes;
    size_t mRingPosition = 0;
    UIDataSource* mCurrentSource = nullptr;

    std::u16string ComposeText(const Selection& selection, const GameObject* speaker) const;
    void PlayPhrase(const Selection& selection, const std::string& code, uint32_t chatType,
                    GameObject& speaker);
    void PlayEmote(const Selection& selection, GameObject& speaker, HUD& hud);
};
