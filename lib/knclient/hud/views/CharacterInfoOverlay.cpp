/*
 * Runs the character window from attachment to detachment. Attaching looks the widgets up by table
 * into mWidgets and the slot arrays; showing registers for game notices, binds the player's avatar
 * and opens the current tab. SelectTab fills a tab when its bit in mFilled is clear, and later
 * notices refresh the parts they touch. Unbinding a bound avatar clears those bits, so the next
 * one starts with unfilled tabs. Input handlers find out what was used by comparing widget
 * pointers, then call the HUD, the session or the mission link. Hiding and detaching undo the
 * registrations.
 */
#include "knclient/hud/views/CharacterInfoOverlay.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/parts/KorvaneGameImplants.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/CharacterInfoParts.h"
#include "knclient/hud/views/CharacterMissionLink.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// One row of the widget table: where the widget is, its UI type, whether
// the window listens to it and whether the path is under "AchievementsPage".
struct WidgetRow {
    // Relative to the window's page, or to the achievements page when underAchievements is set.
    const char* path;
    int32_t type;
    bool callback;
    // Such a row is searched from the achievements page already found, so its path leaves that
    // page's name out. If the page is missing, the row's widget is null too.
    bool underAchievements;
};

using W = CharacterInfoOverlay;
// Row i fills mWidgets[i], which is read by the W::Widget names, so the rows must keep the order
// of that enum. "AchievementsPage" must also stand before the rows flagged as lying under it,
// because the lookup goes through the table once from the top.
constexpr WidgetRow kWidgetRows[W::kWidgetCount] = {
    {"CloseButton", UITypeId::Button, true, false},
    {"HelpButton", UITypeId::Button, true, false},
    {"SoldierTab", UITypeId::Checkbox, true, false},
    {"AchievementsTab", UITypeId::Checkbox, true, false},
    {"EventTab", UITypeId::Checkbox, true, false},
    {"MissionTab", UITypeId::Checkbox, true, false},
    {"SoldierPage", UITypeId::Page, false, false},
    {"SoldierPage.CharacterName", UITypeId::Text, false, false},
    {"SoldierPage.BattleRank", UITypeId::Text, false, false},
    {"SoldierPage.BattleProgressLarge", UITypeId::Progressbar, false, false},
    {"SoldierPage.BattleProgressSmall", UITypeId::Progressbar, false, false},
    {"SoldierPage.CommandRank", UITypeId::Text, false, false},
    {"SoldierPage.CommandProgressLarge", UITypeId::Progressbar, false, false},
    {"SoldierPage.CommandProgressSmall", UITypeId::Progressbar, false, false},
    {"SoldierPage.CertificationPoints", UITypeId::Text, false, false},
    {"SoldierPage.GriefPoints", UITypeId::Text, false, false},
    {"SoldierPage.BFMImprintPage", UITypeId::Page, false, false},
    {"SoldierPage.BFMImprintedText", UITypeId::Text, false, false},
    {"SoldierPage.BFMImprintPage.CavernCapProgress", UITypeId::Progressbar, false, false},
    {"SoldierPage.BFMImprintPage.CavernCapProgressText", UITypeId::Text, false, false},
    {"SoldierPage.BFMImprintPage.CavernKillProgress", UITypeId::Progressbar, false, false},
    {"SoldierPage.BFMImprintPage.CavernKillProgressText", UITypeId::Text, false, false},
    {"SoldierPage.CertificationPage", UITypeId::Page, true, false},
    {"SoldierPage.CertificationPage.CertificationsListbox", UITypeId::Listbox, false, false},
    {"SoldierPage.FlairButton", UITypeId::Button, true, false},
    {"SoldierPage.StatsButton", UITypeId::Button, true, false},
    {"SoldierPage.BlackOpsButton", UITypeId::Button, true, false},
    {"SoldierPage.BlackOpsTimer", UITypeId::Text, false, false},
    {"AchievementsPage", UITypeId::Page, false, false},
    {"AwardProgressButton", UITypeId::Button, true, true},
    {"DateHeading", UITypeId::Button, true, true},
    {"NameHeading", UITypeId::Button, true, true},
    {"TypeHeading", UITypeId::Button, true, true},
    {"TitleHeading", UITypeId::Button, true, true},
    {"AwardListbox", UITypeId::Listbox, true, true},
    {"EventPage", UITypeId::Page, false, false},
    {"EventPage.Header", UITypeId::Text, false, false},
    {"EventPage.EventListbox", UITypeId::Listbox, true, false},
    {"EventPage.CompletedOn", UITypeId::Checkbox, true, false},
    {"EventPage.CompletedOff", UITypeId::Checkbox, true, false},
    {"MissionPage", UITypeId::Page, false, false},
    {"MissionPage.MissionList", UITypeId::Listbox, true, false},
    {"MissionPage.MissionDescriptionText", UITypeId::Text, true, false},
    {"MissionPage.MissionRequirementText", UITypeId::Text, true, false},
    {"MissionPage.StartMission", UITypeId::Button, true, false},
    {"MissionPage.ShowMissionStatus", UITypeId::Button, true, false},
};

