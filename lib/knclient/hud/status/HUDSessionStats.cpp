/*
 * Computes the figures of a one-line statistics strip and lays its texts out side by side. Showing
 * the page starts two sources of updates, an observer for statistics changes and a timed event for
 * the clock, and hiding or detaching it stops both. Each update writes its texts and then calls
 * ArrangeItems, because new digits change the widths. A show or hide that does not come from
 * reading the layout marks the window persistent; mLoading tells the two cases apart.
 */
#include "knclient/hud/status/HUDSessionStats.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/files/IniFile.h"
#include "core/text/StringRef.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kVisibleKey = "visible";
constexpr uint32_t kMillisecondsPerHour = 3600000;
constexpr uint32_t kMillisecondsPerMinute = 60000;
// The infantry armours whose kills (category 1) count.
constexpr const char* kArmours[] = {"standard_issue_armor", "lite_armor", "med_armor",
                                    "stealth_armor", "heavy_armor"};
constexpr int32_t kKillCategory = 1;
// Kills of drivers, gunners, bombers and passengers.
constexpr int32_t kKillTotals[] = {12, 13, 16, 14};
// The assists; 19 (combinations) is no assist.
constexpr int32_t kAssistTotals[] = {18, 20, 21, 22, 23, 24, 25, 26, 27, 28};
constexpr int32_t kLeft = 5;
constexpr int32_t kGap = 5;
constexpr int32_t kTextPadding = 2;

// Null outside a session; callers must check, since the strip can outlive the session.
GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended: 0xE9
        // becomes U+00E9, not 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

void SetText(UIText* text, const char* value) {
    if (text != nullptr) {
        text->SetLocalText(Widen(value));
    }
}

void Show(UIText* text, bool shown) {
    if (text != nullptr) {
        text->SetVisible(shown);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDSessionStats::~HUDSessionStats() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
    // A detach has already done both, and then they do nothing; they matter when no widget is
    // attached any more.
    StopListening();
    CancelRefresh();
}

HUDSessionStats::HUDSessionStats(const ClientContext& context) : mContext(context) {}

bool HUDSessionStats::AttachWidget(UIWidget* widget) {
    // No page is not an error: nothing is attached and the call still reports success.
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    // The enum value is the index into kItemNames, so both must keep the same order. A text the
    // page lacks stays null.
    for (size_t i = 0; i < kItemCount; ++i) {
        mItems[i] =
            static_cast<UIText*>(widget->GetObjectFromPathTyped(kItemNames[i], UITypeId::Text));
    }
    // Only the values are blanked, so none shows the page's own text before the first update; the
    // labels keep theirs.
    for (Item value : {kTimeNumbers, kKillsNumbers, kAssistsNumbers, kBattleNumbers,
                       kCommandNumbers, kSupportNumbers}) {
        FILE_LOCAL::SetText(mItems[value], "");
    }
    // This and the layout come after the lookup, because a layout that shows the strip makes it
    // fill and arrange the items.
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

// The layout is saved first, while the page still has the visibility the player left it with;
// after the base lets go it would be stored as hidden.
void HUDSessionStats::DetachWidget() {
    (void)SaveLayout();
    // The base hides the page as it lets go; that is no choice of the
    // player's, so the callback goes first.
    if (UIWidget* widget = GetWidget()) {
        widget->RemoveCallback(this);
    }
    // With the callback gone OnHide no longer runs for this page, so its two steps are done here.
    StopListening();
    CancelRefresh();
    mItems.fill(nullptr);
    HUDWindow::DetachWidget();
}

bool HUDSessionStats::LoadWindowSettings(const char* section, const IniFile& file) {
    // The flag spans SetVisible so that OnShow and OnHide, called from within it, do not take the
    // stored state for a new choice. A missing key leaves the strip hidden.
    mLoading = true;
    (void)SetVisible(file.ReadBool(section, FILE_LOCAL::kVisibleKey, false));
    mLoading = false;
    return true;
}

bool HUDSessionStats::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, FILE_LOCAL::kVisibleKey, IsWidgetVisible());
    return true;
}

