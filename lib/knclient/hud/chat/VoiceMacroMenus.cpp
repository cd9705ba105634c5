// The voice macro menus: three cascading pop-up menus, the code a leaf sends
// and the spam guard over the sends.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/Services.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/SquadMember.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"

namespace {
namespace FILE_LOCAL {

// Indexed by level; the two empty entries stand for levels 0 and 1, which have no page. The
// per-level arrays of the class leave the same slots unused.
constexpr const char* kLevelPages[] = {"", "", "Level2", "Level3", "Level4"};
// Extra room around a level's menu on its page.
constexpr int32_t kRootLevelWidth = 99;
constexpr int32_t kRootLevelHeight = 66;
// A menu that needs 120 by 200 gets a page of 219 by 266 on level 2, but 153 by 239 on levels 3
// and 4.
constexpr int32_t kLevelWidth = 33;
constexpr int32_t kLevelHeight = 39;
// Without the mouse cursor the menu opens this far up-left of the centre.
constexpr int32_t kCentreOffset = 25;

HUD* HudOf(VoiceMacro& menu) {
    return GameHudOf(menu.GetHUD());
}

// Makes the hot key lookup ignore case for ASCII. Other units are returned as they are, since
// tolower is defined only for unsigned char values and EOF.
char16_t LowerKey(char16_t letter) {
    return letter < 0x80 ? static_cast<char16_t>(std::tolower(static_cast<int>(letter))) : letter;
}

// A negative row yields no item, which the callers treat as nothing chosen.
UIData* ItemAt(const UIDataSource* source, int32_t row) {
    return source != nullptr && row >= 0 ? source->GetChildByIndex(row) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Detaching clears mRoot, so a menu that was already detached skips this.
VoiceMacro::~VoiceMacro() {
    if (mRoot != nullptr) {
        VoiceMacro::DetachWidget();
    }
}

int32_t VoiceMacro::NowSeconds() {
    const GameClock* clock = GameClock::Get();
    // The clock counts milliseconds. Without a clock the result is 0, the value the spam guard
    // also uses for an unused slot.
    return clock != nullptr ? static_cast<int32_t>(clock->now / 1000) : 0;
}

// Null for a level outside 2 to 4. Callers rely on this when they ask for the level after the
// last, or while no level is open.
UIPopupMenu* VoiceMacro::GetLevelMenu(int32_t level) const {
    return IsLevel(level) ? mLevelMenus[static_cast<size_t>(level)] : nullptr;
}

UIWidget* VoiceMacro::GetLevelPage(int32_t level) const {
    return IsLevel(level) ? mLevelPages[static_cast<size_t>(level)] : nullptr;
}

void VoiceMacro::BuildMenuSource(UIDataSource* markup, UIDataSource* target,
                                 ShortcutMap& shortcuts) {
    if (markup == nullptr || target == nullptr) {
        return;
    }
    UIObjectList items;
    markup->GetChildren(items);
    int32_t index = 0;
    for (UIBaseObject* item : items) {
        char number[16];
        // Numbered from 0 in row order, before the copy below is made from these items.
        std::snprintf(number, sizeof number, "%d", index++);
        (void)item->SetProperty("MenuIndex", ToWideString(number));
    }
    CopyMenuItems(markup, target, shortcuts);
}

// A null widget skips the window part, but the spam guard is still set up and the result is true.
bool VoiceMacro::AttachWidget(UIWidget* widget) {
    if (widget != nullptr) {
        (void)HUDMenu::AttachWidget(widget);
        mRoot = widget;
        // The test keeps this menu from being registered twice on the root.
        if (!widget->HasCallback(this)) {
            widget->AddCallback(this);
        }
        for (int32_t level = kFirstLevel; level <= kLastLevel; ++level) {
            const auto at = static_cast<size_t>(level);
            auto* page = static_cast<UIWidget*>(
                widget->GetObjectFromPathTyped(FILE_LOCAL::kLevelPages[at], UITypeId::Page));
            mLevelPages[at] = page;
            // A missing page leaves the level empty; ShowLevel then refuses to open it.
            if (page == nullptr) {
                continue;
            }
            page->AddCallback(this);
            auto* menu = static_cast<UIPopupMenu*>(
                page->GetObjectFromPathTyped("Menu1", UITypeId::PopupMenu));
            mLevelMenus[at] = menu;
            if (menu != nullptr) {
                menu->AddCallback(this);
            }
        }
        if (UIPopupMenu* menu = mLevelMenus[kFirstLevel]) {
            // Only level 2 is filled here; ChooseItem fills the deeper levels when their submenu
            // is opened. mSources holds the reference, and mCurrentSource is a plain pointer to
            // the same object.
            mSources[kFirstLevel] = MakeUIRef<UIDataSource>();
            mCurrentSource = mSources[kFirstLevel].Get();
            // The layout's own items are read before SetItems gives the menu the new source.
            if (UIDataSource* markup = menu->GetDataSource()) {
                BuildMenuSource(markup, mCurrentSource, mShortcuts[kFirstLevel]);
                SetItems(menu, mCurrentSource, &mShortcuts[kFirstLevel]);
            }
            const UIPoint least = menu->GetMinimumSize();
            // The menu was looked up on this page, so the page exists.
            mLevelPages[kFirstLevel]->SetSize(UIPoint(least.x + FILE_LOCAL::kRootLevelWidth,
                                                      least.y + FILE_LOCAL::kRootLevelHeight));
        }
        SetFlag(kActivateOnHover, true);
        SetNormalOpacity(kDefaultHoverOpacity);
        SetFrame(mLevelPages[kFirstLevel]);
        (void)LoadLayout();
    }
    SessionFace* game = HUDSession();
    // The server's properties replace the default guard of 3 sends in 10 seconds; without a
    // session the present values stay.
    if (const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr) {
        mSpamLimit = properties->voiceMacroSpamCount;
        mSpamSeconds = static_cast<int32_t>(properties->voiceMacroSpamSeconds);
    }
    mRingPosition = 0;
    // One slot for each allowed send, with 0 for unused. The size must equal mSpamLimit, because
    // OnShow compares the number of recent slots with it. A limit of 0 leaves the ring empty and
    // the menu shut.
    mSendTimes.assign(mSpamLimit, 0);
    return true;
}

// Takes the callbacks off before the pointers are cleared, since afterwards the widgets could not
// be reached. The item sources are left for DetachWidget to release.
void VoiceMacro::ForgetWidgets() {
    for (int32_t level = kFirstLevel; level <= kLastLevel; ++level) {
        const auto at = static_cast<size_t>(level);
        if (mLevelMenus[at] != nullptr) {
            mLevelMenus[at]->RemoveCallback(this);
        }
        if (mLevelPages[at] != nullptr) {
            mLevelPages[at]->RemoveCallback(this);
        }
        mLevelMenus[at] = nullptr;
        mLevelPages[at] = nullptr;
        mChosenItems[at] = nullptr;
        mChosenRows[at] = 0;
        mShortcuts[at].clear();
    }
    if (mRoot != nullptr) {
        mRoot->RemoveCallback(this);
    }
    mRoot = nullptr;
    mCurrentSource = nullptr;
}

void VoiceMacro::DetachWidget() {
    if (mRoot == nullptr) {
        HUDMenu::DetachWidget();
        return;
    }
    (void)SaveLayout();
    HUDMenu::DetachWidget();
    for (int32_t level = kFirstLevel; level <= kLastLevel; ++level) {
        // The menus let go of their sources first; the references in mSources are dropped only
        // after that, so no menu is left showing a released source.
        if (UIPopupMenu* menu = mLevelMenus[static_cast<size_t>(level)]) {
            menu->SetDataSource(nullptr);
        }
    }
    ForgetWidgets();
    for (UIRef<UIDataSource>& source : mSources) {
        source.Reset();
    }
}

// Counts the sends that are still inside the time window and opens only below the limit. With 3
// sends in 10 seconds, made at 100, 103 and 105, opening at 108 is refused; at 110 the first has
// expired and the menu opens.
void VoiceMacro::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot) {
        return;
    }
    const int32_t now = NowSeconds();
    uint32_t recent = 0;
    for (const int32_t sent : mSendTimes) {
        if (sent != 0 && now < sent + mSpamSeconds) {
            ++recent;
        }
    }
    HUD* hud = FILE_LOCAL::HudOf(*this);
    if (recent < mSpamLimit) {
        UIPoint position;
        UIManager* manager = UIManager::Find();
        // With the cursor shown, the menu opens where the mouse is. Otherwise a root of 800 by 600
        // puts it at 375, 275.
        if (hud != nullptr && hud->IsCursorShown() && manager != nullptr) {
            position = manager->GetLastMouseCoord();
        } else {
            const UIPoint size = mRoot->GetSize();
            position = UIPoint(size.x / 2 - FILE_LOCAL::kCentreOffset,
                               size.y / 2 - FILE_LOCAL::kCentreOffset);
        }
        (void)ShowLevel(kFirstLevel, position);
        mShown = 1;
        SetActive(true, false);
        // The hot keys and Escape arrive as keyboard messages, so the capture lasts while the menu
        // is open; OnHide gives it back.
        if (KorvaneUI* ui = mContext.ui) {
            (void)ui->SetKeyboardCapture(true);
        }
        return;
    }
    // At the limit the player is told the count and the seconds, and the root is hidden again.
    if (hud != nullptr) {
        hud->ShowVoiceSpam(mSpamLimit, static_cast<uint32_t>(mSpamSeconds));
    }
    Hide();
}

void VoiceMacro::OnHide(UIWidget* widget) {
    // The pages and menus report to this object too, so only the root's own hiding may end the
    // capture.
    if (widget == nullptr || widget != mRoot) {
        return;
    }
    mShown = 0;
    if (KorvaneUI* ui = mContext.ui) {
        (void)ui->SetKeyboardCapture(false);
    }
}

void VoiceMacro::OnHoverOut(UIWidget* widget) {
    HUDMenu::OnHoverOut(widget);
    // Only the deepest open menu counts. When the mouse moves from level 2 to an open level 3, the
    // current level is already 3 and nothing closes.
    if (widget != nullptr && IsLevel(mCurrentLevel) && widget == GetLevelMenu(mCurrentLevel)) {
        CloseLevels(mCurrentLevel);
    }
}

// Moves the page by the least amount that brings it inside. In a root from 0 to 800, a page of
// width 100 at 750 moves to 700. A page wider than the root ends flush right and sticks out on the
// left, which gives false.
bool VoiceMacro::ClampToRoot(UIWidget* page) const {
    if (page == nullptr || mRoot == nullptr) {
        return false;
    }
    const UIPoint root = mRoot->GetLocation();
    const UIPoint rootSize = mRoot->GetSize();
    const UIPoint at = page->GetLocation();
    const UIPoint size = page->GetSize();
    UIPoint moved = at;
    if (at.x < root.x) {
        moved.x = root.x;
    }
    if (root.x + rootSize.x < at.x + size.x) {
        moved.x = root.x + rootSize.x - size.x;
    }
    if (at.y < root.y) {
        moved.y = root.y;
    }
    if (root.y + rootSize.y < at.y + size.y) {
        moved.y = root.y + rootSize.y - size.y;
    }
    page->SetLocation(moved);
    return moved.x >= root.x && moved.y >= root.y && moved.x + size.x <= root.x + rootSize.x &&
           moved.y + size.y <= root.y + rootSize.y;
}

bool VoiceMacro::ShowLevel(int32_t level, UIPoint position) {
    if (!IsLevel(level)) {
        return false;
    }
    UIWidget* page = GetLevelPage(level);
    if (level == kFirstLevel) {
        // Opening the first level starts afresh, so pages left from an earlier choice are hidden.
        for (int32_t deeper = kFirstLevel + 1; deeper <= kLastLevel; ++deeper) {
            if (UIWidget* other = GetLevelPage(deeper)) {
                other->SetVisible(false);
            }
        }
        if (page == nullptr) {
            return false;
        }
        if (UIPopupMenu* menu = GetLevelMenu(level)) {
            mCurrentSource = menu->GetDataSource();
            const ClientSquadHandler* squads = Services::Get<ClientSquadHandler>();
            // Checked at each opening, as squad membership can change in between. OnMessage reads
            // the same enabled state, so the hot key is barred along with the click.
            if (UIButton* tactical = menu->GetItemWidget(kSquadOnlyRow)) {
                tactical->SetEnabled(squads != nullptr && squads->GetOwnSquad() != nullptr);
            }
        }
        page->SetLocation(position);
        (void)ClampToRoot(page);
        page->SetVisible(true);
    } else {
        UIWidget* above = GetLevelPage(level - 1);
        UIPopupMenu* menu = GetLevelMenu(level);
        if (page == nullptr || above == nullptr || menu == nullptr) {
            return false;
        }
        // A deeper page starts at the right edge of the level above; only the y of the position is
        // used.
        const int32_t right = above->GetLocation().x + above->GetSize().x;
        page->SetLocation(UIPoint(right, position.y));
        const UIPoint least = menu->GetMinimumSize();
        // Sized before the clamp, which needs the final size to find the page's far edges.
        page->SetSize(
            UIPoint(least.x + FILE_LOCAL::kLevelWidth, least.y + FILE_LOCAL::kLevelHeight));
        (void)ClampToRoot(page);
        // The clamp pushed the page back over the level above, so it goes to that level's left
        // side. With the upper page at 600 and 150 wide, in a root of 800, a page of 120 is
        // clamped to 680, left of 750, and ends at 480.
        if (page->GetLocation().x < right) {
            page->SetLocation(
                UIPoint(above->GetLocation().x - page->GetSize().x, page->GetLocation().y));
        }
        page->SetVisible(true);
    }
    // Reached only on success: a refused level leaves the frame and the current level as they
    // were.
    SetFrame(page);
    mCurrentLevel = level;
    return true;
}

// The three tests build on each other, from the deepest level up. Level 4 hides page 4 and returns
// to 3; level 3 hides both deeper pages and returns to 2; level 2 also has the HUD hide the menu
// and leaves 1, meaning no level is open. Level 5 closes nothing.
void VoiceMacro::CloseLevels(int32_t level) {
    if (level <= kLastLevel) {
        if (UIWidget* page = GetLevelPage(kLastLevel)) {
            page->SetVisible(false);
        }
        mCurrentLevel = kLastLevel - 1;
    }
    if (level < kLastLevel) {
        if (UIWidget* page = GetLevelPage(kLastLevel - 1)) {
            page->SetVisible(false);
        }
        mCurrentLevel = kFirstLevel;
    }
    if (level < kLastLevel - 1) {
        if (HUD* hud = FILE_LOCAL::HudOf(*this)) {
            hud->HideVoiceMacroMenu();
        }
        mCurrentLevel = kFirstLevel - 1;
    }
    // With the current level at 1 there is no menu, and the source pointer stays unchanged.
    if (UIPopupMenu* menu = GetLevelMenu(mCurrentLevel)) {
        mCurrentSource = menu->GetDataSource();
    }
}

// Gives the height at which the next level opens beside a row; x stays 0 because ShowLevel works
// it out. With the page at y 100, the menu at 10 on it and 8 rows in 160, row 3 lies at 170. The
// page is the current level's, so callers pass that level.
UIPoint VoiceMacro::RowPosition(int32_t level, int32_t row) const {
    const UIWidget* page = GetLevelPage(mCurrentLevel);
    const UIPopupMenu* menu = GetLevelMenu(level);
    if (page == nullptr || menu == nullptr) {
        return UIPoint();
    }
    const int32_t count = menu->GetItemCount();
    const int32_t rowHeight = count > 0 ? menu->GetSize().y / count : 0;
    return UIPoint(0, page->GetLocation().y + menu->GetLocation().y + row * rowHeight);
}

void VoiceMacro::OnPopupMenuSelect(UIWidget* menu) {
    int32_t level = kFirstLevel;
    while (level <= kLastLevel && GetLevelMenu(level) != menu) {
        ++level;
    }
    // The null test is needed after the search too: a null menu would match a level that has none.
    if (menu == nullptr || level > kLastLevel) {
        return;
    }
    if (level < kLastLevel) {
        mChosenItems[static_cast<size_t>(level)] = nullptr;
    }
    // A choice in a higher menu closes what was open below it. With level 4 open, a pick in level
    // 2 closes from 3 down and makes 2 current.
    if (level != mCurrentLevel) {
        CloseLevels(level + 1);
    }
    UIPopupMenu* popup = GetLevelMenu(level);
    const int32_t row = popup->GetSelectedIndex();
    // Stored before ChooseItem, because a leaf sends at once and ComposeCode reads the rows.
    mChosenRows[static_cast<size_t>(level)] = row;
    UIData* item = FILE_LOCAL::ItemAt(popup->GetDataSource(), row);
    if (item == nullptr || GetLevelPage(mCurrentLevel) == nullptr) {
        return;
    }
    (void)ChooseItem(item, RowPosition(level, row));
}

bool VoiceMacro::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (message.kind == UIMessage::KeyDown && message.key == UIKey::Escape) {
        // One level back; on level 2 this closes the whole menu.
        CloseLevels(mCurrentLevel);
        return false;
    }
    if (message.kind == UIMessage::KeyDown && message.key == UIKey::Tab) {
        if (HUD* hud = FILE_LOCAL::HudOf(*this)) {
            hud->HideVoiceMacroMenu();
        }
        return false;
    }
    if (message.kind == UIMessage::Character && mCurrentSource != nullptr && message.keyFlag == 0 &&
        IsLevel(mCurrentLevel)) {
        const auto level = static_cast<size_t>(mCurrentLevel);
        const auto found = mShortcuts[level].find(FILE_LOCAL::LowerKey(message.key));
        // A letter that is no hot key of this level goes on to the window's own handling.
        if (found == mShortcuts[level].end()) {
            return HUDWindow::OnMessage(widget, message);
        }
        const int32_t row = found->second;
        mChosenRows[level] = row;
        UIData* item = FILE_LOCAL::ItemAt(mCurrentSource, row);
        UIPopupMenu* menu = GetLevelMenu(mCurrentLevel);
        const UIButton* button = menu != nullptr ? menu->GetItemWidget(row) : nullptr;
        // A hot key obeys the same limits as a click: a disabled row is not chosen. The key is
        // used up all the same.
        if (GetLevelPage(mCurrentLevel) != nullptr && item != nullptr && button != nullptr &&
            button->IsEnabled()) {
            (void)ChooseItem(item, RowPosition(mCurrentLevel, row));
        }
        return false;
    }
    return HUDWindow::OnMessage(widget, message);
}

