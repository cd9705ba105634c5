// The dialogs: the children of the root page's "Dialogs" page, shown and
// hidden here, the standard templates filled with a text and button
// scripts, and copies of "duplicate" templates.
#include <cstring>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Both the read and the value must be true, so a property that is missing or cannot be read as a
// boolean counts as off.
bool BoolProperty(const UIBaseObject* object, const char* name) {
    bool on = false;
    return object->GetPropertyBoolean(name, on) && on;
}

// Null passes through as null, so results of lookups can be handed in unchecked; the cast is made
// only once IsA has confirmed the type.
UIWidget* AsWidget(UIBaseObject* object) {
    return object != nullptr && object->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(object)
                                                              : nullptr;
}

// T and typeId have to name the same type: IsA tests only the id, and the static_cast relies on
// the caller having paired them.
template <class T>
T* TypedChild(UIBaseObject* dialog, const char* name, int32_t typeId) {
    UIBaseObject* found = dialog->GetChild(name);
    return found != nullptr && found->IsA(typeId) ? static_cast<T*>(found) : nullptr;
}

constexpr const char* kHideScript = "ui_hidedialog";

}  // namespace FILE_LOCAL
}  // namespace

// mDialogs wins when it is set. Otherwise the child is looked up again on each call and not
// stored, and the result is null without a root page or when "Dialogs" is not a page, so callers
// test it.
UIPage* KorvaneUI::FindDialogsPage() const {
    if (mDialogs != nullptr) {
        return mDialogs;
    }
    UIPage* root = GetPage();
    UIBaseObject* dialogs = root != nullptr ? root->GetChild("Dialogs") : nullptr;
    return dialogs != nullptr && dialogs->IsA(UITypeId::Page) ? static_cast<UIPage*>(dialogs)
                                                              : nullptr;
}

// The order of the tests decides when several flags are set: text entry beats OK/Cancel, which
// beats plain. For example, kDialogFrontEnd | kDialogOkCancel gives "FrontendOKCancelDialog" and 0
// gives "DefaultOKDialog". The plain dialog has one template, whatever the front end flag says.
const char* KorvaneUI::StandardDialogName(int32_t flags) {
    const bool frontEnd = (flags & kDialogFrontEnd) != 0;
    if ((flags & kDialogTextEntry) != 0) {
        return frontEnd ? "FrontendTextDialog" : "DefaultTextDialog";
    }
    if ((flags & kDialogOkCancel) != 0) {
        return frontEnd ? "FrontendOKCancelDialog" : "DefaultOKCancelDialog";
    }
    if ((flags & kDialogPlain) != 0) {
        return "FrontendDialog";
    }
    return frontEnd ? "FrontendOKDialog" : "DefaultOKDialog";
}

// The template is filled first and shown afterwards, because ShowDialog may put up a copy of it
// and the copy has to be taken with the text and scripts in place. With both texts null the
// template keeps the text it had. A null script becomes the hide script.
bool KorvaneUI::ShowStandardDialog(int32_t flags, const char* text, const char16_t* wideText,
                                   const char* okScript, const char* cancelScript,
                                   const DialogParts& out) {
    const std::string name = StandardDialogName(flags);
    if (UIPage* root = GetPage()) {
        const std::string prefix = "/Dialogs." + name + ".";
        // The text is only ever the property's value, never a script or a
        // format; the wide text wins over the narrow one.
        if (wideText != nullptr) {
            (void)root->SetProperty(prefix + "Text.Text", std::u16string(wideText));
        } else if (text != nullptr) {
            (void)root->SetProperty(prefix + "Text.Text", ToWideString(text));
        }
        (void)root->SetProperty(
            prefix + "OK.OnPress",
            ToWideString(okScript != nullptr ? okScript : FILE_LOCAL::kHideScript));
    }
    // Written on each call, also for templates chosen without a Cancel button, and the result is
    // dropped. This way a script from an earlier use of the same template does not stay on the
    // button.
    SetDialogProperty(
        name, "Cancel.OnPress",
        ToWideString(cancelScript != nullptr ? cancelScript : FILE_LOCAL::kHideScript));
    const bool shown = ShowDialog(name);
    // The parts are read from the frontmost dialog, not looked up by name, since a shown copy no
    // longer has the template's name. After a failed show they may belong to some other dialog, so
    // callers have to look at the returned value first.
    if (out.ok != nullptr || out.cancel != nullptr || out.text != nullptr ||
        out.textInput != nullptr) {
        (void)GetFrontmostDialog(nullptr, out);
        if (out.textInput != nullptr && *out.textInput != nullptr) {
            (*out.textInput)->SetFocus();
        }
    }
    return shown;
}

