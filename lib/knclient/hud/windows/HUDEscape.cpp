#include "knclient/hud/windows/HUDEscape.h"

#include <algorithm>
#include <string>

#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kOutfitRecallItem = "OutfitRecall";

void SetKeyboardCapture(bool on) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(on);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDEscape::HUDEscape(const ClientContext& context) : mContext(context) {}

HUDEscape::~HUDEscape() {
    Release(true);
}

void HUDEscape::Release(bool saveLayout) {
    if (saveLayout && GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    if (mMenuWidget != nullptr) {
        mMenuWidget->SetDataSource(nullptr);
        mMenuWidget->RemoveCallback(this);
    }
    HUDMenu::DetachWidget();
    mMenuWidget = nullptr;
    mItems.Reset(nullptr);
    mRecallItemCopy.Reset(nullptr);
    mShortcutMap.clear();
    FollowAvatar(nullptr);
    if (mFollowingCode) {
        if (GameObjectManager* objects = HUDView::SessionObjects()) {
            objects->RemoveCodeObserver(this, kCodePlayerAvatarChanged);
        }
        mFollowingCode = false;
    }
    if (mPage != nullptr) {
        mPage->RemoveCallback(this);
        mPage = nullptr;
    }
}

bool HUDEscape::AttachWidget(UIWidget* widget) {
    if (widget != nullptr) {
        (void)HUDMenu::AttachWidget(widget);
        mPage = widget;
        if (!widget->HasCallback(this)) {
            widget->AddCallback(this);
        }
        auto* menuPage =
            static_cast<UIWidget*>(widget->GetObjectFromPathTyped("MenuPage", UITypeId::Page));
        mMenuWidget = static_cast<UIPopupMenu*>(
            widget->GetObjectFromPathTyped("MenuPage.Menu", UITypeId::PopupMenu));
        if (mMenuWidget != nullptr) {
            mMenuWidget->AddCallback(this);
            if (auto* title = static_cast<UIText*>(
                    widget->GetObjectFromPathTyped("MenuPage.MenuTitle", UITypeId::Text))) {
                mMenuWidget->SetMinimumWidth(title->GetSize().x);
            }
        }
        auto* escapeData = static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped("EscapeData", UITypeId::DataSource));
        mItems = MakeUIRef<UIDataSource>();
        if (escapeData != nullptr) {
            BuildMenuItems(escapeData, mItems.Get(), mShortcutMap);
            SetMenu(mMenuWidget, mItems.Get(), &mShortcutMap);
            if (const UIBaseObject* recall = mItems->GetChild(FILE_LOCAL::kOutfitRecallItem)) {
                UIRef<UIData> copy = MakeUIRef<UIData>();
                copy->CopyPropertiesFrom(*recall);
                copy->SetName(recall->GetName());
                mRecallItemCopy = copy;
            }
        }
        if (mMenuWidget != nullptr) {
            // The frame is as wide as the menu and its margins; the escape
            // page takes the frame's size so that centring it centres the menu.
            UIWidget* frame = menuPage != nullptr ? menuPage : widget;
            const int32_t width = mMenuWidget->GetSize().x + kPageMargin;
            frame->SetSize(UIPoint(width, frame->GetSize().y));
            if (frame != widget) {
                widget->SetSize(UIPoint(frame->GetLocation().x + frame->GetSize().x,
                                        frame->GetLocation().y + frame->GetSize().y));
            }
        }
        SetFlag(kFixedPlacement, true);
        SetKeyboardMode(kKeyboardWhileActive | kKeyboardWhileVisible);
        UpdateInputMode();
        SetFrame(menuPage);
        SetNormalOpacity(std::clamp(kOpacity, 0.2f, 1.0f));
        SetFlag(kActivateOnHover, true);
        SetFlag(kHideOnEscape, true);
        (void)LoadLayout();
    }
    if (GameObjectManager* objects = HUDView::SessionObjects()) {
        if (objects->AddCodeObserver(this, kCodePlayerAvatarChanged)) {
            mFollowingCode = true;
        }
    }
    return true;
}

void HUDEscape::DetachWidget() {
    Release(true);
}

void HUDEscape::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    RefreshOutfitRecall();
    mPage->Center();
    SetActive(true, false);
    FILE_LOCAL::SetKeyboardCapture(true);
}

void HUDEscape::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        FILE_LOCAL::SetKeyboardCapture(false);
    }
}

bool HUDEscape::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == nullptr || widget != mPage) {
        return true;
    }
    return HUDMenu::OnMessage(widget, message);
}

void HUDEscape::OnInputModeChanged(bool keyboard) {
    FILE_LOCAL::SetKeyboardCapture(keyboard);
}

bool HUDEscape::IsOutfitRecallAvailable() const {
    const SessionFace* game = HUDSession();
    const bool allowed =
        mLinks.zone == nullptr || mLinks.zone->IsActionAllowed(kActionOutfitRecall);
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    return allowed && !SessionFace::IsTrainingZone() && !local;
}