// The slot widgets: "%d" is the slot number from 1.
struct SlotRow {
    // A printf format that takes one int.
    const char* format;
    int32_t type;
    bool callback;
};
// The rows are indexed by SlotWidget (grid, progress, check), so their order must match that enum.
// For slot 0 the second row gives "SoldierPage.Implant1Progress".
constexpr SlotRow kImplantRows[3] = {
    {"SoldierPage.Implant%d", UITypeId::Grid, true},
    {"SoldierPage.Implant%dProgress", UITypeId::Progressbar, false},
    {"SoldierPage.Implant%dCheck", UITypeId::Checkbox, true},
};
// Looked up under the achievements page, unlike the implant rows, and indexed by DisplayWidget.
// FindDisplay compares with the page alone, the one row here that is listened to.
constexpr SlotRow kDisplayRows[3] = {
    {"DisplayAward%d", UITypeId::Page, true},
    {"DisplayAward%d.NameText", UITypeId::Text, false},
    {"DisplayAward%d.AwardIcon", UITypeId::Page, false},
};

// Tab n's check box and page.
constexpr W::Widget kTabBoxes[W::kTabCount] = {W::kSoldierTab, W::kAchievementsTab, W::kEventTab,
                                               W::kMissionTab};
// Both tables are indexed by tab number, so the two must keep the same order as each other and as
// the tab constants.
constexpr W::Widget kTabPages[W::kTabCount] = {W::kSoldierPage, W::kAchievementsPage, W::kEventPage,
                                               W::kMissionPage};

// The game's mission notices, code-wide.
constexpr uint32_t kPlayerAvatarChanged = 0;
// NotifyObjectChanged handles these numbers as literals, so a code added here also needs a case
// there. ObserveGameCodes goes through this one list both to add and to remove, which keeps the
// two in step.
constexpr uint32_t kMissionCodes[] = {12, 13, 14, 15, 16};

// Returns a reference so that SetMissionLink can assign through it. There is a single slot for all
// overlays, and it is null until a link is set.
CharacterMissionLink*& MissionLinkSlot() {
    static CharacterMissionLink* link = nullptr;
    return link;
}

// Null when there is no session; the callers then skip their registration work.
GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// A missing parent gives null instead of a call through it, so one absent page leaves the widgets
// below it null. The cast relies on the typed lookup returning an object of the asked type.
UIWidget* Find(UIBaseObject* under, const char* path, int32_t type) {
    return under != nullptr ? static_cast<UIWidget*>(under->GetObjectFromPathTyped(path, type))
                            : nullptr;
}

// Widgets that were not found are passed over, so the tables can be walked without a test at each
// row.
void Listen(UIWidget* widget, UIEventCallback* callback, bool on) {
    if (widget == nullptr) {
        return;
    }
    on ? widget->AddCallback(callback) : widget->RemoveCallback(callback);
}

bool MissionInProgress() {
    CharacterMissionLink* link = MissionLinkSlot();
    return link != nullptr && link->IsMissionInProgress();
}

}  // namespace FILE_LOCAL
}  // namespace

// The widgets and the avatar's observer lists hold plain pointers to this window, so both have to
// be released before it goes. UnbindAvatar returns at once when no avatar is bound.
CharacterInfoOverlay::~CharacterInfoOverlay() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
    UnbindAvatar();
}

CharacterInfoOverlay::CharacterInfoOverlay(const ClientContext& context) : mContext(context) {}

// The pointer is kept but not owned. Whoever destroys the link has to set another one or null here
// first, since each later use reads it from the slot.
void CharacterInfoOverlay::SetMissionLink(CharacterMissionLink* link) {
    FILE_LOCAL::MissionLinkSlot() = link;
}

