/*
 * Drives the uplink dialog from two maps filled in Bind: list rows by ability number, and ability
 * numbers by button. Open starts the player watch and the clock; each due tick runs UpdateTimers,
 * which rewrites the rows and buttons from the avatar's uplink state. Digits and button presses
 * both go through TryUseAbility, which checks everything again before it sends a request or starts
 * map targeting. Close ends the watch and the clock but keeps the maps, which last until Unbind.
 */
#include "knclient/hud/views/HUDUplinkAbilitiesPane.h"

#include <cwctype>

#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/UplinkZoneRules.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// The position in the table is the ability number, so the order has to match kOrbitalStrike and
// the numbers the avatar's uplink methods take. The id is compared with the "abilityId" property
// of rows and buttons.
struct AbilityRow {
    const char16_t* id;
    int32_t request;
};
// By ability number; the orbital strike sends nothing (the map targets it).
constexpr AbilityRow kAbilities[] = {
    {u"reveal_friendlies", 0}, {u"reveal_enemies", 1}, {u"emp", 3},
    {u"orbital_strike", -1},   {u"recall_squad", 9},   {u"recall_platoon", 10}};

// Without a session or its client objects the avatar counts as outside, so this test alone does
// not block an ability.
bool IsOutside(Avatar& avatar) {
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    return clients == nullptr || clients->ObjectOf(avatar).IsOutside();
}

int32_t CurrentZone() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetZone() : 0;
}

void SetRow(UIData* row, const char* name, const std::u16string& value) {
    if (row != nullptr) {
        (void)row->SetProperty(name, value);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Close returns early when the dialog is not open and then leaves the clock alone. The separate
// StopClock makes sure that no clock observer outlives this object.
HUDUplinkAbilitiesPane::~HUDUplinkAbilitiesPane() {
    BeginDestruction();
    HUDUplinkAbilitiesPane::Unbind();
    StopClock();
}

// The match is exact, including case: "emp" gives 2, while "EMP" gives -1.
int32_t HUDUplinkAbilitiesPane::AbilityOf(const std::u16string& id) {
    for (int32_t i = 0; i < kAbilityCount; ++i) {
        if (id == FILE_LOCAL::kAbilities[i].id) {
            return i;
        }
    }
    return -1;
}

// The range is checked before the table is indexed. Ability 2 gives request 3 and ability 4 gives
// 9, so the two numberings must not be mixed.
int32_t HUDUplinkAbilitiesPane::RequestCodeOf(int32_t ability) {
    return ability >= 0 && ability < kAbilityCount ? FILE_LOCAL::kAbilities[ability].request : -1;
}

void HUDUplinkAbilitiesPane::Bind() {
    HUDDialogController::Bind();
    UIWidget* dialog = GetDialog();
    if (dialog == nullptr) {
        return;
    }
    mCancelButton = static_cast<UIButton*>(FindPart("CancelButton", UITypeId::Button, true));
    auto* list = static_cast<UIListbox*>(FindPart("AbilityListbox", UITypeId::Listbox, false));
    // A missing list or data source only leaves the row map empty; the buttons below are still
    // bound.
    if (UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr) {
        UIObjectList rows;
        source->GetChildren(rows);
        for (UIBaseObject* object : rows) {
            std::u16string id;
            if (object == nullptr || !object->GetProperty("abilityId", id)) {
                continue;
            }
            const int32_t ability = AbilityOf(id);
            if (ability >= 0) {
                // The first row of an ability wins.
                (void)mAbilityRows.emplace(ability, static_cast<UIData*>(object));
            }
        }
    }
    UIObjectList children;
    dialog->GetChildren(children);
    for (UIBaseObject* object : children) {
        std::u16string id;
        if (object == nullptr || !object->IsA(UITypeId::Button) ||
            !object->GetProperty("abilityId", id) || AbilityOf(id) < 0) {
            continue;
        }
        auto* button = static_cast<UIButton*>(object);
        // The map is keyed by button, so several buttons may share one ability. The callback is
        // added only for a newly recorded button that lacks it, so a press is not reported twice.
        if (mAbilityButtons.emplace(button, AbilityOf(id)).second && !button->HasCallback(this)) {
            button->AddCallback(this);
        }
    }
}

void HUDUplinkAbilitiesPane::Unbind() {
    Close();
    auto* cancel = static_cast<UIWidget*>(mCancelButton);
    Forget(cancel);
    mCancelButton = nullptr;
    // The map is the record of which buttons hold a callback to this object, so the callbacks are
    // removed before it is cleared.
    for (auto& [button, ability] : mAbilityButtons) {
        (void)ability;
        button->RemoveCallback(this);
    }
    mAbilityButtons.clear();
    mAbilityRows.clear();
    HUDDialogController::Unbind();
}

bool HUDUplinkAbilitiesPane::Open() {
    if (IsOpen() || !ShowDialog()) {
        return false;
    }
    WatchPlayer();
    // The first tick after showing refreshes, however long ago the last was.
    mNextUpdate = 0;
    // Without a current object manager the dialog still opens, but no ticks arrive and the flag
    // stays false, so that StopClock has nothing to remove.
    if (!mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->AddClockObserver(this, kClockCategory);
            mClockRegistered = true;
        }
    }
    return true;
}

void HUDUplinkAbilitiesPane::Close() {
    if (!IsOpen()) {
        return;
    }
    HideDialog();
    UnwatchPlayer();
    StopClock();
}

// The flag makes repeated calls harmless. It is cleared even when the manager is already gone, so
// the next Open registers afresh.
void HUDUplinkAbilitiesPane::StopClock() {
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
}

void HUDUplinkAbilitiesPane::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // The deleted object is forgotten before Close runs, because Close goes on to unwatch the
    // player.
    if (message->mCode == GameObject_Deleting) {
        ForgetDeleted(message->mSubject);
    }
    if (message->mCode == Game_PlayerAvatarChanged || message->mCode == GameObject_Destroyed ||
        message->mCode == GameObject_Deleting) {
        Close();
    }
}

