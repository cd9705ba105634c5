#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "knclient/ui/HUDWindow.h"

class UIDataSource;
class UIPopupMenu;

// The base of the HUD's pop-up menus: a pop-up menu filled from a data
// source of items ("Text" with "&" before the shortcut letter, "MenuIndex"),
// chosen by a click or by typing the shortcut; the subclass acts on the
// chosen item's index.
class HUDMenu : public HUDWindow {
public:
    // Lower-cased shortcut letter to menu index.
    using ShortcutMap = std::map<char16_t, int32_t>;
    // The colours of the shortcut letter and of the rest of the text.
    static constexpr const char16_t* kShortcutColour = u"\\#00F2C9";
    static constexpr const char16_t* kTextColour = u"\\#FFFFFF";

    HUDMenu() = default;
    ~HUDMenu() override;

    // Wants the mouse, then binds as any window.
    bool AttachWidget(UIWidget* widget) override;
    // The menu loses its data source and this callback; the window stays bound.
    void DetachWidget() override;

    // Does not register the window with the menu (the subclass does).
    void SetMenu(UIPopupMenu* menu, UIDataSource* data, ShortcutMap* shortcuts);
    void SetItems(UIPopupMenu* menu, UIDataSource* data, ShortcutMap* shortcuts) {
        SetMenu(menu, data, shortcuts);
    }
    // Copies the template's items into the target with their texts
    // localized and shortcuts coloured, recording the shortcuts (a later item
    // with the same letter wins).  Items without "MenuIndex" are copied but
    // never chosen.
    static void BuildMenuItems(const UIDataSource* source, UIDataSource* target,
                               ShortcutMap& shortcuts);
    static void CopyMenuItems(const UIDataSource* source, UIDataSource* target,
                              ShortcutMap& shortcuts) {
        BuildMenuItems(source, target, shortcuts);
    }
    // Colours the shortcut of one text in place and answers its letter as
    // written; 0 when there is none.
    static char16_t ExtractShortcut(std::u16string& text);

    // A typed shortcut chooses its item (and is consumed).
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnPopupMenuSelect(UIWidget* menu) override;

    virtual void OnMenuItem(int32_t index) = 0;

    UIPopupMenu* GetMenu() const { return mMenu; }
    UIDataSource* GetMenuData() const { return mMenuData; }

private:
    void ReleaseMenu();

    UIPopupMenu* mMenu = nullptr;
    UIDataSource* mMenuData = nullptr;
    ShortcutMap* mShortcuts = nullptr;
};
