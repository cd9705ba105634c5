/*
 * Lets the user choose where the squad's voice channel is hosted and with which port and codec.
 * OnShow fills the widgets from the stored settings, and changes to the remote switch or the
 * address run UpdateEnabled, which decides whether OK can be pressed. OK runs Apply, which stores
 * the values and then passes them to the squad handler as either a remote or a local host. Apply
 * reads the widgets only while the page is visible, so it must run before Hide.
 */
#include "knclient/hud/chat/HUDVoiceHost.h"

#include "core/text/Utf8.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/options/Settings.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/VoiceManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kHelpTopic = "HUDVoiceHost";
constexpr size_t kAddressLength = 20;
constexpr float kDisabledOpacity = 0.5f;

// The parent is dereferenced without a test, so callers must pass a page that exists; AttachWidget
// turns null away before it gets here.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

// Succeeds only for a row whose "value" property parses as an integer. A null row, such as an
// empty selection, gives false.
bool RowCodec(UIData* row, int32_t& codec) {
    std::u16string value;
    return row != nullptr && row->GetProperty("value", value) &&
           UIUtils::ParseInteger(value, codec);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDVoiceHost::~HUDVoiceHost() {
    HUDVoiceHost::DetachWidget();
}

// The port is written in both cases, so the caller can use it whatever the result: "8000" gives
// 8000 and true, while "0" or "70000" gives the default and false.
bool HUDVoiceHost::ParsePort(const std::u16string& text, int32_t& port) {
    int32_t value = 0;
    // A port outside 1-65535 is as unusable as letters: the default serves
    // and the stored option is left alone.
    if (!UIUtils::ParseInteger(text, value) || value < 1 || value > 65535) {
        port = VoiceManager::kDefaultPort;
        return false;
    }
    port = value;
    return true;
}

bool HUDVoiceHost::AttachWidget(UIWidget* widget) {
    // A null widget counts as success, but nothing is looked up or attached.
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    FindWidgets(widget);
    if (mAddressInput != nullptr) {
        (void)mAddressInput->SetProperty("NumericIP", u"true");
    }
    SetKeyboardMode(kKeyboardWhileActive);
    SetFlag(kActivateOnHover | kNeedsMouse, true);
    UpdateInputMode();
    (void)LoadLayout();
    // Brings the address widgets and OK into line with the switch before the window is first
    // shown.
    UpdateEnabled();
    return true;
}

void HUDVoiceHost::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // Listening has to stop while the member pointers still name the widgets; they are cleared
    // right after.
    ListenToWidgets(false);
    mPage = nullptr;
    mCodecList = nullptr;
    mRemoteCheck = nullptr;
    mAddressInput = mPortInput = nullptr;
    mAddressText = mPortText = nullptr;
    mHelpButton = mCloseButton = mAcceptButton = mCancelButton = nullptr;
    HUDWindow::DetachWidget();
}

void HUDVoiceHost::FindWidgets(UIWidget* page) {
    using FILE_LOCAL::Find;
    mPage = page;
    mCodecList = Find<UIDropdownbox>(page, "VoiceCodec", UITypeId::Dropdownbox);
    mRemoteCheck = Find<UICheckbox>(page, "RemoteCheck", UITypeId::Checkbox);
    mAddressInput = Find<UITextbox>(page, "IPInput", UITypeId::Textbox);
    mPortInput = Find<UITextbox>(page, "PortInput", UITypeId::Textbox);
    mAddressText = Find<UIText>(page, "IPText", UITypeId::Text);
    mPortText = Find<UIText>(page, "PortText", UITypeId::Text);
    mHelpButton = Find<UIButton>(page, "HelpButton", UITypeId::Button);
    // The names are easily mixed up: "CancelButton" is held as mCloseButton and "Cancel" as
    // mCancelButton. Both only hide the window.
    mCloseButton = Find<UIButton>(page, "CancelButton", UITypeId::Button);
    mAcceptButton = Find<UIButton>(page, "OK", UITypeId::Button);
    mCancelButton = Find<UIButton>(page, "Cancel", UITypeId::Button);
    ListenToWidgets(true);
}

void HUDVoiceHost::ListenToWidgets(bool on) {
    SetWidgetsListening({mCodecList, mRemoteCheck, mAddressInput, mPortInput, mHelpButton,
                         mCloseButton, mAcceptButton, mCancelButton},
                        this, on);
}

bool HUDVoiceHost::IsRemote() const {
    return mRemoteCheck != nullptr && mRemoteCheck->IsChecked();
}

std::string HUDVoiceHost::AddressText() const {
    if (mAddressInput == nullptr) {
        return std::string();
    }
    return WideToUtf8(mAddressInput->GetLocalText().substr(0, FILE_LOCAL::kAddressLength));
}