void HUDUplinkAbilitiesPane::OnClock(GameClock* clock) {
    if (clock == nullptr || clock->now < mNextUpdate) {
        return;
    }
    // The next time counts from this tick, not from the missed deadline, so a long gap causes one
    // refresh and no burst. A refresh at 12300 skips a tick at 12700 and runs again from 12800.
    mNextUpdate = clock->now + kRefreshMilliseconds;
    UpdateTimers();
}

void HUDUplinkAbilitiesPane::UpdateTimers() {
    Avatar* avatar = static_cast<Avatar*>(GetWatchedAvatar());
    // Without an avatar there is nothing to ask about readiness, so all rows and buttons are
    // hidden instead of keeping old times.
    if (avatar == nullptr) {
        for (auto& [ability, row] : mAbilityRows) {
            (void)ability;
            FILE_LOCAL::SetRow(row, "IsVisible", u"false");
        }
        for (auto& [button, ability] : mAbilityButtons) {
            (void)ability;
            button->SetVisible(false);
        }
        return;
    }
    for (auto& [ability, row] : mAbilityRows) {
        if (!avatar->CanUseUplink(ability)) {
            FILE_LOCAL::SetRow(row, "IsVisible", u"false");
            continue;
        }
        FILE_LOCAL::SetRow(row, "IsVisible", u"true");
        std::u16string time;
        if (avatar->IsUplinkReady(ability)) {
            time = mContext.strings.GetString("@UplinkAbilitiesReady");
        } else {
            char16_t buffer[32];
            // The remaining time is in milliseconds and the formatter gets seconds: 90000 is
            // passed as 90.
            time = FormatDuration(buffer, avatar->GetUplinkTimeRemaining(ability) / 1000, true);
        }
        FILE_LOCAL::SetRow(row, "Time", time);
    }
    const bool outside = FILE_LOCAL::IsOutside(*avatar);
    const int32_t zone = FILE_LOCAL::CurrentZone();
    for (auto& [button, ability] : mAbilityButtons) {
        if (!avatar->CanUseUplink(ability)) {
            button->SetVisible(false);
            continue;
        }
        button->SetVisible(true);
        // The buttons are stricter than the rows: a row can read ready while its button is
        // disabled because of the zone or because the avatar is indoors.
        button->SetEnabled(avatar->IsUplinkReady(ability) && IsUplinkAllowedInZone(ability, zone) &&
                           outside);
    }
}

