/*
 * Runs a terminal screen that is built once for either a squad or a platoon leader and then kept
 * current by clock ticks and object messages. Open picks the page, collects its widgets and
 * registers with the clock and the watched objects; DetachWidget undoes all of that. Between the
 * two, OnClock rewrites the timers and enables buttons from the squad handler's state, while a
 * pressed button sends its number to the server side through the session. The command buttons and
 * home-base lines are known by position, so index 0 is number 1 throughout. Leaving the screen
 * goes through Close, which hides the widget.
 */
#include "knclient/terminals/MainTerminalUI.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/links/MainTerminalSquads.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Shared by every instance and not owned here: nothing in this code deletes it. Whoever sets it
// must clear it through SetSquads before the handler goes away. Each reader checks for null first.
MainTerminalSquads* gSquads = nullptr;

constexpr uint32_t kTerminalCodes[] = {GameObject_EmpireChanged, GameObject_Destroyed,
                                       GameObject_Deleting};
constexpr uint32_t kBuildingCodes[] = {Building_PowerStateChanged, Building_SpawnAllowedChanged};
// NotifyObjectChanged splits these in two: the platoon codes may lead to a switch of page, while
// the other four close the screen.
constexpr uint32_t kAvatarCodes[] = {GameObject_Destroyed,          GameObject_Deleting,
                                     Avatar_SquadChanged,           Avatar_SquadPositionChanged,
                                     Avatar_PlatoonPositionChanged, Avatar_PlatoonChanged};

std::u16string Text(StringTable& strings, const std::string& key) {
    return strings.GetString(key.c_str());
}

// The text of a key made with a seconds count, "%5.2f" in the key itself.
std::u16string SecondsText(StringTable& strings, const char* prefix, uint32_t milliseconds) {
    // The number is padded to five characters: 12500 ms gives "^12.50~" after the prefix, and 2500
    // ms gives "^ 2.50~" with a leading space. snprintf cuts off a key that would not fit, so a
    // much longer prefix needs a larger buffer.
    char key[128];
    (void)std::snprintf(key, sizeof(key), "%s^%5.2f~", prefix,
                        static_cast<double>(milliseconds) * 0.001);
    return Text(strings, key);
}

void Listen(UIWidget* widget, UIEventCallback* callback, bool on) {
    SetWidgetListening(widget, callback, on);
}

}  // namespace FILE_LOCAL
}  // namespace

void MainTerminalUI::SetSquads(MainTerminalSquads* squads) {
    FILE_LOCAL::gSquads = squads;
}

MainTerminalSquads* MainTerminalUI::GetSquads() {
    return FILE_LOCAL::gSquads;
}

MainTerminalUI::MainTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalUI(context, terminal), mTerminal(terminal) {}

MainTerminalUI::~MainTerminalUI() {
    // A base class destructor can no longer reach this override, so the clock and object
    // registrations that hold this pointer have to be dropped here.
    MainTerminalUI::DetachWidget();
}

// True just when a platoon exists and the player's own character leads it; an ordinary platoon
// member gets the squad page.
bool MainTerminalUI::LeadsPlatoon() const {
    MainTerminalSquads* squads = GetSquads();
    return squads != nullptr && squads->HasPlatoon() &&
           squads->IsPlatoonLeader(squads->GetPlayerCharacterId());
}

// 0 stands for no building, which covers a missing terminal, a terminal without a root parent and
// a root of another kind. Callers have to test for 0 before comparing guids.
uint16_t MainTerminalUI::RootBuildingGuid() const {
    GameObject* root = mTerminal != nullptr ? mTerminal->GetRootParent() : nullptr;
    return root != nullptr && root->IsKindOf(ObjectClassId::Building) ? root->GetGuid() : 0;
}

