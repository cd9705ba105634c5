// The soul-mark viewer and the window that adds a mark.
#include "knclient/hud/social/HUDSoulMark.h"

#include <string>

#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDAddSoulMark.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knclient/ui/StringTable.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The cast is unchecked: T must be the class that the type id stands for, and the caller must
// handle a null result.
template <class T>
T* FindSoulMarkWidget(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

std::u16string Key(const char* key) {
    return StringTable::GetInstance().Lookup(key);
}

std::u16string Decimal(uint32_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// A narrow time text as it came: each byte one character.
std::u16string WidenBytes(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
        // 0x00E9, where a signed char would give 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the shared window steps -------------------------------------------------

namespace soulmarkwindow {

// Showing: the window takes the keyboard and frees the mouse, in front.
void OnPageShown(HUDWindow& window) {
    window.SetActive(true, false);
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(true);
    }
    if (KorvaneUIHud* hud = window.GetHUD()) {
        hud->CaptureMouseCursor();
    }
    window.BringToFront();
}

// The caller decides whether the cursor is given back; the keyboard capture ends either way.
void OnPageHidden(HUDWindow& window, bool releaseMouse) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(false);
    }
    if (releaseMouse) {
        if (KorvaneUIHud* hud = window.GetHUD()) {
            hud->ReleaseMouseCursor(false);
        }
    }
}

}  // namespace soulmarkwindow

// --- the viewer ----------------------------------------------------------------

HUDSoulMark::~HUDSoulMark() {
    // Detaching here stops the widgets from calling a destroyed listener.
    HUDSoulMark::DetachWidget();
}

HUDSoulMark::HUDSoulMark(const ClientContext& context) : mContext(context) {}

std::u16string HUDSoulMark::TypeText(uint32_t type) {
    if (const char* key = SoulMarkMessage::TypeText(type)) {
        return FILE_LOCAL::Key(key);
    }
    return u"??? (" + FILE_LOCAL::Decimal(type) + u")";
}

// Builds a heading with the character's id, then one block per mark: rule, time, author with id,
// type, a blank line and the mark's own text.
std::u16string HUDSoulMark::BuildText(const SoulMarkMessage& message) {
    using namespace FILE_LOCAL;
    // Parentheses matter: they ask for kRuleLength dashes, while braces would make a string of two
    // characters.
    const std::u16string rule(kRuleLength, u'-');
    std::u16string text = Key("@sm_h") + u" " + Decimal(message.GetCharacterId());
    SoulMark mark;
    // GetMark both fills the mark and ends the loop, by returning false past the last one.
    for (uint32_t i = 0; message.GetMark(i, mark); ++i) {
        text += u"\n" + rule + u"\n";
        text += Key("@sm_t") + u"\t" + WidenBytes(mark.mTime) + u"\n";
        text += Key("@sm_a") + u"\t" + mark.mAuthorName + u" (" + Decimal(mark.mAuthorId) + u")\n";
        text += Key("@sm_p") + u"\t" + TypeText(mark.mType) + u"\n\n";
        text += mark.mText;
    }
    if (message.GetMarkCount() == 0) {
        text += rule + u"\n" + Key("@sm_n");
    }
    return text;
}

void HUDSoulMark::ShowSoulMarks(const SoulMarkMessage& message) {
    // Without the text widget the target stays unchanged too, though the window still shows.
    if (mText != nullptr) {
        mTarget = message.GetCharacterId();
        mText->SetMaxLines(-1);
        // The marks' texts are other people's words: shown as they are.
        mText->SetLocalText(BuildText(message));
        // A new text starts at its top, not where the previous one was scrolled to.
        mText->SetScrollLocation(UIPoint(0, 0));
    }
    (void)SetVisible(true);
}

// The widgets are looked up only after the base class has accepted the page; a refusal leaves the
// members untouched.
bool HUDSoulMark::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::FindSoulMarkWidget;
    mPage = widget;
    mText = FindSoulMarkWidget<UIText>(widget, "text", UITypeId::Text);
    mCloseButton = FindSoulMarkWidget<UIButton>(widget, "CloseButton", UITypeId::Button);
    mOkButton = FindSoulMarkWidget<UIButton>(widget, "OKButton", UITypeId::Button);
    mAddButton = FindSoulMarkWidget<UIButton>(widget, "AddButton", UITypeId::Button);
    // Needs the pointers found above, as Listen registers with whatever the members hold.
    Listen(true);
    SetFlag(kHideOnEscape, true);
    SetKeyboardMode(kKeyboardWhileActive | kKeyboardWhileVisible);
    UpdateInputMode();
    SetFlag(kNeedsMouse, true);
    return true;
}

void HUDSoulMark::Listen(bool on) {
    SetWidgetsListening({mPage, mCloseButton, mOkButton, mAddButton}, this, on);
}

void HUDSoulMark::DetachWidget() {
    // With no widget there is nothing to undo, so the destructor can call this after an earlier
    // detach.
    if (GetWidget() == nullptr) {
        return;
    }
    HUDWindow::DetachWidget();
    // Must come before the members are cleared, since Listen reads them to know where to
    // unregister.
    Listen(false);
    mPage = nullptr;
    mText = nullptr;
    mCloseButton = mOkButton = mAddButton = nullptr;
}

void HUDSoulMark::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    // Only the page's own showing takes the keyboard and mouse; the same test in OnHide keeps the
    // two paired.
    if (widget != nullptr && widget == mPage) {
        soulmarkwindow::OnPageShown(*this);
    }
}

void HUDSoulMark::OnHide(UIWidget* widget) {
    HUDWindow::OnHide(widget);
    if (widget != nullptr && widget == mPage) {
        soulmarkwindow::OnPageHidden(*this, true);
    }
}

void HUDSoulMark::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton || button == mOkButton) {
        Hide();
    } else if (button == mAddButton) {
        auto* hud = GameHudOf(GetHUD());
        auto* add =
            hud != nullptr ? hud->GetWindowAs<HUDAddSoulMark>(HUDRole::kAddSoulMark) : nullptr;
        if (add != nullptr) {
            // The target is set before the window shows, so it opens for the character being
            // viewed. If the add window isn't there, the press does nothing.
            add->SetTarget(mTarget);
            (void)add->SetVisible(true);
        }
    }
}