bool KorvaneUI::ShowMessageDialog(int32_t flags, const char* text, const char* okScript,
                                  const char* cancelScript, const DialogParts& out) {
    return ShowStandardDialog(flags, text, nullptr, okScript, cancelScript, out);
}

// The text is handed on as a pointer and read up to its first null character. An empty string is
// still a non-null pointer, so it clears the template's text instead of leaving the old one.
bool KorvaneUI::ShowWideMessageDialog(int32_t flags, const std::u16string& wideText,
                                      const char* okScript, const char* cancelScript,
                                      const DialogParts& out) {
    return ShowStandardDialog(flags, nullptr, wideText.c_str(), okScript, cancelScript, out);
}

bool KorvaneUI::ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                  UIButton*& cancel, UIText*& textWidget) {
    ok = nullptr;
    cancel = nullptr;
    textWidget = nullptr;
    // Not handed back to the caller; it is passed along because ShowStandardDialog gives the input
    // field the focus only when this slot is asked for.
    UIWidget* textInput = nullptr;
    const bool shown = ShowStandardDialog(flags, text.c_str(), nullptr, nullptr, nullptr,
                                          DialogParts{&ok, &cancel, &textWidget, &textInput});
    if (!shown) {
        // Another dialog's children are no answer for this one.
        ok = nullptr;
        cancel = nullptr;
        textWidget = nullptr;
        klog::Error("KorvaneUI", "ShowMessageDialog", "No dialog \"%s\"",
                    StandardDialogName(flags));
    }
    return shown;
}

// Goes through all children of the Dialogs page once: those with the name are shown, and visible
// others marked "forceclosed" are closed. False means that the root, the Dialogs page or a child
// to show was missing.
bool KorvaneUI::ShowDialog(const std::string& name) {
    UIPage* root = GetPage();
    UIPage* dialogs = FindDialogsPage();
    if (root == nullptr || dialogs == nullptr) {
        return false;
    }
    bool shown = false;
    // A copy of the list: copies are added and closed ones removed below.
    UIObjectList children;
    dialogs->GetChildren(children);
    // The references keep a child alive when RemoveChild takes it off the page during the loop.
    // Copies added meanwhile are not in this list, so they are not visited in the same pass.
    std::vector<UIRef<UIBaseObject>> held(children.begin(), children.end());
    for (const UIRef<UIBaseObject>& child : held) {
        UIWidget* dialog = FILE_LOCAL::AsWidget(child.Get());
        if (dialog == nullptr) {
            continue;
        }
        const bool duplicate = FILE_LOCAL::BoolProperty(dialog, "duplicate");
        if (dialog->NameEquals(name)) {
            if (duplicate) {
                // The call stands before the "or" so that it still runs when an earlier child has
                // already set shown.
                shown = ShowDialogCopy(*dialog) || shown;
            } else {
                dialog->SetVisible(true);
                (void)dialogs->MoveChild(dialog, UIBaseObject::kMoveToFront);
                if (!dialog->HasFlag(UIWidget::kFocused)) {
                    dialogs->SelectChild(dialog);
                }
                shown = true;
            }
            (void)root->MoveChild(dialogs, UIBaseObject::kMoveToFront);
        } else if (dialog->IsVisible() && FILE_LOCAL::BoolProperty(dialog, "forceclosed")) {
            // Closing a copy also removes it from the page, while an ordinary dialog stays as a
            // hidden child that can be shown again.
            dialog->SetVisible(false);
            if (duplicate) {
                (void)dialogs->RemoveChild(dialog);
            }
        }
    }
    // With nothing shown, the page selection, the open count and the mouse stay as they were.
    if (!shown) {
        return false;
    }
    root->SelectChild(dialogs);
    dialogs->SetVisible(true);
    // Counts successful calls, not visible dialogs: showing an ordinary dialog that is already
    // open raises it again. HideDialog evens out the difference.
    ++mOpenDialogs;
    if (mHud) {
        mHud->CaptureMouseCursor();
    }
    mCaptureRequest = true;
    return true;
}

