#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"
#include "ui/UIWidget.h"

class OverheadMapUI;
class UIButton;

// What every side window of the overhead map shares: the map window it
// belongs to, and its title bar ("Title.CloseButton", "Title.HelpButton").
// Close switches the window's map option off through the map's show
// operation (or simply hides a window without one); help opens the
// window's help topic.  Derived windows attach through this base first,
// find their own widgets, then load their layout; they detach their own
// widgets first, then through this base, which saves the layout.
class OverheadMapSideWindow : public HUDWindow {
public:
    // The map window's operation that shows or hides this window.
    using ShowOperation = void (*)(OverheadMapUI& map, bool on);

    OverheadMapSideWindow(OverheadMapUI* map, const char* helpTopic, ShowOperation show = nullptr)
        : mMap(map), mHelpTopic(helpTopic), mShow(show) {}
    ~OverheadMapSideWindow() override;

    // False for a missing page.
    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;

    OverheadMapUI* GetMap() const { return mMap; }
    const char* GetHelpTopic() const { return mHelpTopic; }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }

    // A widget below the page by path with the UI type it must have; null
    // when missing or of another type.
    template <class T>
    static T* FindTyped(UIWidget* page, const char* path, int32_t type) {
        return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type))
                               : nullptr;
    }

protected:
    // Close or help; false for any other widget.
    bool HandleTitleButton(UIWidget* button);
    // The close button's action.
    void Close();

    OverheadMapUI* mMap;

private:
    const char* mHelpTopic;
    ShowOperation mShow;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
};
