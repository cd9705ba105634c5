/*
 * Runs the statistics window: it binds the widgets, fills each tab's rows from the shared display
 * lists and keeps counts and empire logos up to date. AttachWidget prepares rows and columns,
 * OnShow starts observing the session's objects and OnHide stops, while messages in between lead
 * to RefreshCounts, SetEmpire or Follow. The player's empire, kept in mEmpire, decides through
 * ColumnOf which column an empire's logo and counts go to, so both have to be redone when it
 * changes. Widget pointers may be null and are tested before use.
 */
#include "knclient/hud/views/StatisticsInfoOverlay.h"

#include <string>

#include "core/FileLocal.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/StatisticsDisplayLists.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// Indexed by empire number; entry 3 belongs to the column for no empire.
constexpr const char* kLogoStyles[4] = {"/Icons.HUD.Mini_logo_AU", "/Icons.HUD.Mini_logo_OL",
                                        "/Icons.HUD.Mini_logo_ZU", "/Icons.HUD.Mini_logo_BO"};
// These codes are observed on the followed avatar alone, the window codes below on the manager for
// any subject. Adding and removing loop over the same arrays, so a new code is registered and
// released together.
constexpr uint32_t kAvatarCodes[] = {GameObject_Deleting, GameObject_EmpireChanged};
constexpr uint32_t kWindowCodes[] = {Game_PlayerAvatarChanged, Game_StatisticsChanged};

GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// Without a session the process-wide records stand in, so type names can still be resolved.
const PropertiesManager* Records() {
    GameObjectManager* objects = SessionObjects();
    return objects != nullptr ? objects : PropertiesManager::Instance();
}