bool HUDVoiceHost::SelectedCodec(int32_t& codec) const {
    return mCodecList != nullptr && FILE_LOCAL::RowCodec(mCodecList->GetSelectedItem(), codec);
}

void HUDVoiceHost::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    const Settings* options = Settings::PeekInstance();
    if (options == nullptr) {
        return;
    }
    if (mCodecList != nullptr) {
        const int32_t stored = options->GetInt("voice codec");
        // Row 0 is the fallback when no row carries the stored codec. With row values 2, 5 and 7
        // and a stored 7, index 2 is chosen; of duplicate values, the first wins.
        int32_t chosen = 0;
        if (UIDataSource* rows = mCodecList->GetDataSource()) {
            for (int32_t index = 0; index < rows->GetChildCount(); ++index) {
                int32_t codec = 0;
                if (FILE_LOCAL::RowCodec(rows->GetChildByIndex(index), codec) && codec == stored) {
                    chosen = index;
                    break;
                }
            }
        }
        mCodecList->SetSelectedItemIndex(chosen);
    }
    if (mRemoteCheck != nullptr) {
        mRemoteCheck->SetChecked(options->GetBool("voice remote"));
    }
    if (mAddressInput != nullptr) {
        mAddressInput->SetLocalText(Utf8ToWide(options->GetText("voice ip")));
    }
    if (mPortInput != nullptr) {
        mPortInput->SetLocalText(Utf8ToWide(std::to_string(options->GetInt("voice port"))));
    }
    // Runs last because it reads both the switch and the address that were just filled in.
    UpdateEnabled();
}

void HUDVoiceHost::UpdateEnabled() {
    const bool remote = IsRemote();
    // The casts give the list a single element type, which the loop over a braced list needs. The
    // port input is not in it, since hosting on this machine uses the port too.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mAddressText), static_cast<UIWidget*>(mAddressInput)}) {
        if (widget != nullptr) {
            widget->SetEnabled(remote);
            widget->SetOpacity(remote ? 1.0f : FILE_LOCAL::kDisabledOpacity);
        }
    }
    if (mAcceptButton != nullptr) {
        // The address matters only while remote, so a bad one does not block OK for local hosting.
        mAcceptButton->SetEnabled(!remote || ClientSquadHandler::IsVoiceHostAddress(AddressText()));
    }
}

void HUDVoiceHost::Apply() {
    int32_t port = VoiceManager::kDefaultPort;
    int32_t codec = VoiceManager::kDefaultCodec;
    SessionFace* game = HUDSession();
    GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr;
    Settings* options = Settings::PeekInstance();
    // When the page is hidden or there are no settings, this block is skipped and the call at the
    // end hosts on this machine with the default port and codec.
    if (mPage != nullptr && mPage->IsVisible() && options != nullptr) {
        const bool remote = IsRemote();
        options->SetVoiceRemote(remote);
        std::string address;
        // The stored address is replaced only when remote, so hosting locally keeps the earlier
        // one for next time.
        if (remote && mAddressInput != nullptr) {
            address = AddressText();
            (void)options->SetVoiceIp(address);
        }
        // A port that fails to parse leaves the stored option alone, but ParsePort has set the
        // default, which is used below. Typing "abc" thus hosts on the default port.
        if (mPortInput != nullptr && ParsePort(mPortInput->GetLocalText(), port)) {
            options->SetVoicePort(port);
        }
        if (SelectedCodec(codec)) {
            options->SetVoiceCodec(codec);
        } else {
            // SelectedCodec hands this variable to the parser, so the default is put back instead
            // of relying on a failed parse to leave it unchanged.
            codec = VoiceManager::kDefaultCodec;
        }
        (void)options->SaveOptions();
        if (remote) {
            if (squads != nullptr) {
                squads->VoiceRemoteHost(address, port, codec);
            }
            // Returns even without a squad handler, so a remote choice never falls through to
            // hosting on this machine. The options have been saved by then.
            return;
        }
    }
    if (squads != nullptr) {
        squads->VoiceHost(port, codec);
    }
}

void HUDVoiceHost::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mHelpButton) {
        if (HUD* hud = GameHudOf(GetHUD())) {
            hud->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    } else if (button == mAcceptButton) {
        // Apply tests that the page is visible, so hiding first would make it ignore what was
        // typed.
        Apply();
        Hide();
    } else if (button == mCancelButton || button == mCloseButton) {
        Hide();
    }
}

void HUDVoiceHost::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox != nullptr && checkbox == mRemoteCheck) {
        UpdateEnabled();
    }
}

void HUDVoiceHost::OnTextboxChanged(UIWidget* textbox) {
    // Only the address affects whether OK is enabled; the port is checked later, in Apply.
    if (textbox != nullptr && textbox == mAddressInput) {
        UpdateEnabled();
    }
}