bool MainTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
    (void)SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetHUDPage() : nullptr;
    // With no HUD page there is nothing to build: the call still succeeds, but no clock or object
    // is registered and the widget pointers stay null.
    if (root == nullptr) {
        return true;
    }
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, kClockCategory);
        // Remembered apart from the page, because the lookup below can still fail after this point
        // and DetachWidget must remove the observer in that case too.
        mClockRegistered = true;
    }
    // Fixed for the life of this page. ReopenIfModeChanged later compares the player's current
    // leadership with it.
    mPlatoonMode = LeadsPlatoon();
    const std::string mode = mPlatoonMode ? "Platoon" : "Squad";
    const int32_t buttons = mPlatoonMode ? kPlatoonButtons : kSquadButtons;
    const int32_t lines = mPlatoonMode ? kPlatoonLines : kSquadLines;
    mPage = Find<UIPage>(root, "MainTerminal_" + mode, UITypeId::Page);
    if (mPage == nullptr) {
        klog::Warning("MainTerminalUI", "Open", "The HUD has no page \"MainTerminal_%s\"",
                      mode.c_str());
        return false;
    }
    (void)AttachWidget(mPage);
    FILE_LOCAL::Listen(mPage, this, true);
    mCancelButton = Find<UIButton>(mPage, "CancelButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(mPage, "HelpButton", UITypeId::Button);
    FILE_LOCAL::Listen(mCancelButton, this, true);
    FILE_LOCAL::Listen(mHelpButton, this, true);
    for (int32_t i = 1; i <= buttons; ++i) {
        auto* button = Find<UIButton>(mPage, "Button" + std::to_string(i), UITypeId::Button);
        FILE_LOCAL::Listen(button, this, true);
        // A missing button is stored as null instead of being skipped, since the index gives the
        // command number. If Button2 were left out, Button3 would send command 2.
        mCommandButtons.push_back(button);
        if (button != nullptr) {
            button->SetText(FILE_LOCAL::Text(
                Context().strings, "@MainTerminal_" + mode + "_Button" + std::to_string(i)));
        }
    }
    mTimerText = Find<UIText>(mPage, "TimerText", UITypeId::Text);
    mPlatoonTimerText = Find<UIText>(mPage, "PlatoonTimerText", UITypeId::Text);
    for (int32_t i = 1; i <= lines; ++i) {
        mHomeBaseTexts.push_back(Find<UIText>(mPage, "Text" + std::to_string(i), UITypeId::Text));
    }
    UpdateHomeBaseTexts();
    SessionFace* game = HUDSession();
    mPlayerAvatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    GameObject* rootParent = mTerminal != nullptr ? mTerminal->GetRootParent() : nullptr;
    mRootBuilding = rootParent != nullptr && rootParent->IsKindOf(ObjectClassId::Building)
                        ? rootParent
                        : nullptr;
    // Comes last because Watch registers whatever the terminal, building and avatar pointers hold
    // at that moment.
    Watch(true);
    return true;
}

// Adds or removes the observers for all three objects as one set. The mWatching test keeps adds
// and removes paired, so a repeated call does nothing. Removal uses the current pointers, so call
// Watch(false) before changing one of them and Watch(true) afterwards.
void MainTerminalUI::Watch(bool on) {
    GameObjectManager* objects = SessionObjects();
    if (objects == nullptr || on == mWatching) {
        return;
    }
    auto apply = [&](GameObject* object, const uint32_t* codes, size_t count) {
        // A null object simply registers nothing, which lets a dropped avatar or terminal be left
        // out while the others stay watched.
        for (size_t i = 0; object != nullptr && i < count; ++i) {
            if (on) {
                objects->AddObjectObserver(this, object, codes[i]);
            } else {
                objects->RemoveObjectObserver(this, object, codes[i]);
            }
        }
    };
    apply(mTerminal, FILE_LOCAL::kTerminalCodes, std::size(FILE_LOCAL::kTerminalCodes));
    apply(mRootBuilding, FILE_LOCAL::kBuildingCodes, std::size(FILE_LOCAL::kBuildingCodes));
    apply(mPlayerAvatar, FILE_LOCAL::kAvatarCodes, std::size(FILE_LOCAL::kAvatarCodes));
    mWatching = on;
}

void MainTerminalUI::Close() {
    if (GetWidget() != nullptr) {
        Hide();
    }
}