// Digits and a minus sign are ASCII, so each char widens to one UTF-16 unit.
std::u16string Decimal(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Writes the number when the row has the property and it differs.
void WriteCount(UIData& row, const std::string& property, int32_t value) {
    int32_t current = 0;
    if (row.GetPropertyInteger(property, current) && current != value) {
        (void)row.SetProperty(property, Decimal(value));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Detaching drops the widget callbacks but not the object observers, so those are removed
// separately here; otherwise the manager would keep a pointer to a destroyed window.
StatisticsInfoOverlay::~StatisticsInfoOverlay() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
    Follow(nullptr);
    if (mListening) {
        if (GameObjectManager* objects = FILE_LOCAL::SessionObjects()) {
            for (uint32_t code : FILE_LOCAL::kWindowCodes) {
                objects->RemoveCodeObserver(this, code);
            }
        }
    }
}

StatisticsInfoOverlay::StatisticsInfoOverlay(const ClientContext& context) : mContext(context) {}

bool StatisticsInfoOverlay::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    // Looks a widget up by path and type id, which is what the casts below rely on. Only widgets
    // whose input this window handles get the callback, and DetachWidget has to remove it from the
    // same ones.
    auto find = [widget, this](const std::string& path, int32_t type, bool callback) {
        auto* found = static_cast<UIWidget*>(widget->GetObjectFromPathTyped(path, type));
        if (found != nullptr && callback) {
            found->AddCallback(this);
        }
        return found;
    };
    mCloseButton = find("CloseButton", UITypeId::Button, true);
    mHelpButton = find("HelpButton", UITypeId::Button, true);
    for (size_t e = 0; e < mEmpireLogoStyles.size(); ++e) {
        mEmpireLogoStyles[e] = static_cast<UIImageStyle*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kLogoStyles[e], UITypeId::ImageStyle));
    }
    for (int32_t t = 0; t < kTabCount; ++t) {
        const std::string name = kTabNames[t];
        Tab& tab = mTabs[t];
        tab.check = static_cast<UICheckbox*>(find(name + "Tab", UITypeId::Checkbox, true));
        tab.page = static_cast<UIPage*>(find(name + "Stats", UITypeId::Page, false));
        // For a tab named X the path is "XStats.XStatsListbox": the list box sits inside the tab's
        // page.
        tab.list = static_cast<UIListbox*>(
            find(name + "Stats." + name + "StatsListbox", UITypeId::Listbox, false));
        tab.source = tab.list != nullptr ? tab.list->GetDataSource() : nullptr;
        for (int32_t c = 0; c < 4; ++c) {
            tab.logos[c] = tab.page == nullptr
                               ? nullptr
                               : static_cast<UIImage*>(tab.page->GetObjectFromPathTyped(
                                     "Empire" + std::to_string(c) + "Logo", UITypeId::Image));
        }
    }
    // The lists have to be loaded before FillTabs copies them into rows, and the rows have to
    // exist before SetEmpire refreshes their counts.
    StatisticsDisplayLists::LoadAll(FILE_LOCAL::Records());
    FillTabs();
    SessionFace* game = HUDSession();
    // Forced, because mEmpire may already hold this value from an earlier widget while the new
    // logos still lack style and visibility.
    SetEmpire(game != nullptr ? game->GetPlayerEmpire() : kNoEmpire, true);
    SelectTab(0);
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void StatisticsInfoOverlay::FillTabs() {
    using L = StatisticsDisplayLists;
    const PropertiesManager* records = FILE_LOCAL::Records();
    // Per tab: the lists with their sort flags, separators between them.
    struct Part {
        L::List list;
        bool sorted;
    };
    // Needs one entry per tab, in the order of kTabNames, since the tab number indexes it. The
    // first tab shows armour in file order, a separator, vehicles by label, a separator, then
    // occupants by label.
    const std::vector<std::vector<Part>> layout = {
        {{L::kArmor, false}, {L::kVehicle, true}, {L::kOccupant, true}},
        {{L::kSupportAssist, false}, {L::kDriverAssist, true}},
        {{L::kCapture, false}, {L::kFacility, true}},
        {{L::kSupport, false}}};
    for (int32_t t = 0; t < kTabCount; ++t) {
        UIDataSource* source = mTabs[t].source;
        if (source == nullptr) {
            continue;
        }
        // Filling only appends, so old rows are removed first to avoid duplicates.
        source->Clear();
        for (size_t p = 0; p < layout[t].size(); ++p) {
            if (p != 0) {
                L::AddSeparator(source);
            }
            L::FillDataSource(source, L::Get(layout[t][p].list), layout[t][p].sorted, records);
        }
    }
}

// The layout is saved while the widget is still attached, and callbacks are removed before their
// pointers are dropped. The base class detaches last.
void StatisticsInfoOverlay::DetachWidget() {
    (void)SaveLayout();
    for (UIWidget* widget : {mCloseButton, mHelpButton}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    for (Tab& tab : mTabs) {
        if (tab.check != nullptr) {
            tab.check->RemoveCallback(this);
        }
        // Clears the source pointer too, so a count refresh that arrives after detaching finds no
        // rows to write.
        tab = Tab();
    }
    mCloseButton = nullptr;
    mHelpButton = nullptr;
    mEmpireLogoStyles.fill(nullptr);
    HUDWindow::DetachWidget();
}

// Moves the per-object observers from the old avatar to the new one. Passing the same avatar again
// registers it afresh without doubling. Null, an object that is no Avatar or a missing manager
// leaves nothing followed.
void StatisticsInfoOverlay::Follow(GameObject* avatar) {
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    if (mAvatar != nullptr && objects != nullptr) {
        for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
            objects->RemoveObjectObserver(this, mAvatar, code);
        }
    }
    mAvatar = nullptr;
    if (avatar != nullptr && objects != nullptr && avatar->IsKindOf(Avatar::kTypeId)) {
        mAvatar = avatar;
        for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
            objects->AddObjectObserver(this, avatar, code);
        }
    }
}

