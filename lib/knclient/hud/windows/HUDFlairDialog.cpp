#include "knclient/hud/windows/HUDFlairDialog.h"

#include <initializer_list>

#include "core/FileLocal.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"

namespace {
namespace FILE_LOCAL {

// The avatar's flag bits of what it wears.
constexpr uint32_t kFlairWornBit = Avatar::kHeadgearOption;
constexpr uint32_t kBeretBit = Avatar::kAppearanceOption29;
constexpr uint32_t kHatBit = Avatar::kAppearanceOption30;
constexpr uint32_t kShadesBit = Avatar::kAppearanceOption31;
constexpr uint32_t kEarpieceBit = Avatar::kAppearanceOption32;

template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

bool Checked(const UICheckbox* box) {
    return box != nullptr && box->IsChecked();
}

void Check(UICheckbox* box, bool on) {
    if (box != nullptr) {
        box->SetChecked(on);
    }
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? As<Avatar>(game->GetPlayerAvatar()) : nullptr;
}

KorvaneComm* WorldSession() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDFlairDialog::~HUDFlairDialog() {
    HUDFlairDialog::DetachWidget();
}

bool HUDFlairDialog::IsFlairWorn(const Avatar& avatar) {
    return avatar.GetBattleRank() > kFlairRank && avatar.TestAvatarFlag(FILE_LOCAL::kFlairWornBit);
}

bool HUDFlairDialog::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mPage = widget;
    mOkButton = Find<UIButton>(widget, "OkButton", UITypeId::Button);
    mHelmetCheck = Find<UICheckbox>(widget, "FlairHelmet", UITypeId::Checkbox);
    mBeretCheck = Find<UICheckbox>(widget, "FlairBeret", UITypeId::Checkbox);
    mHatCheck = Find<UICheckbox>(widget, "FlairHat", UITypeId::Checkbox);
    mBareHeadCheck = Find<UICheckbox>(widget, "FlairBareHead", UITypeId::Checkbox);
    mShadesCheck = Find<UICheckbox>(widget, "FlairShades", UITypeId::Checkbox);
    mEarpieceCheck = Find<UICheckbox>(widget, "FlairEarpiece", UITypeId::Checkbox);
    Listen(true);
    SetFlag(kKeepPlacementOnShow, true);
    SetHoverOpacity(1.0f);
    SetNormalOpacity(1.0f);
    SetKeyboardMode(kKeyboardWhileActive | kKeyboardWhileVisible);
    UpdateInputMode();
    SetFlag(kNeedsMouse, true);
    return true;
}

void HUDFlairDialog::Listen(bool on) {
    SetWidgetsListening({mPage, mOkButton, mHelmetCheck, mBeretCheck, mHatCheck, mBareHeadCheck,
                         mShadesCheck, mEarpieceCheck},
                        this, on);
}

void HUDFlairDialog::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    Listen(false);
    mPage = nullptr;
    mOkButton = nullptr;
    mHelmetCheck = mBeretCheck = mHatCheck = mBareHeadCheck = nullptr;
    mShadesCheck = mEarpieceCheck = nullptr;
    HUDWindow::DetachWidget();
}

bool HUDFlairDialog::IsHeadChoice(const UIWidget* box) const {
    return box != nullptr &&
           (box == mHelmetCheck || box == mBeretCheck || box == mHatCheck || box == mBareHeadCheck);
}

void HUDFlairDialog::EnableExtras(bool on) {
    for (UICheckbox* box : {mShadesCheck, mEarpieceCheck}) {
        if (box == nullptr) {
            continue;
        }
        if (!on) {
            box->SetChecked(false);
        }
        box->SetEnabled(on);
    }
}

void HUDFlairDialog::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    const Avatar* avatar = FILE_LOCAL::PlayerAvatar();
    if (avatar == nullptr) {
        Hide();
        return;
    }
    using FILE_LOCAL::Check;
    if (!IsFlairWorn(*avatar)) {
        Check(mHelmetCheck, true);
        return;
    }
    const bool beret = avatar->TestAvatarFlag(FILE_LOCAL::kBeretBit);
    const bool hat = !beret && avatar->TestAvatarFlag(FILE_LOCAL::kHatBit);
    Check(mHelmetCheck, false);
    Check(mBeretCheck, beret);
    Check(mHatCheck, hat);
    Check(mBareHeadCheck, !beret && !hat);
    Check(mShadesCheck, avatar->TestAvatarFlag(FILE_LOCAL::kShadesBit));
    Check(mEarpieceCheck, avatar->TestAvatarFlag(FILE_LOCAL::kEarpieceBit));
}

void HUDFlairDialog::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == mOkButton) {
        Hide();
    }
}

void HUDFlairDialog::OnCheckboxSet(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mHelmetCheck) {
        EnableExtras(false);
    } else if (checkbox == mBeretCheck || checkbox == mHatCheck || checkbox == mBareHeadCheck) {
        EnableExtras(true);
    }
}

uint32_t HUDFlairDialog::GetFlairValue() const {
    using FILE_LOCAL::Checked;
    if (Checked(mHelmetCheck)) {
        return kHelmet;
    }
    uint32_t value = Checked(mBeretCheck) ? kBeret : Checked(mHatCheck) ? kHat : 0;
    if (Checked(mShadesCheck)) {
        value |= kShades;
    }
    if (Checked(mEarpieceCheck)) {
        value |= kEarpiece;
    }
    return value;
}

void HUDFlairDialog::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (IsHeadChoice(checkbox)) {
        // A radio group: a press on the chosen head box keeps it chosen
        // rather than leaving no choice at all.
        auto* pressed = static_cast<UICheckbox*>(checkbox);
        FILE_LOCAL::Check(pressed, true);
        for (UICheckbox* other : {mHelmetCheck, mBeretCheck, mHatCheck, mBareHeadCheck}) {
            if (other != pressed) {
                FILE_LOCAL::Check(other, false);
            }
        }
    } else if (checkbox != mShadesCheck && checkbox != mEarpieceCheck) {
        return;
    }
    const Avatar* avatar = FILE_LOCAL::PlayerAvatar();
    KorvaneComm* session = FILE_LOCAL::WorldSession();
    if (avatar == nullptr || session == nullptr) {
        return;
    }
    // Sent on every press, also when the value did not change.
    KorvaneAttributeMessage message(avatar->GetGuid(), kFlairAttribute, GetFlairValue());
    (void)session->Send(message);
}