CharacterMissionLink* CharacterInfoOverlay::GetMissionLink() {
    return FILE_LOCAL::MissionLinkSlot();
}

HUD* CharacterInfoOverlay::Hud() {
    return GameHudOf(GetHUD());
}

// Checks the slot number but not which, and gives null for a slot outside 0 to kSlotCount - 1.
UIWidget* CharacterInfoOverlay::GetSlotWidget(int32_t slot, SlotWidget which) const {
    return slot >= 0 && slot < kSlotCount ? mSlotWidgets[slot][which] : nullptr;
}

UIWidget* CharacterInfoOverlay::GetDisplayWidget(int32_t slot, DisplayWidget which) const {
    return slot >= 0 && slot < kSlotCount ? mDisplayWidgets[slot][which] : nullptr;
}

// ---- attachment ----

bool CharacterInfoOverlay::AttachWidget(UIWidget* widget) {
    // The base class attaches first, and if it refuses no widget is looked up and no callback is
    // added.
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    LookUpWidgets(widget);
    // Drops the rows the list's source holds at this point, so the award list starts empty.
    if (auto* awards = Get<UIListbox>(kAwardList); awards != nullptr && awards->GetDataSource()) {
        awards->GetDataSource()->Clear();
    }
    // Stays disabled until OnMissionSelected finds a selected row whose MissionStart is true.
    charinfo::SetEnabled(mWidgets[kStartMission], false);
    charinfo::SetShown(mWidgets[kShowMissionStatus], false);
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

// Walks kWidgetRows once from the top and registers this window on the rows that ask for it.
// Widgets that are not found stay null, and the rest of the class has to allow for that.
void CharacterInfoOverlay::LookUpWidgets(UIWidget* page) {
    UIWidget* achievements = nullptr;
    auto lookUpSlots = [this](UIBaseObject* under, const FILE_LOCAL::SlotRow(&rows)[3],
                              std::array<std::array<UIWidget*, 3>, kSlotCount>& into) {
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            for (size_t i = 0; i < 3; ++i) {
                // The longest path made here, "SoldierPage.Implant1Progress", has 28 characters,
                // so 96 leaves ample room; snprintf would cut a longer one short. The paths count
                // from 1 and the arrays from 0, hence slot + 1.
                char path[96];
                std::snprintf(path, sizeof(path), rows[i].format, slot + 1);
                into[slot][i] = FILE_LOCAL::Find(under, path, rows[i].type);
                if (rows[i].callback) {
                    FILE_LOCAL::Listen(into[slot][i], this, true);
                }
            }
        }
    };
    for (int32_t i = 0; i < kWidgetCount; ++i) {
        const FILE_LOCAL::WidgetRow& row = FILE_LOCAL::kWidgetRows[i];
        UIBaseObject* under = row.underAchievements ? achievements : page;
        mWidgets[i] = FILE_LOCAL::Find(under, row.path, row.type);
        if (row.callback) {
            FILE_LOCAL::Listen(mWidgets[i], this, true);
        }
        // Remembered as soon as it is found, because the rows under it and the display slots are
        // searched from it. The display slots are looked up at kAwardList, when this has been set.
        if (i == kAchievementsPage) {
            achievements = mWidgets[i];
        } else if (i == kKillText) {
            lookUpSlots(page, FILE_LOCAL::kImplantRows, mSlotWidgets);
        } else if (i == kAwardList) {
            lookUpSlots(achievements, FILE_LOCAL::kDisplayRows, mDisplayWidgets);
        }
    }
    // Sets the implant bars to zero, so they do not show a value from the layout before the first
    // refresh.
    for (const auto& slot : mSlotWidgets) {
        charinfo::SetProgress(slot[kImplantProgress], 0.0f);
    }
    if (mWidgets[kCertificationList] != nullptr) {
        (void)mWidgets[kCertificationList]->SetProperty("WantsInput", u"false");
    }
}