void StatisticsInfoOverlay::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    // mListening guards against registering twice when the window is shown again without a hide.
    // With no manager it stays false, and the next show tries again.
    if (objects != nullptr && !mListening) {
        for (uint32_t code : FILE_LOCAL::kWindowCodes) {
            (void)objects->AddCodeObserver(this, code);
        }
        mListening = true;
    }
    SessionFace* game = HUDSession();
    Follow(game != nullptr ? game->GetPlayerAvatar() : nullptr);
    if (mAvatar != nullptr) {
        SetEmpire(mAvatar->GetEmpire(), false);
    }
    // Called even though SetEmpire can refresh too: SetEmpire returns early for an unchanged
    // empire, and counts may have changed while the window was hidden and not observing.
    RefreshCounts();
}

void StatisticsInfoOverlay::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects();
        objects != nullptr && mListening) {
        for (uint32_t code : FILE_LOCAL::kWindowCodes) {
            objects->RemoveCodeObserver(this, code);
        }
    }
    // Reset even when the manager is gone, so that the next show registers with the new one.
    mListening = false;
    Follow(nullptr);
}

void StatisticsInfoOverlay::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            Follow(message->mSubject);
            break;
        case Game_StatisticsChanged:
            RefreshCounts();
            break;
        case GameObject_EmpireChanged:
            // The null test comes first because mAvatar may itself be null, and two nulls would
            // match and then be dereferenced.
            if (message->mSubject != nullptr && message->mSubject == mAvatar) {
                SetEmpire(mAvatar->GetEmpire(), false);
            }
            break;
        case GameObject_Deleting:
            // Lets go of the avatar while it is being deleted, so no later message or show uses a
            // dead pointer.
            if (message->mSubject == mAvatar) {
                Follow(nullptr);
            }
            break;
        default:
            break;
    }
}

void StatisticsInfoOverlay::OnButtonPressed(UIWidget* button) {
    auto* hud = GameHudOf(GetHUD());
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        hud->HideStatisticsWindow();
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic("HUDStatisticsPane");
    }
}

void StatisticsInfoOverlay::OnCheckboxSet(UIWidget* checkbox) {
    for (int32_t t = 0; t < kTabCount; ++t) {
        // A tab without a checkbox has a null pointer here, which a null argument would otherwise
        // match.
        if (checkbox != nullptr && checkbox == mTabs[t].check) {
            SelectTab(t);
            return;
        }
    }
}

// Exactly one tab is selected for an index in range; any other index would uncheck every box and
// hide every page.
void StatisticsInfoOverlay::SelectTab(int32_t index) {
    for (int32_t t = 0; t < kTabCount; ++t) {
        Tab& tab = mTabs[t];
        if (tab.check != nullptr) {
            // The selected tab's box takes no clicks, so it cannot be
            // unchecked into a window without a tab.
            tab.check->SetGetsInput(t != index);
            tab.check->SetChecked(t == index);
        }
        if (tab.page != nullptr) {
            tab.page->SetVisible(t == index);
        }
    }
}

// Puts the player's own empire in column 0 and the other two after it in cyclic order; column 3
// takes everything outside 0 to 2. Without a player empire, each empire keeps its own number.
int32_t StatisticsInfoOverlay::ColumnOf(int32_t empire) const {
    if (empire < 0 || empire >= 3) {
        return 3;
    }
    if (mEmpire < 0 || mEmpire >= 3) {
        return empire;
    }
    // For player empire 1, empire 1 goes to column 0, empire 2 to column 1 and empire 0 to (0 - 1
    // + 3) % 3 = 2. The + 3 matters because % of a negative number is not positive in C++.
    return (empire - mEmpire + 3) % 3;
}

