// The HUD's side of the soldier's status bars: which of the player's notices
// move which bar, and the values read from the player's object and avatar.
#include <span>

#include "core/FileLocal.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

// Avatar_SearchStateChanged, Avatar_SquadChanged and Avatar_SquadPositionChanged move no bar; they
// are listed for the chat window's search box and its label. A code newly handled in
// HandleStatusNotice belongs here as well, since this is the list GetStatusCodes hands out.
constexpr uint32_t kStatusCodes[] = {
    Game_PlayerAvatarChanged,     GameObject_ParentChanged,        GameObject_ChildAdded,
    GameObject_HealthChanged,     GameObject_MaxHealthChanged,     Avatar_ArmorChanged,
    Avatar_ArmorIntegrityChanged, Avatar_MaxArmorIntegrityChanged, Avatar_StaminaChanged,
    Avatar_MaxStaminaChanged,     Avatar_SearchStateChanged,       Avatar_SquadChanged,
    Avatar_SquadPositionChanged};

// The game's floats reach the bars truncated toward zero (99.9 shows 99).
int32_t Truncate(float value) {
    // The cast drops the fraction on both sides of zero, so 0.6 and -0.6 both give 0. The value
    // must fit an int32_t, as C++ leaves the cast undefined outside that range.
    return static_cast<int32_t>(value);
}

}  // namespace FILE_LOCAL
}  // namespace

// The span views a constant array with static storage, so a caller may keep it for the life of the
// program.
std::span<const uint32_t> HUDStatusRefresh::GetStatusCodes() {
    return FILE_LOCAL::kStatusCodes;
}

// Each step looks up the overlay and the player for itself, so this may be called while either is
// missing; the bars then keep their last numbers.
void HUDStatusRefresh::RefreshStatusValues() {
    UpdateArmorDisplay();
    UpdateHealthDisplay();
    UpdateStaminaDisplay();
    UpdateMaxArmorDisplay();
    UpdateMaxHealthDisplay();
    UpdateMaxStaminaDisplay();
}

// Works in two stages: the chat window is brought up to date first, then the bars. The chat stage
// has to stay ahead of the player check, because the notice that the player is gone must still
// reset the search state to 0 and refresh the label.
void HUDStatusRefresh::HandleStatusNotice(const GameObjectMessage& message) {
    // The chat window's looking-for-squad box follows the player's search
    // state; without a player nobody is looking.
    if (message.mCode == Game_PlayerAvatarChanged ||
        (message.mCode == Avatar_SearchStateChanged && message.mSubject != nullptr &&
         message.mSubject == mHud.GetPlayerObject())) {
        mHud.Chat().SetSearchState(
            mHud.GetPlayerAvatar() != nullptr ? mHud.GetPlayerAvatar()->GetSearchState() : 0);
    }
    // Its label follows the player's standing in his squad.
    if (message.mCode == Game_PlayerAvatarChanged ||
        ((message.mCode == Avatar_SquadChanged || message.mCode == Avatar_SquadPositionChanged) &&
         message.mSubject != nullptr && message.mSubject == mHud.GetPlayerObject())) {
        mHud.Chat().RefreshSquadLabel();
    }
    // From here on the player's object is known to exist, which the GetParent call and the subject
    // comparisons below rely on. Without this return a null subject would equal a null player.
    if (mHud.GetPlayerObject() == nullptr) {
        return;
    }
    const GameObject* subject = message.mSubject;
    switch (message.mCode) {
        // The subject is not looked at here: a new player makes all six numbers stale, whoever the
        // notice names.
        case Game_PlayerAvatarChanged:
            RefreshStatusValues();
            return;
        // Only the player's own move into or out of a parent counts; another object changing its
        // parent leaves the bars alone.
        case GameObject_ParentChanged:
            if (subject == mHud.GetPlayerObject()) {
                RefreshStatusValues();
            }
            return;
        // The subject here is the parent that gained a child, not the player. A player on foot has
        // a null parent, so the null test keeps a notice without a subject from matching it.
        case GameObject_ChildAdded:
            // A weapon mounted on the frame the player sits in.
            if (subject != nullptr && subject == mHud.GetPlayerObject()->GetParent()) {
                RefreshStatusValues();
            }
            return;
        default:
            break;
    }
    // The remaining codes concern a single object, and those of other soldiers end here. A null
    // subject ends here too, as the player is not null.
    if (subject != mHud.GetPlayerObject()) {
        return;
    }
    switch (message.mCode) {
        case GameObject_HealthChanged:
            UpdateHealthDisplay();
            break;
        case GameObject_MaxHealthChanged:
            UpdateMaxHealthDisplay();
            break;
        // A change of armour replaces both the integrity and its maximum, so both are read again;
        // the two integrity codes below move one number each.
        case Avatar_ArmorChanged:
            UpdateArmorDisplay();
            UpdateMaxArmorDisplay();
            break;
        case Avatar_ArmorIntegrityChanged:
            UpdateArmorDisplay();
            break;
        case Avatar_MaxArmorIntegrityChanged:
            UpdateMaxArmorDisplay();
            break;
        case Avatar_StaminaChanged:
            UpdateStaminaDisplay();
            break;
        case Avatar_MaxStaminaChanged:
            UpdateMaxStaminaDisplay();
            break;
        // The search and squad codes arrive here with nothing left to do, as the chat stage has
        // already dealt with them.
        default:
            break;
    }
}

// Health is read from the player's object, while armour and stamina need the avatar, so the health
// bar can be fed even when GetPlayerAvatar gives null.
void HUDStatusRefresh::UpdateHealthDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (status != nullptr && mHud.GetPlayerObject() != nullptr) {
        status->SetValue(HUDStatusOverlay::kHealth,
                         FILE_LOCAL::Truncate(mHud.GetPlayerObject()->GetHealth()));
    }
}

void HUDStatusRefresh::UpdateArmorDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mHud.GetPlayerAvatar() != nullptr && status != nullptr) {
        status->SetValue(HUDStatusOverlay::kArmor,
                         FILE_LOCAL::Truncate(mHud.GetPlayerAvatar()->GetArmorIntegrity()));
    }
}

void HUDStatusRefresh::UpdateStaminaDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mHud.GetPlayerAvatar() != nullptr && status != nullptr) {
        status->SetValue(HUDStatusOverlay::kStamina,
                         FILE_LOCAL::Truncate(mHud.GetPlayerAvatar()->GetStamina()));
    }
}

// The overlay stores maxima apart from values and clamps neither, so a value of 120 beside a
// maximum of 100 is kept as it is and the two may arrive in either order.
void HUDStatusRefresh::UpdateMaxHealthDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (status != nullptr && mHud.GetPlayerObject() != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kHealth,
                           FILE_LOCAL::Truncate(mHud.GetPlayerObject()->GetMaxHealth()));
    }
}

void HUDStatusRefresh::UpdateMaxArmorDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mHud.GetPlayerAvatar() != nullptr && status != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kArmor,
                           FILE_LOCAL::Truncate(mHud.GetPlayerAvatar()->GetMaxArmorIntegrity()));
    }
}

void HUDStatusRefresh::UpdateMaxStaminaDisplay() {
    auto* status = mHud.GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mHud.GetPlayerAvatar() != nullptr && status != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kStamina,
                           FILE_LOCAL::Truncate(mHud.GetPlayerAvatar()->GetMaxStamina()));
    }
}