// Puts up a copy and leaves the template itself hidden or visible as it was. The caller's dialog
// must stay alive during the call, which ShowDialog ensures with its held references.
bool KorvaneUI::ShowDialogCopy(UIWidget& dialog) {
    UIPage* dialogs = FindDialogsPage();
    // Paths among its properties resolve from where the template sits.
    UIRef<UIBaseObject> copyObject = dialog.DuplicateObject();
    UIWidget* copy = FILE_LOCAL::AsWidget(copyObject.Get());
    // If this fails, nothing has been shown, and copyObject gives up its reference on return.
    if (copy == nullptr || dialogs == nullptr || !dialogs->AddChild(copy)) {
        return false;
    }
    (void)dialogs->MoveChild(copy, UIBaseObject::kMoveToFront);
    if (!copy->HasFlag(UIWidget::kFocused)) {
        dialogs->SelectChild(copy);
    }
    copy->SetVisible(true);
    // Renamed so that the next request by the template's name matches the template and not this
    // copy.
    copy->SetName("duplicate");
    // A text that needs more room than its widget has grows the copy.
    if (auto* text = FILE_LOCAL::TypedChild<UIText>(copy, "Text", UITypeId::Text)) {
        // With a needed height of 90 and a present height of 60, the text widget becomes 90 high
        // and the copy grows by 30. Widths stay, a shorter text shrinks nothing, and the template
        // keeps its own size.
        const int32_t needed = text->GetTextExtent().y;
        const int32_t have = text->GetHeight();
        if (have < needed) {
            text->SetMinimumSize(UIPoint(text->GetMinimumSize().x, needed));
            text->SetSize(UIPoint(text->GetWidth(), needed));
            copy->SetSize(UIPoint(copy->GetWidth(), copy->GetHeight() + (needed - have)));
        }
    }
    return true;
}

// Null means the frontmost dialog. Afterwards either another dialog is in front and the mouse
// capture is asked for again, or the Dialogs page is hidden and the cursor released.
void KorvaneUI::HideDialog(UIWidget* dialog) {
    UIPage* dialogs = FindDialogsPage();
    if (GetPage() == nullptr || dialogs == nullptr) {
        return;
    }
    bool stillOpen = false;
    UIWidget* target = dialog != nullptr ? dialog : GetFrontmostDialog(nullptr, DialogParts{});
    if (target != nullptr) {
        // RemoveChild below may drop the page's reference to a copy; this one keeps target valid
        // until the block ends.
        const UIRef<UIWidget> hold(target);
        if (target->IsVisible()) {
            // The focus is taken away while the dialog is still visible, so that the page does not
            // keep a hidden child selected.
            if (target->HasFlag(UIWidget::kFocused)) {
                dialogs->SelectChild(nullptr);
            }
            target->SetVisible(false);
            if (mOpenDialogs > 0) {
                --mOpenDialogs;
            }
            if (FILE_LOCAL::BoolProperty(target, "duplicate")) {
                (void)dialogs->RemoveChild(target);
            } else {
                (void)dialogs->MoveChild(target, UIBaseObject::kMoveToBack);
            }
        }
        // Brings the open count back in line with what is visible. If one ordinary dialog was
        // shown twice, the count is 2; hiding it leaves 1 and no visible dialog, so this loop
        // lowers it to 0 and hides the page, which ends the loop.
        while (dialogs->IsVisible()) {
            if (GetFrontmostDialog(nullptr, DialogParts{}) != nullptr) {
                mCaptureRequest = true;
                stillOpen = true;
                break;
            }
            if (mOpenDialogs > 0) {
                --mOpenDialogs;
            }
            if (mOpenDialogs == 0) {
                dialogs->SetVisible(false);
            }
        }
    }
    // Also reached when there was no dialog to hide, so the cursor is released then too.
    if (mHud && !stillOpen) {
        mHud->ReleaseMouseCursor(false);
    }
}

// Climbs from the widget to the ancestor that sits directly on the Dialogs page. For an OK button
// the first step finds the dialog as its parent, and the second finds that dialog's parent to be
// the page and hides it. A widget outside the page changes nothing.
void KorvaneUI::HideDialogOf(UIBaseObject* widget) {
    UIPage* dialogs = FindDialogsPage();
    if (widget == nullptr || dialogs == nullptr) {
        return;
    }
    for (UIBaseObject* at = widget; at != nullptr; at = at->GetParent()) {
        if (at->GetParent() == dialogs) {
            if (UIWidget* dialog = FILE_LOCAL::AsWidget(at)) {
                HideDialog(dialog);
            }
            return;
        }
    }
}