// One channel letter, then one letter for each level's row. VeryQuick in row 0 with Yes in row 17
// gives "NAR"; Attack with TypeGenerator gives "EBD". A listed squad comes first and makes the
// channel 'S' whatever the category.
std::string VoiceMacro::ComposeCode(int32_t level, bool squadListed) const {
    std::string code = "E";
    if (squadListed) {
        code = "S";
    } else if (const UIData* category = mChosenItems[kFirstLevel]) {
        if (category->GetName() == "VeryQuick") {
            code = "N";
        } else if (category->GetName() == "Tactical") {
            code = "S";
        }
    }
    for (int32_t k = kFirstLevel; k <= level && k <= kLastLevel; ++k) {
        // The rows up to this level must have been stored by the handlers; deeper rows may be left
        // from an earlier choice and are not read.
        code += static_cast<char>('A' + mChosenRows[static_cast<size_t>(k)]);
    }
    return code;
}

void VoiceMacro::SendCode(int32_t level) {
    SessionFace* game = HUDSession();
    const auto* player = As<const Avatar>(game != nullptr ? game->GetPlayerAvatar() : nullptr);
    KorvaneUI* ui = mContext.ui;
    KorvaneUISessions* sessions = ui != nullptr ? ui->GetSessions() : nullptr;
    // Without an avatar, a game HUD or a session nothing is sent.
    if (player == nullptr || FILE_LOCAL::HudOf(*this) == nullptr || sessions == nullptr) {
        return;
    }
    std::vector<SquadMember*> listed;
    if (const ClientSquadHandler* squads = Services::Get<ClientSquadHandler>()) {
        (void)squads->GetShownMembers(listed);
    }
    std::string text = ComposeCode(level, !listed.empty());
    if (!listed.empty()) {
        // The own id comes first, then the listed members, as in "SBD 17 42 58". ReadCode stops at
        // the first blank, so the ids do not disturb the letters.
        text += " " + std::to_string(player->GetDatabaseId());
        for (const SquadMember* member : listed) {
            if (member != nullptr) {
                text += " " + std::to_string(member->GetCharacterId());
            }
        }
    }
    sessions->SendChat(kChatTypeVoice, ToWideString(text));
}