void HUDEscape::RefreshOutfitRecall() {
    UIDataSource* data = GetMenuData();
    if (data == nullptr) {
        return;
    }
    const bool available = IsOutfitRecallAvailable();
    UIBaseObject* row = data->GetChild(FILE_LOCAL::kOutfitRecallItem);
    if (row != nullptr && !available) {
        (void)data->RemoveChild(row);
    } else if (row == nullptr && available && mRecallItemCopy) {
        UIRef<UIData> copy = MakeUIRef<UIData>();
        copy->CopyPropertiesFrom(*mRecallItemCopy);
        copy->SetName(mRecallItemCopy->GetName());
        (void)data->InsertChildAt(copy.Get(), 1);
    }
}

void HUDEscape::UpdateRecallText() {
    UIPopupMenu* menu = GetMenu();
    UIButton* button = menu != nullptr ? menu->GetItemButton(0) : nullptr;
    if (button == nullptr) {
        return;
    }
    const bool privileged =
        mPlayerAvatar != nullptr && mPlayerAvatar->TestFlag(GameObject::kFlagPrivileged);
    const char* key = privileged ? "@EscapeRecallOrbitalStation" : "@EscapeRecall";
    button->SetText(std::u16string(mContext.strings.Lookup(key)));
    std::u16string shown;
    button->GetLocalText(shown);
    (void)ExtractShortcut(shown);
    button->SetLocalText(shown);
}

void HUDEscape::FollowAvatar(GameObject* avatar) {
    GameObjectManager* objects = HUDView::SessionObjects();
    if (mPlayerAvatar != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mPlayerAvatar, kCodeAboutToDelete);
        objects->RemoveObjectObserver(this, mPlayerAvatar, kCodePrivilegeChanged);
    }
    mPlayerAvatar = nullptr;
    if (avatar != nullptr && objects != nullptr && IsOfClass(avatar, ObjectClassId::Avatar)) {
        mPlayerAvatar = avatar;
        objects->AddObjectObserver(this, avatar, kCodeAboutToDelete);
        objects->AddObjectObserver(this, avatar, kCodePrivilegeChanged);
    }
}

void HUDEscape::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case kCodePlayerAvatarChanged:
            FollowAvatar(message->mSubject);
            UpdateRecallText();
            break;
        case kCodeAboutToDelete:
            if (message->mSubject == mPlayerAvatar) {
                FollowAvatar(nullptr);
                UpdateRecallText();
            }
            break;
        case kCodePrivilegeChanged:
            UpdateRecallText();
            break;
        default:
            break;
    }
}

bool HUDEscape::IsBlockedByMission() const {
    return mLinks.missions != nullptr && mLinks.missions->IsRecallBlocked();
}

void HUDEscape::RunChatCommand(int32_t chatType) {
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (avatar != nullptr && avatar->GetParent() == nullptr) {
        avatar->Uncloak();
    }
    if (mLinks.chat == nullptr) {
        klog::Info("HUDEscape", "OnMenuItem", "No chat command handler for chat type %d", chatType);
        return;
    }
    mLinks.chat->ExecuteChatCommand(chatType);
}

void HUDEscape::ShowOptions(int32_t tab) {
    if (mLinks.screens != nullptr) {
        mLinks.screens->ShowOptions(tab, false);
    } else {
        klog::Info("HUDEscape", "OnMenuItem", "The options screen is not available");
    }
}

void HUDEscape::OnMenuItem(int32_t index) {
    if (index == kOutfitRecall && !IsOutfitRecallAvailable()) {
        return;
    }
    Hide();
    const bool recall = index == kRecall || index == kOutfitRecall || index == kInstantAction;
    if (recall && IsBlockedByMission()) {
        if (HUD* hud = GameHudOf(GetHUD())) {
            hud->ShowMessageDialog("@Mission_RecallBlocked");
        }
        return;
    }
    switch (index) {
        case kRecall:
            RunChatCommand(kChatRecall);
            break;
        case kOutfitRecall:
            RunChatCommand(kChatOutfitRecall);
            break;
        case kInstantAction:
            RunChatCommand(kChatInstantAction);
            break;
        case kVideoOptions:
            ShowOptions(1);
            break;
        case kSoundOptions:
            ShowOptions(2);
            break;
        case kGeneralOptions:
            ShowOptions(3);
            break;
        case kColourOptions:
            ShowOptions(4);
            break;
        case kKeyMapOptions:
            ShowOptions(0);
            break;
        case kHelp:
            if (mLinks.screens != nullptr) {
                mLinks.screens->ShowHelpTopic(std::string());
            } else {
                klog::Info("HUDEscape", "OnMenuItem", "The help page is not available");
            }
            break;
        case kQuit: {
            KorvaneUI* ui = mContext.ui;
            if (ui == nullptr || !ui->IsWorldConnected()) {
                if (mLinks.screens != nullptr) {
                    mLinks.screens->CheckQuit();
                } else if (ui != nullptr) {
                    ui->CheckQuit();
                }
            }
            RunChatCommand(kChatQuit);
            break;
        }
        default:
            break;
    }
}