// The checks of UpdateTimers are repeated here because a button's state can be up to a refresh old
// and a digit key does not look at the button at all. The range test comes before the calls that
// take the number.
bool HUDUplinkAbilitiesPane::TryUseAbility(int32_t ability) {
    Avatar* avatar = static_cast<Avatar*>(GetWatchedAvatar());
    if (avatar == nullptr || ability < 0 || ability >= kAbilityCount ||
        !avatar->CanUseUplink(ability) ||
        !IsUplinkAllowedInZone(ability, FILE_LOCAL::CurrentZone()) ||
        !avatar->IsUplinkReady(ability) || !FILE_LOCAL::IsOutside(*avatar)) {
        return false;
    }
    if (ability == kOrbitalStrike) {
        KorvaneUI* ui = mContext.ui;
        HUD* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
        // Only a closed map is toggled; one that is already open goes straight to targeting. The
        // map is fetched after the toggle.
        if (hud != nullptr && !hud->IsOverheadMapOpen()) {
            (void)ui->ToggleOverheadMap(true);
        }
        if (OverheadMapUI* map = hud != nullptr ? hud->GetOverheadMap() : nullptr) {
            map->BeginOrbitalStrike();
        }
        return true;
    }
    SessionFace* game = HUDSession();
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        // The cast cannot meet a -1 here: the range was checked above and the orbital strike has
        // already returned.
        UplinkRequest request(static_cast<uint32_t>(RequestCodeOf(ability)), 0.0f, 0.0f, 0);
        host->SendUpstream(request);
    }
    return true;
}

bool HUDUplinkAbilitiesPane::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (message.kind == UIMessage::KeyDown && message.key == UIKey::Escape) {
        Close();
        return false;
    }
    if (message.kind != UIMessage::Character) {
        return HUDDialogController::OnMessage(widget, message);
    }
    // The key is a character code here, so '7' minus '0' gives digit 7. Rows whose "Index" is
    // above 9 cannot be reached by key.
    const auto character = static_cast<char16_t>(std::towlower(message.key));
    if (character < u'0' || character > u'9') {
        return true;
    }
    const int32_t digit = character - u'0';
    bool matched = false;
    for (auto& [ability, row] : mAbilityRows) {
        int32_t index = -1;
        if (row == nullptr || !row->GetPropertyInteger("Index", index) || index != digit) {
            continue;
        }
        // The digit counts as taken even if the ability is refused, and the result is then false.
        // After a refusal the loop goes on to other rows with the same index; after a success it
        // stops, so one key triggers one ability.
        matched = true;
        if (TryUseAbility(ability)) {
            Close();
            break;
        }
    }
    return !matched;
}

void HUDUplinkAbilitiesPane::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCancelButton) {
        Close();
        return;
    }
    auto found = mAbilityButtons.find(static_cast<UIButton*>(button));
    // A refused ability leaves the dialog open, so the player can choose another.
    if (found != mAbilityButtons.end() && TryUseAbility(found->second)) {
        Close();
    }
}

UIData* HUDUplinkAbilitiesPane::GetRow(int32_t ability) const {
    auto found = mAbilityRows.find(ability);
    return found != mAbilityRows.end() ? found->second : nullptr;
}

// The map is keyed by button, so this searches the values; if buttons share an ability, the first
// in map order is returned.
UIButton* HUDUplinkAbilitiesPane::GetButton(int32_t ability) const {
    for (const auto& [button, number] : mAbilityButtons) {
        if (number == ability) {
            return button;
        }
    }
    return nullptr;
}