void HUDSessionStats::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects();
        objects != nullptr && !mListening) {
        // Registered once, however often the page is shown. Without a session, or if adding fails,
        // mListening stays false and the next show tries again.
        mListening = objects->AddCodeObserver(this, Game_StatisticsChanged);
    }
    // Only one event may wait at a time; a second would start its own chain of refreshes.
    if (mRefreshEvent == nullptr) {
        ScheduleRefresh();
    }
    UpdateStatistics();
    UpdateSessionTime();
    // Any show outside the reading of the layout counts as a choice worth keeping.
    if (!mLoading && !IsPersistent()) {
        SetPersistent(true);
    }
}

void HUDSessionStats::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    StopListening();
    CancelRefresh();
    if (!mLoading && !IsPersistent()) {
        SetPersistent(true);
    }
}

void HUDSessionStats::StopListening() {
    if (!mListening) {
        return;
    }
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects()) {
        objects->RemoveCodeObserver(this, Game_StatisticsChanged);
    }
    // Cleared even when the session is gone, as there is then no manager to leave and the next
    // show must register anew.
    mListening = false;
}

void HUDSessionStats::ScheduleRefresh() {
    SessionFace* game = HUDSession();
    // The manager is remembered so that a cancel goes to the one that holds the event, even if the
    // session has another by then.
    mEvents = game != nullptr ? game->GetTimedEvents() : nullptr;
    mRefreshEvent = mEvents != nullptr
                        ? mEvents->AddTimedEvent(kMinuteEventId, kMinuteMilliseconds, 0, 0, 0, this)
                        : nullptr;
}

void HUDSessionStats::CancelRefresh() {
    // A manager that went away detached its events from our list: the list
    // says whether the event still waits.
    if (mRefreshEvent != nullptr && mEvents != nullptr &&
        std::find(events.begin(), events.end(), mRefreshEvent) != events.end()) {
        // mEvents is not cleared when its manager goes away, so it may be used only after the list
        // has shown that the event still waits.
        mEvents->RemoveTimedEvent(mRefreshEvent, this);
    }
    mRefreshEvent = nullptr;
}

void HUDSessionStats::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == Game_StatisticsChanged) {
        UpdateStatistics();
    }
}

bool HUDSessionStats::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event != nullptr && event->type == kMinuteEventId) {
        // The fired event is spent. Each one schedules the next, which keeps the clock going until
        // CancelRefresh.
        mRefreshEvent = nullptr;
        UpdateSessionTime();
        ScheduleRefresh();
    }
    return true;
}

void HUDSessionStats::UpdateSessionTime() {
    UIText* time = mItems[kTimeNumbers];
    const ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance();
    if (time == nullptr || statistics == nullptr) {
        return;
    }
    const GameClock* clock = &mContext.clock;
    const uint32_t now = clock != nullptr ? clock->now : 0;
    // Unsigned subtraction stays right when the millisecond clock wraps: a start at 4294967000 and
    // a now of 500 give 796.
    const uint32_t elapsed = now - statistics->GetSessionStartTime();
    char text[32];
    // Seconds are cut off, not rounded: 5430000 ms is 1 hour with 1830000 ms left, which is 30
    // whole minutes, so "1:30".
    std::snprintf(text, sizeof text, "%u:%02u", elapsed / FILE_LOCAL::kMillisecondsPerHour,
                  elapsed % FILE_LOCAL::kMillisecondsPerHour / FILE_LOCAL::kMillisecondsPerMinute);
    FILE_LOCAL::SetText(time, text);
    ArrangeItems();
}