void CharacterInfoOverlay::DetachWidget() {
    (void)SaveLayout();
    // Mirrors LookUpWidgets: the same callback flags decide which widgets are let go, so each
    // registration has its removal. The pointers are nulled after that, as they must not outlive
    // the attachment. The layout was saved before this, while the widget was still attached.
    for (int32_t i = 0; i < kWidgetCount; ++i) {
        if (FILE_LOCAL::kWidgetRows[i].callback) {
            FILE_LOCAL::Listen(mWidgets[i], this, false);
        }
        mWidgets[i] = nullptr;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        for (size_t i = 0; i < 3; ++i) {
            if (FILE_LOCAL::kImplantRows[i].callback) {
                FILE_LOCAL::Listen(mSlotWidgets[slot][i], this, false);
            }
            if (FILE_LOCAL::kDisplayRows[i].callback) {
                FILE_LOCAL::Listen(mDisplayWidgets[slot][i], this, false);
            }
            mSlotWidgets[slot][i] = nullptr;
            mDisplayWidgets[slot][i] = nullptr;
        }
        // A kind of -1 marks an empty shortcut, which OnSlotPointer will not drag.
        mImplantShortcuts[slot].kind = -1;
    }
    // The base class goes last, after this window has left the callback lists of the page's
    // widgets.
    HUDWindow::DetachWidget();
}

// ---- showing and binding ----

void CharacterInfoOverlay::ObserveGameCodes(bool on) {
    // Without a session there is no object manager to register with or to leave, so the call does
    // nothing.
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    if (objects == nullptr) {
        return;
    }
    if (on) {
        (void)objects->AddCodeObserver(this, FILE_LOCAL::kPlayerAvatarChanged);
        for (uint32_t code : FILE_LOCAL::kMissionCodes) {
            (void)objects->AddCodeObserver(this, code);
        }
        return;
    }
    objects->RemoveCodeObserver(this, FILE_LOCAL::kPlayerAvatarChanged);
    for (uint32_t code : FILE_LOCAL::kMissionCodes) {
        objects->RemoveCodeObserver(this, code);
    }
}

// Shows exactly one of the two buttons: start when no mission runs, status when one does.
void CharacterInfoOverlay::ShowMissionButtons(bool missionRunning) {
    charinfo::SetShown(mWidgets[kStartMission], !missionRunning);
    charinfo::SetShown(mWidgets[kShowMissionStatus], missionRunning);
}

// Widgets other than the window's own are ignored, so the show of a child does not bind anything
// twice.
void CharacterInfoOverlay::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    ObserveGameCodes(true);
    ShowMissionButtons(FILE_LOCAL::MissionInProgress());
    // The status button can be pressed while the mission status is not yet on show. A missing HUD
    // counts as not shown.
    if (FILE_LOCAL::MissionInProgress()) {
        HUD* hud = Hud();
        charinfo::SetEnabled(mWidgets[kShowMissionStatus],
                             hud == nullptr || !hud->IsMissionStatusShown());
    }
    SessionFace* game = HUDSession();
    // A null avatar is allowed and just releases the old one. Binding comes before SelectTab,
    // since the refreshes there read mAvatar.
    BindAvatar(game != nullptr ? game->GetPlayerAvatar() : nullptr);
    SelectTab(mCurrentTab);
}

void CharacterInfoOverlay::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // Undoes OnShow, so a hidden window gets no notices or clock ticks. mCurrentTab is kept, and
    // the next show opens the same tab.
    ObserveGameCodes(false);
    UnbindAvatar();
    DropAwardSelection();
}

// The tab is set before the window is made visible, because OnShow opens whatever mCurrentTab
// names.
void CharacterInfoOverlay::ShowMissionTab() {
    mCurrentTab = kMissions;
    (void)SetVisible(true);
}

// Works on mAvatar, so BindAvatar calls it after setting the pointer and UnbindAvatar before
// clearing it. In the other order it would return without doing anything.
void CharacterInfoOverlay::ObserveAvatarCodes(bool on) {
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    if (objects == nullptr || mAvatar == nullptr) {
        return;
    }
    for (uint32_t code : kAvatarCodes) {
        on ? objects->AddObjectObserver(this, mAvatar, code)
           : objects->RemoveObjectObserver(this, mAvatar, code);
    }
}

// Releases the old avatar first, so its observers are removed while mAvatar still points to it.
// The class test comes before the static_cast, which checks nothing itself; null or another kind
// of object leaves the window unbound.
void CharacterInfoOverlay::BindAvatar(GameObject* object) {
    UnbindAvatar();
    if (object == nullptr || !IsOfClass(object, ObjectClassId::Avatar)) {
        return;
    }
    mAvatar = static_cast<Avatar*>(object);
    ObserveAvatarCodes(true);
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        // The clock drives the black ops timer through OnClock. The flag records that the
        // registration was made, as there may be no current manager at this point.
        clients->AddClockObserver(this, kClockCategory);
        mClockRegistered = true;
    }
}