// Can run more than once, for example on closing and again from the destructor: pointers and flags
// are reset as each part is released, so a later call finds nothing left to undo.
void MainTerminalUI::DetachWidget() {
    if (mPage != nullptr) {
        (void)mPage->SetVisible(false);
        FILE_LOCAL::Listen(mPage, this, false);
    }
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCancelButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mTimerText), static_cast<UIWidget*>(mPlatoonTimerText)}) {
        FILE_LOCAL::Listen(widget, this, false);
    }
    for (UIButton* button : mCommandButtons) {
        FILE_LOCAL::Listen(button, this, false);
    }
    mCommandButtons.clear();
    mHomeBaseTexts.clear();
    mCancelButton = mHelpButton = nullptr;
    mTimerText = mPlatoonTimerText = nullptr;
    mPage = nullptr;
    // Must precede the two resets below, as the removal still needs the building and avatar
    // pointers.
    Watch(false);
    mRootBuilding = nullptr;
    mPlayerAvatar = nullptr;
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseViewsOfClass(ObjectClassId::MainTerminal);
        }
    }
}

void MainTerminalUI::OnHide(UIWidget* widget) {
    // Hiding some other widget is ignored, and so is a hide that arrives after DetachWidget has
    // reset mPage.
    if (widget != nullptr && widget == mPage) {
        if (HUD* hud = GetOwningHUD()) {
            hud->CloseViewsOfClass(ObjectClassId::MainTerminal);
        }
    }
}

void MainTerminalUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || mPage == nullptr) {
        return;
    }
    if (button == mCancelButton) {
        Close();
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD()) {
            hud->ShowHelpTopic(kHelpTopic);
        }
    } else if (PressCommandButton(button)) {
        Close();
    }
}

// Turns the button into its number, index plus one. The result is false both for a button that is
// not a command and for a command that was sent, so false alone does not tell that nothing
// happened.
bool MainTerminalUI::PressCommandButton(UIWidget* button) {
    int32_t number = 0;
    for (size_t i = 0; i < mCommandButtons.size(); ++i) {
        if (button != nullptr && mCommandButtons[i] == button) {
            number = static_cast<int32_t>(i) + 1;
        }
    }
    if (number == 0) {
        return false;
    }
    // This button is handled locally and sends no squad command, which is also why OnClock leaves
    // it enabled during uploads and countdowns.
    if (number == kPlayerPaneCommand) {
        if (HUD* hud = GetOwningHUD()) {
            hud->ShowPlayerPane();
        }
        return true;
    }
    // The screen stays, showing the upload until the squad handler ends it.
    if (MainTerminalSquads* squads = GetSquads()) {
        // From the next tick OnClock sees this flag, shows the uploading line and disables the
        // command buttons, which keeps a second command from being pressed meanwhile.
        squads->SetUploading(true);
    }
    if (SessionFace* game = HUDSession()) {
        (void)game->Managers().SendSquadMainTerminal(static_cast<uint32_t>(number));
    }
    return false;
}

bool MainTerminalUI::IsHomeBaseHere(const SquadHomeBase& base) const {
    SessionFace* game = HUDSession();
    const uint16_t here = RootBuildingGuid();
    // The zero test matters: a terminal outside a building yields 0, and a base that was never set
    // would otherwise match it. The zone is compared as well, so building 12 in zone 3 is not
    // taken for building 12 in zone 5.
    return base.building != 0 && base.building == here && game != nullptr &&
           base.zone == game->GetZone();
}