bool VoiceMacro::ChooseItem(UIData* item, UIPoint position) {
    if (item == nullptr) {
        return false;
    }
    // Falls back to level 2 when no level is open.
    const int32_t level = IsLevel(mCurrentLevel) ? mCurrentLevel : kFirstLevel;
    mChosenItems[static_cast<size_t>(level)] = item;
    // On level 4 this is null, so an item with a submenu there opens nothing.
    UIPopupMenu* next = GetLevelMenu(level + 1);
    std::u16string submenu;
    if (item->GetProperty("menu", submenu)) {
        if (next != nullptr && mRoot != nullptr) {
            const auto deeper = static_cast<size_t>(level + 1);
            mSources[deeper] = MakeUIRef<UIDataSource>();
            mCurrentSource = mSources[deeper].Get();
            std::string path;
            (void)ToNarrowString(submenu, path);
            auto* markup = static_cast<UIDataSource*>(
                mRoot->GetObjectFromPathTyped(path, UITypeId::DataSource));
            if (markup != nullptr) {
                // The map is reused by each submenu of this level; letters left from the last one
                // would choose wrong rows.
                mShortcuts[deeper].clear();
                BuildMenuSource(markup, mCurrentSource, mShortcuts[deeper]);
                // The items go in before ShowLevel, which sizes the page by the menu's minimum
                // size.
                SetItems(next, mCurrentSource, &mShortcuts[deeper]);
                (void)ShowLevel(level + 1, position);
            }
        }
        return true;
    }
    SendCode(level);
    // The ring overwrites its oldest entry: with a limit of 3 the slots are 0, 1, 2, then 0 again.
    // The test also keeps the modulo from dividing by zero.
    if (!mSendTimes.empty()) {
        mSendTimes[mRingPosition] = NowSeconds();
        mRingPosition = (mRingPosition + 1) % mSendTimes.size();
    }
    if (HUD* hud = FILE_LOCAL::HudOf(*this)) {
        hud->HideVoiceMacroMenu();
    }
    return true;
}