void StatisticsInfoOverlay::SetEmpire(int32_t empire, bool force) {
    if (!force && empire == mEmpire) {
        return;
    }
    // Anything outside the three empires is no empire.
    mEmpire = empire >= 0 && empire < 3 ? empire : kNoEmpire;
    const bool shown = mEmpire != kNoEmpire;
    for (Tab& tab : mTabs) {
        for (int32_t e = 0; e < 4; ++e) {
            // ColumnOf reads mEmpire, which therefore has to be set before this loop. It maps the
            // four numbers to four different columns, so each logo is handled once.
            UIImage* logo = tab.logos[ColumnOf(e)];
            if (logo == nullptr) {
                continue;
            }
            if (shown && mEmpireLogoStyles[e] != nullptr) {
                logo->SetStyle(mEmpireLogoStyles[e]);
            }
            logo->SetVisible(shown);
        }
        // Without a player empire the list is hidden along with the logos, while its rows stay in
        // the source.
        if (tab.list != nullptr) {
            tab.list->SetVisible(shown);
        }
    }
    // Counts are stored by column, so a changed empire order leaves the old numbers under the
    // wrong logos until they are rewritten.
    if (shown) {
        RefreshCounts();
    }
}

void StatisticsInfoOverlay::RefreshCounts() {
    const ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance();
    // Without a statistics handler the rows keep the numbers they have.
    if (statistics == nullptr) {
        return;
    }
    for (const StatisticsDisplayEntry& entry : StatisticsDisplayLists::GetCombined()) {
        int32_t old[4] = {};
        int32_t now[4] = {};
        for (int32_t e = 0; e < 4; ++e) {
            const auto kind = static_cast<int32_t>(entry.kind);
            // The first record feeds the "old" properties and the second the "new" ones, both read
            // by empire number; the move to columns happens in UpdateRowCounts.
            old[e] =
                static_cast<int32_t>(statistics->GetFirstRecord().GetValue(kind, entry.type, e));
            now[e] =
                static_cast<int32_t>(statistics->GetSecondRecord().GetValue(kind, entry.type, e));
        }
        UpdateRowCounts(entry.kind, entry.type, old, false);
        UpdateRowCounts(entry.kind, entry.type, now, true);
    }
}

// Counts come indexed by empire and are written by column. With player empire 1 and counts 5, 2,
// 7, 1, columns 0 to 3 get 2, 7, 5, 1, and the total is 5 + 7 + 1 = 13, as the player's own empire
// is left out.
void StatisticsInfoOverlay::UpdateRowCounts(uint32_t kind, uint32_t type, const int32_t counts[4],
                                            bool newRecord) {
    const int32_t id = StatisticsDisplayLists::RowId(kind, type);
    const char* suffix = newRecord ? "new" : "old";
    // Searches every tab, since an entry does not say where it is shown; a row present in two tabs
    // is updated in both.
    for (const Tab& tab : mTabs) {
        UIData* row = tab.source != nullptr ? tab.source->GetChildById(id) : nullptr;
        if (row == nullptr) {
            continue;
        }
        int32_t total = 0;
        for (int32_t e = 0; e < 4; ++e) {
            FILE_LOCAL::WriteCount(*row, "empire" + std::to_string(ColumnOf(e)) + suffix,
                                   counts[e]);
            if (e != mEmpire) {
                total += counts[e];
            }
        }
        FILE_LOCAL::WriteCount(*row, std::string("total") + suffix, total);
    }
}

UIDataSource* StatisticsInfoOverlay::GetTabSource(int32_t tab) const {
    return tab >= 0 && tab < kTabCount ? mTabs[tab].source : nullptr;
}

// The column is the place on screen and not the empire number: column 0 carries the player's own
// logo once the empire is known.
UIImage* StatisticsInfoOverlay::GetLogo(int32_t tab, int32_t column) const {
    return tab >= 0 && tab < kTabCount && column >= 0 && column < 4 ? mTabs[tab].logos[column]
                                                                    : nullptr;
}

UIListbox* StatisticsInfoOverlay::GetTabList(int32_t tab) const {
    return tab >= 0 && tab < kTabCount ? mTabs[tab].list : nullptr;
}