void HUDSessionStats::UpdateStatistics() {
    const ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance();
    if (statistics == nullptr) {
        return;
    }
    const AvatarStatistics& session = statistics->GetSecondRecord();
    SessionFace* game = HUDSession();
    // Without an avatar the player's empire is 3, so empires 0..2 count.
    const int32_t own = game != nullptr ? game->GetPlayerEmpire() : 3;
    char text[32];
    if (mItems[kKillsNumbers] != nullptr) {
        // The session's object manager serves as the type records here; without a session the
        // shared instance stands in, and that may be null too.
        const PropertiesManager* records = FILE_LOCAL::SessionObjects();
        if (records == nullptr) {
            records = PropertiesManager::Instance();
        }
        // The handler's own count is the base; the kills per armour and per category are added for
        // each empire but the player's.
        int32_t kills = statistics->GetKills();
        for (int32_t empire = 0; empire < 4; ++empire) {
            if (empire == own) {
                continue;
            }
            for (const char* armour : FILE_LOCAL::kArmours) {
                // An armour the records lack has no kills (its number would
                // be another type's).
                const StringRef name = InternName(armour);
                if (records != nullptr && records->HasType(name)) {
                    kills += static_cast<int32_t>(session.GetValue(
                        FILE_LOCAL::kKillCategory, records->GetTypeIndex(name), empire));
                }
            }
            // These categories count with all their types, unlike the kill category above, which
            // counts only for the listed armours.
            for (int32_t category : FILE_LOCAL::kKillTotals) {
                kills += static_cast<int32_t>(session.GetCategoryTotal(category, empire));
            }
        }
        // Two counts, never a ratio: no division by a zero death count.
        std::snprintf(text, sizeof text, "%d/%d", kills, statistics->GetDeaths());
        FILE_LOCAL::SetText(mItems[kKillsNumbers], text);
    }
    // Label and value are shown or hidden together, so both must exist. With no assists the old
    // number stays in the hidden text.
    if (mItems[kAssistsNumbers] != nullptr && mItems[kAssistsText] != nullptr) {
        uint32_t assists = 0;
        for (int32_t empire = 0; empire < 4; ++empire) {
            if (empire == own) {
                continue;
            }
            for (int32_t category : FILE_LOCAL::kAssistTotals) {
                assists += session.GetCategoryTotal(category, empire);
            }
        }
        if (assists != 0) {
            std::snprintf(text, sizeof text, "%u", assists);
            FILE_LOCAL::SetText(mItems[kAssistsNumbers], text);
        }
        FILE_LOCAL::Show(mItems[kAssistsNumbers], assists != 0);
        FILE_LOCAL::Show(mItems[kAssistsText], assists != 0);
    }
    // What was gained since the start. The signed cast lets a loss read as negative: 900 now
    // against 1000 at the start gives "-100".
    if (mItems[kBattleNumbers] != nullptr) {
        std::snprintf(text, sizeof text, "%d",
                      static_cast<int32_t>(statistics->GetBattleExperience() -
                                           statistics->GetStartBattleExperience()));
        FILE_LOCAL::SetText(mItems[kBattleNumbers], text);
    }
    if (mItems[kCommandNumbers] != nullptr) {
        std::snprintf(text, sizeof text, "%d",
                      static_cast<int32_t>(statistics->GetCommandExperience() -
                                           statistics->GetStartCommandExperience()));
        FILE_LOCAL::SetText(mItems[kCommandNumbers], text);
    }
    // Support experience is shown as the handler gives it, with no start value taken off, and the
    // pair disappears at 0.
    if (mItems[kSupportNumbers] != nullptr && mItems[kSupportText] != nullptr) {
        const uint32_t support = statistics->GetSupportExperience();
        if (support != 0) {
            std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(support));
            FILE_LOCAL::SetText(mItems[kSupportNumbers], text);
        }
        FILE_LOCAL::Show(mItems[kSupportNumbers], support != 0);
        FILE_LOCAL::Show(mItems[kSupportText], support != 0);
    }
    // Last, because the layout depends on the new texts and on which items are visible.
    ArrangeItems();
}

void HUDSessionStats::ArrangeItems() {
    UIWidget* page = GetWidget();
    if (page == nullptr) {
        return;
    }
    // All or nothing: if one text is missing, the page keeps its own layout.
    for (UIText* item : mItems) {
        if (item == nullptr) {
            return;
        }
    }
    int32_t x = FILE_LOCAL::kLeft;
    for (UIText* item : mItems) {
        // A hidden item takes neither width nor gap, so the strip closes up around it.
        if (!item->IsVisible()) {
            continue;
        }
        int32_t width = item->GetWidth();
        // With a font the item shrinks or grows to its text; without one it keeps its width. Text
        // extents of 30 and 12 put the first item at 5 with width 32, the second at 42 with width
        // 14, and make the page 61 wide.
        if (item->GetFont() != nullptr) {
            width = item->GetTextExtent().x + FILE_LOCAL::kTextPadding;
        }
        item->SetSize(UIPoint(width, item->GetHeight()));
        item->SetLocation(UIPoint(x, item->GetLocation().y));
        x += width + FILE_LOCAL::kGap;
    }
    page->SetSize(UIPoint(x, page->GetHeight()));
}