// Does nothing when no avatar is bound, so it can be called twice in a row, as when hiding is
// followed by destruction.
void CharacterInfoOverlay::UnbindAvatar() {
    if (mAvatar == nullptr) {
        return;
    }
    ObserveAvatarCodes(false);
    mAvatar = nullptr;
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        // Cleared even if the manager has gone, because there is then nothing left to unregister
        // from.
        mClockRegistered = false;
    }
    // Clears the four tab bits, 0 to 3, and leaves any higher bits alone: 0x1B becomes 0x10. The
    // tabs are then filled again from the next avatar.
    mFilled &= ~0xFu;
}

// Lets go of both halves of an award drag: the selected row, by index -1, and the drag held by the
// HUD's manager.
void CharacterInfoOverlay::DropAwardSelection() {
    if (auto* awards = Get<UIListbox>(kAwardList)) {
        awards->SetSelectedItemIndex(-1);
    }
    HUD* hud = Hud();
    if (HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr) {
        drag->CancelAwardDrag();
    }
}

void CharacterInfoOverlay::SelectTab(int32_t tab) {
    mCurrentTab = tab;
    // Marks the tab as filled and answers whether the caller still has to fill it. With mFilled
    // 0b0001 and bit 1, the first call returns true and leaves 0b0011; a second call returns
    // false.
    const auto fill = [this](int32_t bit) {
        const bool filled = (mFilled & (1u << bit)) != 0;
        mFilled |= 1u << bit;
        return !filled;
    };
    switch (tab) {
        case kSoldier:
            if (fill(kSoldier)) {
                RefreshSummary();
                RefreshBfmImprint();
                RefreshImplants();
                RefreshCertifications();
            }
            break;
        case kAchievements:
            if (fill(kAchievements)) {
                RefreshDisplayedAwards();
            }
            break;
        case kEvents:
            if (fill(kEvents)) {
                // The filter's state lives in the check boxes, so writing it back through
                // SetFilterPair first makes the two boxes agree before the list is built from
                // them.
                SetFilterPair(IsFilterOn());
                RefreshEvents();
            }
            break;
        case kMissions:
            // Tested without being set, because RefreshMissions sets the bit itself once it has
            // got through.
            if ((mFilled & (1u << kMissions)) == 0) {
                RefreshMissions();
            }
            break;
        default:
            break;
    }
    // An award stays picked while the achievements tab is opened again; opening another tab drops
    // it.
    if (tab >= kSoldier && tab <= kMissions && tab != kAchievements) {
        DropAwardSelection();
    }
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (UIWidget* box = mWidgets[FILE_LOCAL::kTabBoxes[i]]) {
            // The box of the open tab takes no input, so a click cannot uncheck it and leave no
            // tab chosen. A tab number outside the range would match no i and hide all four pages.
            box->SetGetsInput(i != tab);
            charinfo::SetChecked(box, i == tab);
        }
        charinfo::SetShown(mWidgets[FILE_LOCAL::kTabPages[i]], i == tab);
    }
}

// ---- notices and the clock ----