void MainTerminalUI::OnClock(GameClock* clock) {
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // The avatar is asked from the session on every tick, not taken from mPlayerAvatar, so its
    // loss is noticed even without a message.
    if (mTerminal == nullptr || avatar == nullptr) {
        Close();
        return;
    }
    const uint32_t now = clock != nullptr ? clock->now : Context().clock.now;
    MainTerminalSquads* squads = GetSquads();
    bool platoonTimer = false;
    if (mTimerText != nullptr) {
        bool enabled = true;
        std::u16string line;
        const uint32_t nextSquad = squads != nullptr ? squads->GetNextSquadCommandTime() : 0;
        const uint32_t nextPlatoon = squads != nullptr ? squads->GetNextPlatoonCommandTime() : 0;
        // An upload takes precedence over the countdown. When neither applies, the line stays
        // empty, and setting it clears the previous text.
        if (squads != nullptr && squads->IsUploading()) {
            line = FILE_LOCAL::Text(Context().strings, "@MainTerminal_UploadingCommand");
            enabled = false;
        } else if (now < nextSquad) {
            // Subtracting is sound only because now is below nextSquad; the unsigned difference
            // would otherwise wrap to a huge count.
            line = FILE_LOCAL::SecondsText(Context().strings, "@MainTerminal_TimeTilNextCommand",
                                           nextSquad - now);
            enabled = false;
        }
        mTimerText->SetText(line);
        SquadHomeBase squadBase;
        const bool hasSquad = squads != nullptr && squads->GetSquadHomeBase(squadBase);
        const bool platoonHeld = now < nextPlatoon;
        for (size_t i = 0; i < mCommandButtons.size(); ++i) {
            UIButton* button = mCommandButtons[i];
            if (button == nullptr) {
                continue;
            }
            const int32_t number = static_cast<int32_t>(i) + 1;
            bool on = enabled;
            switch (number) {
                case 1:
                    // Disabled when the squad's base is already this building.
                    on = enabled && !(hasSquad && IsHomeBaseHere(squadBase));
                    break;
                case 2:
                case 6:
                    // Needs an existing base with both a zone and a building.
                    on = enabled && hasSquad && squadBase.zone != 0 && squadBase.building != 0;
                    break;
                case 4:
                case 8:
                    on = true;
                    break;
                // Disabled only inside a building where no squad reports a base elsewhere.
                // Positions without a base record do not count: with two bases here and the third
                // unknown, allHere stays true. Outside a building the guid is 0, so the button
                // follows the upload and squad timer alone.
                case 5: {
                    bool allHere = true;
                    if (squads == nullptr || !squads->HasPlatoon()) {
                        allHere = true;
                    } else {
                        for (int32_t position = 0; position < 3; ++position) {
                            SquadHomeBase base;
                            if (squads->GetPlatoonSquadHomeBase(position, base) &&
                                !IsHomeBaseHere(base)) {
                                allHere = false;
                            }
                        }
                    }
                    on = enabled && !(RootBuildingGuid() != 0 && allHere);
                    break;
                }
                default:
                    break;
            }
            // Applied after the switch so that the platoon timer overrides its result. Since
            // platoonTimer is set only when such a button exists, the four-button squad page
            // leaves the platoon countdown empty.
            if (number >= 5 && number <= 7 && platoonHeld) {
                on = false;
                platoonTimer = true;
            }
            button->SetEnabled(on);
        }
        if (squads != nullptr && squads->TakeHomeBasesChanged()) {
            UpdateHomeBaseTexts();
        }
    }
    if (mPlatoonTimerText != nullptr) {
        const uint32_t nextPlatoon = squads != nullptr ? squads->GetNextPlatoonCommandTime() : 0;
        mPlatoonTimerText->SetText(
            platoonTimer ? FILE_LOCAL::SecondsText(Context().strings,
                                                   "@MainTerminal_TimerTilNextPlatoonCommand",
                                                   nextPlatoon - now)
                         : std::u16string());
    }
    // The unsigned difference stays right when the clock wraps past its maximum. Buttons and
    // timers are refreshed on each tick, the distance only after 250 ms or more.
    if (now - mLastDistanceCheck >= kDistanceCheckMs) {
        mLastDistanceCheck = now;
        const Vector3d& a = avatar->GetPosition();
        const Vector3d& b = mTerminal->GetPosition();
        const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Height counts too: offsets of 6, 4 and 0 give about 7.21 and close the screen, while 4,
        // 4 and 4 give about 6.93 and keep it open.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= static_cast<double>(kCloseDistance)) {
            Close();
        }
    }
}

