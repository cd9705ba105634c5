/*
 * Turns template items into menu entries with coloured shortcut letters, and sends both ways of
 * choosing, a typed letter and a selection in the popup, to OnMenuItem. BuildMenuItems fills a
 * data source and a letter map, SetMenu takes both, and OnMessage and OnPopupMenuSelect read them
 * later. The menu, data and map are borrowed pointers, so they must stay alive until ReleaseMenu
 * drops them.
 */
#include "knclient/hud/windows/HUDMenu.h"

#include <cwctype>

#include "core/text/WideFormat.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIPopupMenu.h"

namespace {
namespace FILE_LOCAL {

char16_t Lower(char16_t letter) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(letter)));
}

// Colours the letter after the first "&"; its position, or npos.
size_t ColourShortcut(std::u16string& text) {
    // "&File" has amp 0: the text colour goes in after the "F", then the eight characters of the
    // shortcut colour replace the "&", and the result is 8, where the "F" now stands. Inserting
    // first keeps amp valid for the replacement. A "&" at the very end has no letter and stays as
    // it is.
    const size_t amp = text.find(u'&');
    if (amp == std::u16string::npos || amp + 1 >= text.size()) {
        return std::u16string::npos;
    }
    text.insert(amp + 2, HUDMenu::kTextColour);
    text.replace(amp, 1, HUDMenu::kShortcutColour);
    return amp + std::char_traits<char16_t>::length(HUDMenu::kShortcutColour);
}

std::u16string Localized(const std::u16string& text) {
    UIManager* manager = UIManager::Find();
    return manager != nullptr ? manager->CreateLocalizedString(text) : text;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDMenu::~HUDMenu() {
    ReleaseMenu();
}

void HUDMenu::ReleaseMenu() {
    // The null test and the cleared pointers let the destructor run this again after DetachWidget.
    if (mMenu != nullptr) {
        mMenu->SetDataSource(nullptr);
        mMenu->RemoveCallback(this);
    }
    mMenu = nullptr;
    mMenuData = nullptr;
    mShortcuts = nullptr;
}

bool HUDMenu::AttachWidget(UIWidget* widget) {
    SetFlag(kNeedsMouse, true);
    return HUDWindow::AttachWidget(widget);
}

void HUDMenu::DetachWidget() {
    ReleaseMenu();
}

void HUDMenu::SetMenu(UIPopupMenu* menu, UIDataSource* data, ShortcutMap* shortcuts) {
    mMenu = menu;
    mMenuData = data;
    mShortcuts = shortcuts;
    if (menu != nullptr) {
        menu->SetDataSource(data);
    }
}

char16_t HUDMenu::ExtractShortcut(std::u16string& text) {
    const size_t at = FILE_LOCAL::ColourShortcut(text);
    return at == std::u16string::npos ? u'\0' : text[at];
}

void HUDMenu::BuildMenuItems(const UIDataSource* source, UIDataSource* target,
                             ShortcutMap& shortcuts) {
    if (source == nullptr || target == nullptr) {
        return;
    }
    UIObjectList items;
    source->GetChildren(items);
    for (const UIBaseObject* item : items) {
        // A clone that fails or is not of type Data ends the whole copy; items added before it
        // stay in the target.
        UIRef<UIBaseObject> made = item->Clone();
        if (!made || !made->IsA(UITypeId::Data)) {
            return;
        }
        made->CopyPropertiesFrom(*item);
        made->SetName(item->GetName());
        int32_t index = -1;
        if (!made->GetPropertyInteger("MenuIndex", index)) {
            index = -1;
        }
        if (index != -1) {
            std::u16string text;
            if (made->GetProperty("Text", text)) {
                text = FILE_LOCAL::Localized(text);
                // Runs after localizing, because the translated text decides which letter is the
                // shortcut.
                const size_t at = FILE_LOCAL::ColourShortcut(text);
                if (at != std::u16string::npos) {
                    shortcuts[FILE_LOCAL::Lower(text[at])] = index;
                }
                (void)made->SetProperty("Text", text);
            }
            std::u16string number;
            (void)WideFormatAppend(number, u"%d", index);
            (void)made->SetProperty("MenuIndex", number);
        }
        (void)target->AddChild(made.Get());
    }
}

bool HUDMenu::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (message.kind == UIMessage::Character && mShortcuts != nullptr) {
        // Folded like the map's keys, so "F" and "f" find the same item.
        const auto found = mShortcuts->find(FILE_LOCAL::Lower(static_cast<char16_t>(message.key)));
        if (found != mShortcuts->end()) {
            OnMenuItem(found->second);
            return false;
        }
    }
    return HUDWindow::OnMessage(widget, message);
}

void HUDMenu::OnPopupMenuSelect(UIWidget* menu) {
    if (menu == nullptr || menu != mMenu || mMenuData == nullptr) {
        return;
    }
    // The menu only knows a position; the index to act on is the item's own "MenuIndex".
    const UIData* item = mMenuData->GetChildByIndex(mMenu->GetSelectedIndex());
    int32_t index = 0;
    if (item != nullptr && item->GetPropertyInteger("MenuIndex", index)) {
        OnMenuItem(index);
    }
}
