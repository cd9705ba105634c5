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

constexpr uint32_t kStatusCodes[] = {
    Game_PlayerAvatarChanged,     GameObject_ParentChanged,        GameObject_ChildAdded,
    GameObject_HealthChanged,     GameObject_MaxHealthChanged,     Avatar_ArmorChanged,
    Avatar_ArmorIntegrityChanged, Avatar_MaxArmorIntegrityChanged, Avatar_StaminaChanged,
    Avatar_MaxStaminaChanged,     Avatar_SearchStateChanged,       Avatar_SquadChanged,
    Avatar_SquadPositionChanged};

// The game's floats reach the bars truncated toward zero (99.9 shows 99).
int32_t Truncate(float value) {
    return static_cast<int32_t>(value);
}

}  // namespace FILE_LOCAL
}  // namespace

std::span<const uint32_t> HUD::GetStatusCodes() {
    return FILE_LOCAL::kStatusCodes;
}

void HUD::RefreshStatusValues() {
    UpdateArmorDisplay();
    UpdateHealthDisplay();
    UpdateStaminaDisplay();
    UpdateMaxArmorDisplay();
    UpdateMaxHealthDisplay();
    UpdateMaxStaminaDisplay();
}

void HUD::HandleStatusNotice(const GameObjectMessage& message) {
    // The chat window's looking-for-squad box follows the player's search
    // state; without a player nobody is looking.
    if (message.mCode == Game_PlayerAvatarChanged ||
        (message.mCode == Avatar_SearchStateChanged && message.mSubject != nullptr &&
         message.mSubject == mPlayerObject)) {
        ClientChatManager::Instance().SetSearchState(
            mPlayerAvatar != nullptr ? mPlayerAvatar->GetSearchState() : 0);
    }
    // Its label follows the player's standing in his squad.
    if (message.mCode == Game_PlayerAvatarChanged ||
        ((message.mCode == Avatar_SquadChanged || message.mCode == Avatar_SquadPositionChanged) &&
         message.mSubject != nullptr && message.mSubject == mPlayerObject)) {
        ClientChatManager::Instance().RefreshSquadLabel();
    }
    if (mPlayerObject == nullptr) {
        return;
    }
    const GameObject* subject = message.mSubject;
    switch (message.mCode) {
        case Game_PlayerAvatarChanged:
            RefreshStatusValues();
            return;
        case GameObject_ParentChanged:
            if (subject == mPlayerObject) {
                RefreshStatusValues();
            }
            return;
        case GameObject_ChildAdded:
            // A weapon mounted on the frame the player sits in.
            if (subject != nullptr && subject == mPlayerObject->GetParent()) {
                RefreshStatusValues();
            }
            return;
        default:
            break;
    }
    if (subject != mPlayerObject) {
        return;
    }
    switch (message.mCode) {
        case GameObject_HealthChanged:
            UpdateHealthDisplay();
            break;
        case GameObject_MaxHealthChanged:
            UpdateMaxHealthDisplay();
            break;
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
        default:
            break;
    }
}

void HUD::UpdateHealthDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (status != nullptr && mPlayerObject != nullptr) {
        status->SetValue(HUDStatusOverlay::kHealth,
                         FILE_LOCAL::Truncate(mPlayerObject->GetHealth()));
    }
}

void HUD::UpdateArmorDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mPlayerAvatar != nullptr && status != nullptr) {
        status->SetValue(HUDStatusOverlay::kArmor,
                         FILE_LOCAL::Truncate(mPlayerAvatar->GetArmorIntegrity()));
    }
}

void HUD::UpdateStaminaDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mPlayerAvatar != nullptr && status != nullptr) {
        status->SetValue(HUDStatusOverlay::kStamina,
                         FILE_LOCAL::Truncate(mPlayerAvatar->GetStamina()));
    }
}

void HUD::UpdateMaxHealthDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (status != nullptr && mPlayerObject != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kHealth,
                           FILE_LOCAL::Truncate(mPlayerObject->GetMaxHealth()));
    }
}

void HUD::UpdateMaxArmorDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mPlayerAvatar != nullptr && status != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kArmor,
                           FILE_LOCAL::Truncate(mPlayerAvatar->GetMaxArmorIntegrity()));
    }
}

void HUD::UpdateMaxStaminaDisplay() {
    auto* status = GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    if (mPlayerAvatar != nullptr && status != nullptr) {
        status->SetMaximum(HUDStatusOverlay::kStamina,
                           FILE_LOCAL::Truncate(mPlayerAvatar->GetMaxStamina()));
    }
}