void CharacterInfoOverlay::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // These codes are observed for the whole game and handled whatever their subject is. They
    // return here, before the test that lets through just the bound avatar's notices.
    switch (message->mCode) {
        case 0:
            BindAvatar(message->mSubject);
            // The tab has to be selected again, as the refreshes for the new avatar run from
            // SelectTab.
            SelectTab(mCurrentTab);
            return;
        case 12:
            // The status button takes the start button's place but stays disabled until code 16
            // arrives with a mission in progress, or the window is shown again.
            charinfo::SetShown(mWidgets[kStartMission], false);
            charinfo::SetShown(mWidgets[kShowMissionStatus], true);
            charinfo::SetEnabled(mWidgets[kShowMissionStatus], false);
            return;
        case 13:
        case 14:
            ShowMissionButtons(false);
            return;
        case 15:
            charinfo::SetEnabled(mWidgets[kShowMissionStatus], false);
            return;
        case 16:
            // Asks the link instead of assuming a mission, so the button stays disabled when none
            // is running.
            charinfo::SetEnabled(mWidgets[kShowMissionStatus], FILE_LOCAL::MissionInProgress());
            return;
        default:
            break;
    }
    // The rest are the bound avatar's own.
    if (mAvatar == nullptr || message->mSubject != mAvatar) {
        return;
    }
    // A code reaches this switch when ObserveAvatarCodes registers it, so a new case also needs
    // its number in kAvatarCodes.
    switch (message->mCode) {
        case 58:
            // Removes the observers and nulls mAvatar, so the handlers after this find no avatar
            // and leave it alone.
            UnbindAvatar();
            break;
        case 85:
        case 92:
        case 93:
        case 108:
        case 109:
        case 110:
        case 134:
        case 149:
            RefreshSummary();
            break;
        case 104:
        case 105:
            RefreshBfmImprint();
            break;
        case 106:
            RefreshCertifications();
            break;
        case 117:
            RefreshDisplayedAwards();
            break;
        case 127:
            RefreshEvents();
            break;
        case 140:
            // The code tells which message class this is, so the cast holds for as long as code
            // 140 is sent with that class. The same goes for 142 below.
            RefreshImplantSlot(static_cast<AvatarImplantStateChangedMessage*>(message)->GetSlot());
            break;
        case 142:
            RefreshImplantSlot(static_cast<AvatarImplantEnabledMessage*>(message)->GetFirst());
            break;
        case 141:
            RefreshImplants();
            break;
        case 143:
            for (int32_t slot = 0; slot < kSlotCount; ++slot) {
                RefreshImplantSlot(slot);
            }
            break;
        case 148:
            // Rebuilt at once if the player is looking at the missions; otherwise clearing the bit
            // puts the work off until SelectTab next opens that tab.
            if (mCurrentTab == kMissions) {
                RefreshMissions();
            } else {
                mFilled &= ~(1u << kMissions);
            }
            break;
        default:
            break;
    }
}

void CharacterInfoOverlay::OnClock(GameClock* clock) {
    // Lets the timer text through when more than 1000 clock units have passed: after an update at
    // 5000, a tick at 6000 is skipped and one at 6001 refreshes.
    if (clock == nullptr || clock->now - mBlackOpsTimerLastUpdate <= 1000) {
        return;
    }
    mBlackOpsTimerLastUpdate = clock->now;
    RefreshBlackOpsTimer();
}

void CharacterInfoOverlay::UpdateGameFrame(float seconds) {
    (void)seconds;
    // The length of the frame is ignored; what is counted is the number of frames.
    ++mFrameSteps;
    UpdateImplantTimers();
}

void CharacterInfoOverlay::Reset() {
    ClearAwardList();
    ResetDisplayedAwards();
}

// ---- inputs ----

void CharacterInfoOverlay::SendDisplayedAward(int32_t slot, int32_t award) {
    // A slot outside the range, a missing avatar or a missing host drops the request without a
    // notice.
    if (slot < 0 || slot >= kSlotCount || mAvatar == nullptr) {
        return;
    }
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    if (host == nullptr) {
        return;
    }
    // The slot is sent counting from 0, though the widget names count from 1. An award of -1,
    // which a right click sends, becomes 0xFFFFFFFF in the cast. Nothing is drawn here; the
    // displayed awards are refreshed when code 117 comes in.
    DisplayedAwardMessage message(mAvatar->GetGuid(), static_cast<uint32_t>(award),
                                  static_cast<uint32_t>(slot));
    host->SendUpstream(message);
}