std::u16string MainTerminalUI::HomeBaseText(int32_t line, const SquadHomeBase& base) const {
    const std::string number = std::to_string(line);
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    const ZoneBuildingInfo* info =
        base.building != 0 && zones != nullptr
            ? zones->FindBuildingInfo(static_cast<uint32_t>(base.zone), base.building)
            : nullptr;
    const char* zoneCode = GetZoneCode(base.zone);
    if (info == nullptr || info->GetObjectName().IsNull() || zoneCode == nullptr) {
        return FILE_LOCAL::Text(Context().strings, "@MainTerminal_HomeBaseText_NotSet" + number);
    }
    return FILE_LOCAL::Text(Context().strings, "@MainTerminal_HomeBaseText" + number + "^@" +
                                                   info->GetObjectName().c_str() + "~^@" +
                                                   zoneCode + "~");
}

void MainTerminalUI::UpdateHomeBaseTexts() {
    MainTerminalSquads* squads = GetSquads();
    for (size_t i = 0; i < mHomeBaseTexts.size(); ++i) {
        UIText* text = mHomeBaseTexts[i];
        if (text == nullptr) {
            continue;
        }
        const int32_t line = static_cast<int32_t>(i) + 1;
        SquadHomeBase base;
        if (!mPlatoonMode) {
            const bool known = squads != nullptr && squads->GetSquadHomeBase(base);
            // A failed query falls back to a default base, so nothing it may have left in the
            // local is shown.
            text->SetText(HomeBaseText(line, known ? base : SquadHomeBase{}));
        } else if (squads != nullptr && squads->HasPlatoon() &&
                   squads->GetPlatoonSquadHomeBase(line - 1, base)) {
            text->SetText(HomeBaseText(line, base));
        } else {
            text->SetText(std::u16string());
        }
    }
}

bool MainTerminalUI::ReopenIfModeChanged() {
    if (LeadsPlatoon() == mPlatoonMode) {
        return false;
    }
    if (MainTerminalSquads* squads = GetSquads(); squads != nullptr && mTerminal != nullptr) {
        // The guid is handed over before closing, while mTerminal is still at hand, so that the
        // handler knows which terminal to open again with the other page.
        squads->SetTerminalToReopen(mTerminal->GetGuid());
    }
    Close();
    return true;
}

void MainTerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    const uint32_t code = message->mCode;
    if (mPlayerAvatar != nullptr && message->mSubject == mPlayerAvatar) {
        if (code == Avatar_PlatoonChanged || code == Avatar_PlatoonPositionChanged) {
            // Several platoon messages can arrive for one change; once the reopening has been
            // requested, later ones are ignored. A change that leaves the leadership as it was
            // keeps the screen open.
            if (!mReopenPending && ReopenIfModeChanged()) {
                mReopenPending = true;
            }
            return;
        }
        // The avatar is unregistered while its pointer is still held, then the terminal and
        // building are registered again without it. Dropping the pointer keeps a later
        // DetachWidget from touching an avatar that may be gone.
        Watch(false);
        mPlayerAvatar = nullptr;
        Watch(true);
        Close();
        return;
    }
    if (mTerminal != nullptr && message->mSubject == mTerminal) {
        if (code == GameObject_Destroyed || code == GameObject_EmpireChanged ||
            code == GameObject_Deleting) {
            Watch(false);
            // With the terminal cleared, a tick that still arrives closes the screen instead of
            // reading its position. The base class gets the message only after this, and the
            // screen then closes whatever the code was.
            mTerminal = nullptr;
            mRootBuilding = nullptr;
            Watch(true);
        }
        TerminalUI::NotifyObjectChanged(message);
        Close();
        return;
    }
    if (mRootBuilding != nullptr && message->mSubject == mRootBuilding) {
        TerminalUI::NotifyObjectChanged(message);
        if (code == Building_PowerStateChanged || code == Building_SpawnAllowedChanged) {
            Close();
        }
        return;
    }
    TerminalUI::NotifyObjectChanged(message);
}