// The first visible widget in child order counts as the front, which is why showing a dialog moves
// it there. While the Dialogs page is hidden there is no front dialog, whatever its children's own
// state. Slots that are asked for are always written: null, or an empty name, when nothing fits.
UIWidget* KorvaneUI::GetFrontmostDialog(std::string* outName, const DialogParts& out) const {
    UIPage* dialogs = FindDialogsPage();
    UIWidget* front = nullptr;
    if (dialogs != nullptr && dialogs->IsVisible()) {
        UIObjectList children;
        dialogs->GetChildren(children);
        for (UIBaseObject* child : children) {
            UIWidget* dialog = FILE_LOCAL::AsWidget(child);
            if (dialog != nullptr && dialog->IsVisible()) {
                front = dialog;
                break;
            }
        }
    }
    if (outName != nullptr) {
        *outName = front != nullptr ? front->GetName() : std::string();
    }
    if (out.ok != nullptr) {
        *out.ok = front ? FILE_LOCAL::TypedChild<UIButton>(front, "OK", UITypeId::Button) : nullptr;
    }
    if (out.cancel != nullptr) {
        *out.cancel =
            front ? FILE_LOCAL::TypedChild<UIButton>(front, "Cancel", UITypeId::Button) : nullptr;
    }
    if (out.text != nullptr) {
        *out.text = front ? FILE_LOCAL::TypedChild<UIText>(front, "Text", UITypeId::Text) : nullptr;
    }
    if (out.textInput != nullptr) {
        *out.textInput =
            front ? FILE_LOCAL::TypedChild<UIWidget>(front, "TextInput", UITypeId::Widget)
                  : nullptr;
    }
    return front;
}

void KorvaneUI::SetDialogProperty(const std::string& dialog, const std::string& property,
                                  const std::u16string& value) {
    if (UIPage* root = GetPage()) {
        (void)root->SetProperty("/Dialogs." + dialog + "." + property, value);
    }
}

void KorvaneUI::ShowOKDialog(const std::u16string& text) {
    if (UIPage* root = GetPage()) {
        (void)root->SetProperty("Dialogs.DefaultOKDialog.Text.Text", text);
    }
    (void)ShowDialog("DefaultOKDialog");
}

void KorvaneUI::ShowOKDialogText(const std::string& text) {
    ShowOKDialog(ToWideString(text.c_str()));
}

// The order of the root's children decides, and outName is left untouched when false is returned.
bool KorvaneUI::GetFirstVisiblePage(std::string& outName) const {
    UIPage* root = GetPage();
    if (root == nullptr) {
        return false;
    }
    UIObjectList children;
    root->GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Page) && static_cast<UIWidget*>(child)->IsVisible()) {
            outName = child->GetName();
            return true;
        }
    }
    return false;
}

// The OK script disables both buttons before it quits, so neither can be pressed again meanwhile.
// The null cancel script falls back to hiding the dialog.
void KorvaneUI::CheckQuit() {
    std::string first;
    const bool any = GetFirstVisiblePage(first);
    // The question is skipped only when the splash screen is the first visible page; having no
    // visible page at all still leads to the question.
    if (!any || !UIUtils::EqualsNoCase(first, "SplashScreen")) {
        std::string front;
        (void)GetFrontmostDialog(&front, DialogParts{});
        if (front != "CheckQuit") {
            (void)ShowMessageDialog(kDialogFrontEnd | kDialogOkCancel, "@CheckQuit",
                                    "Enabled = false\nParent.Cancel.Enabled = false\nquit", nullptr,
                                    DialogParts{});
        }
        return;
    }
    ShowPage("Login", true);
}

void KorvaneUI::RequestQuit(int32_t status) {
    if (mQuitHandler) {
        mQuitHandler(status);
    }
}

// Options that are already open stay on their current page; the requested one is ignored.
void KorvaneUI::ShowOptions(int32_t page, bool frontEnd) {
    if (mVideoUI == nullptr || mVideoUI->IsVisible()) {
        return;
    }
    mVideoUI->Open(page, frontEnd);
}

void KorvaneUI::SendWatermarkLevel(int32_t cullWatermark) {
    if (mSessions == nullptr || !mSessions->IsWorldConnected()) {
        return;
    }
    // The object counts the server keeps before and after culling.
    static constexpr int32_t kLevels[3][2] = {{40, 80}, {80, 120}, {120, 200}};
    // Values outside the table are clamped: 0 and below send "40 80", 1 sends "80 120", and 2 and
    // above send "120 200".
    const int32_t level = cullWatermark <= 0 ? 0 : (cullWatermark == 1 ? 1 : 2);
    const std::string text =
        std::to_string(kLevels[level][0]) + " " + std::to_string(kLevels[level][1]);
    mSessions->SendChat(kWatermarkChatType, ToWideString(text));
}