void CharacterInfoOverlay::OnButtonPressed(UIWidget* button) {
    // Needed for more than tidiness: widgets that were not found are null in mWidgets, so a null
    // button would match the first missing one.
    if (button == nullptr) {
        return;
    }
    HUD* hud = Hud();
    if (button == mWidgets[kCloseButton]) {
        if (hud != nullptr) {
            hud->HideCharacterInfo();
        }
    } else if (button == mWidgets[kHelpButton]) {
        if (hud != nullptr) {
            hud->ShowHelpTopic("HUDCharacterPane");
        }
    } else if (button == mWidgets[kFlairButton]) {
        if (hud != nullptr) {
            hud->ShowFlairDialog();
        }
    } else if (button == mWidgets[kStatsButton]) {
        if (hud != nullptr) {
            hud->ShowStatisticsPane();
        }
    } else if (button == mWidgets[kBlackOpsButton]) {
        SessionFace* game = HUDSession();
        KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
        if (mAvatar != nullptr && mAvatar->TestFlag(GameObject::kFlagPrivileged) &&
            host != nullptr) {
            // Built and sent before Hide, since hiding leads to OnHide, which lets go of mAvatar.
            GenericObjectActionMessage message(mAvatar->GetGuid(), kLeaveBlackOpsAction);
            host->SendUpstream(message);
            Hide();
        }
    } else if (button == mWidgets[kAwardProgressButton]) {
        if (hud != nullptr) {
            hud->ShowAwardProgress();
        }
    } else if (button == mWidgets[kDateHeading] || button == mWidgets[kNameHeading] ||
               button == mWidgets[kTypeHeading] || button == mWidgets[kTitleHeading]) {
        SortAwardList(button);
    } else if (button == mWidgets[kStartMission]) {
        auto* list = Get<UIListbox>(kMissionList);
        UIData* row = list != nullptr ? list->GetSelectedItem() : nullptr;
        std::string name;
        // The mission comes from the selected row, so a press with nothing selected does nothing.
        if (row != nullptr && row->GetPropertyNarrow("Mission", name)) {
            StartSelectedMission(InternName(name.c_str()));
        }
    } else if (button == mWidgets[kShowMissionStatus]) {
        if (hud != nullptr) {
            hud->ShowMissionStatus();
        }
        // Stays disabled while the status is up; code 16 or the next OnShow can enable it again.
        charinfo::SetEnabled(button, false);
    }
}

// Reacts to the tab boxes and passes over others. The null test keeps a null box from matching a
// tab whose widget was not found.
void CharacterInfoOverlay::OnCheckboxSet(UIWidget* box) {
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (box != nullptr && box == mWidgets[FILE_LOCAL::kTabBoxes[i]]) {
            SelectTab(i);
            return;
        }
    }
}

// The check box itself is the store of the filter state; no member holds a copy that could drift
// from it.
bool CharacterInfoOverlay::IsFilterOn() const {
    return charinfo::IsChecked(mWidgets[kCompletedOn]);
}

// Makes the two boxes act as a pair of radio buttons: the checked one takes no input, so it can be
// left just by pressing the other. Either may be missing.
void CharacterInfoOverlay::SetFilterPair(bool filterOn) {
    if (UIWidget* on = mWidgets[kCompletedOn]) {
        charinfo::SetChecked(on, filterOn);
        on->SetGetsInput(!filterOn);
    }
    if (UIWidget* off = mWidgets[kCompletedOff]) {
        charinfo::SetChecked(off, !filterOn);
        off->SetGetsInput(filterOn);
    }
}

void CharacterInfoOverlay::OnCheckboxPressed(UIWidget* box) {
    if (box == nullptr) {
        return;
    }
    if (box == mWidgets[kCompletedOn] || box == mWidgets[kCompletedOff]) {
        // Has to come before RefreshEvents, which reads the filter back from the box.
        SetFilterPair(box == mWidgets[kCompletedOn]);
        RefreshEvents();
        return;
    }
    // FindSlot gives -1 for boxes that are not an implant's, so OnImplantCheck gets a valid index.
    const int32_t slot = FindSlot(box, kImplantCheck);
    if (slot >= 0) {
        OnImplantCheck(slot, charinfo::IsChecked(box));
    }
}

// The slot is used as an array index unchecked and must come from FindSlot.
void CharacterInfoOverlay::OnImplantCheck(int32_t slot, bool checked) {
    SessionFace* game = HUDSession();
    const auto index = static_cast<uint32_t>(slot);
    // The box shows the request; a refused one snaps back at once, the
    // server's answer refreshes the slot.
    const bool accepted =
        game != nullptr && (checked ? game->ImplantControl().ActivateImplant(index)
                                    : game->ImplantControl().DeactivateImplant(index));
    // A missing session counts as a refusal. The box has already changed by the press, so undoing
    // it means setting the opposite of checked.
    if (!accepted) {
        charinfo::SetChecked(mSlotWidgets[slot][kImplantCheck], !checked);
    }
}

// The null test matters because slots whose widgets were not found hold null and would match a
// null widget. -1 means no slot.
int32_t CharacterInfoOverlay::FindSlot(const UIWidget* widget, SlotWidget which) const {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (widget != nullptr && mSlotWidgets[slot][which] == widget) {
            return slot;
        }
    }
    return -1;
}

// Matches the slot's page alone, so a name text or an icon passed here gives -1.
int32_t CharacterInfoOverlay::FindDisplay(const UIWidget* widget) const {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (widget != nullptr && mDisplayWidgets[slot][kDisplayPage] == widget) {
            return slot;
        }
    }
    return -1;
}

bool CharacterInfoOverlay::OnMessage(UIWidget* widget, const UIMessage& message) {
    // The slots get a look at button presses first, but the base class still receives the message
    // and its answer is the one returned.
    if (message.kind == UIMessage::LeftButtonDown || message.kind == UIMessage::RightButtonDown) {
        OnSlotPointer(widget, message);
    }
    return HUDWindow::OnMessage(widget, message);
}

void CharacterInfoOverlay::OnSlotPointer(UIWidget* widget, const UIMessage& message) {
    const bool left = message.kind == UIMessage::LeftButtonDown;
    HUD* hud = Hud();
    HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
    const int32_t implant = FindSlot(widget, kImplantGrid);
    // A press on an implant grid ends here for both buttons, whether or not a drag begins.
    if (implant >= 0 && mCurrentTab == kSoldier && mAvatar != nullptr) {
        Implants* implants = mAvatar->GetImplants();
        const auto index = static_cast<uint32_t>(implant);
        // A drag starts from an occupied slot whose implant is not automatic, with a shortcut to
        // carry and nothing else being dragged. A type or kind of -1 means there is none.
        if (left && implants != nullptr && implants->GetImplantType(index) != -1 &&
            !implants->IsAutomatic(index) && drag != nullptr &&
            drag->GetDraggedObject() == nullptr && mImplantShortcuts[implant].kind != -1) {
            drag->ClearShortcutDrag();
            drag->BeginShortcutDrag(mImplantShortcuts[implant]);
        }
        // The cast holds because FindSlot matched kImplantGrid, which is looked up as a grid.
        static_cast<UIGrid*>(widget)->ClearSelection();
        return;
    }
    const int32_t display = FindDisplay(widget);
    if (display < 0 || mCurrentTab != kAchievements) {
        return;
    }
    // A right press empties the display slot by sending -1; a left press drops the award being
    // dragged into it.
    if (!left) {
        SendDisplayedAward(display, -1);
    } else if (drag != nullptr && drag->IsAwardDragged()) {
        SendDisplayedAward(display, drag->GetDraggedAward());
        // Comes after the send, because it cancels the drag that the award number was read from.
        DropAwardSelection();
    }
}

// The event list is listened to as well, but selecting a row there does nothing; its rows react to
// a double click.
void CharacterInfoOverlay::OnListboxSelect(UIWidget* list) {
    if (list == nullptr) {
        return;
    }
    if (list == mWidgets[kAwardList]) {
        OnAwardSelected();
    } else if (list == mWidgets[kMissionList]) {
        OnMissionSelected();
    }
}

void CharacterInfoOverlay::OnListboxDoubleClick(UIWidget* list) {
    if (list == nullptr) {
        return;
    }
    UIData* row = static_cast<UIListbox*>(list)->GetSelectedItem();
    if (list == mWidgets[kMissionList]) {
        std::string name;
        // RowFlag is asked first, with false as the fallback, and the row is used just when it
        // answers true. This is what guards the row pointer when nothing is selected.
        if (charinfo::RowFlag(row, "MissionStart", false) &&
            row->GetPropertyNarrow("Mission", name)) {
            StartSelectedMission(InternName(name.c_str()));
        }
        return;
    }
    // Only rows of done events go on, as a pending event has no message to show again.
    if (list != mWidgets[kEventList] || !charinfo::RowFlag(row, "IsChecked", false)) {
        return;
    }
    // Copied out of the row before Hide, so the text no longer depends on the list once the window
    // closes.
    std::string key;
    (void)row->GetPropertyNarrow("EventSign", key);
    HUD* hud = Hud();
    auto* help =
        hud != nullptr ? hud->GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp) : nullptr;
    // Tested before Hide, so the window stays open when there is no help window to take the
    // message.
    if (help == nullptr) {
        return;
    }
    Hide();
    // A done event's message shows again at once, for a minute.
    help->QueueHelp(InternName(key.c_str()), nullptr, nullptr, 60.0f, true);
}

// Fits the row templates of two lists again once the window's own page has been laid out; notices
// for other pages are ignored.
void CharacterInfoOverlay::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != GetWidget()) {
        return;
    }
    for (Widget which : {kCertificationList, kEventList}) {
        StretchRowTemplate(Get<UIListbox>(which));
    }
}
