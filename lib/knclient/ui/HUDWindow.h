#pragma once
#include <cstdint>
#include <string>

#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class IniFile;
class UIWidget;

// Where the UI layout file of the current configuration lives
// ("<configuration>_ui.lst"); the UI module installs it in the service hub.
// Without it no window reads or writes a layout.
struct HUDLayoutFile {
    std::string path;
};

// The base of movable in-game windows and of the screens' tabs: a widget the
// window listens to, and a flags word whose bit 0 says that the window's
// layout changed and is not yet saved (the "persist" flag, which editors also
// use as their changed flag).
class HUDWindow : public UIEventCallback {
public:
    static constexpr uint32_t kPersist = 0x1;
    static constexpr float kDefaultOpacity = 1.0f;

    HUDWindow();
    // The same steps as the base DetachWidget.
    ~HUDWindow() override;

    // Remembers the widget (a reference is held), takes its name as the
    // window's name and registers the window as its callback.  False for a
    // null widget.
    virtual bool AttachWidget(UIWidget* widget);
    // Saves a pending layout, hides the widget, unregisters from it and
    // drops it.
    virtual void DetachWidget();
    // Reads the window's section of the layout file; always true.
    virtual bool LoadLayout();
    // Writes the window's section when the persist flag is set and the window
    // has a widget and a name, then clears the flag; always true.
    virtual bool SaveLayout();
    virtual void SetVisible(bool visible);
    virtual void Hide() { SetVisible(false); }

    // Switching the flag on saves the layout at once; when it is already on
    // the pending write happens at detach.
    void SetPersistent(bool changed);
    bool IsPersistent() const { return (mWindowFlags & kPersist) != 0; }
    uint32_t GetWindowFlags() const { return mWindowFlags; }

    UIWidget* GetWidget() const { return mWidget.Get(); }
    const std::string& GetName() const { return mName; }
    float GetNormalOpacity() const { return mNormalOpacity; }
    float GetHoverOpacity() const { return mHoverOpacity; }

protected:
    // Derived windows keep their own keys in the window's section.
    virtual void LoadWindowSettings(const char* section, const IniFile& file) {
        (void)section;
        (void)file;
    }
    virtual void SaveWindowSettings(const char* section, const IniFile& file) {
        (void)section;
        (void)file;
    }

private:
    void DetachBase();
    // The layout file's path, empty when none is installed.
    static std::string LayoutPath();

    UIRef<UIWidget> mWidget;
    std::string mName;
    uint32_t mWindowFlags = 0;
    float mNormalOpacity = kDefaultOpacity;
    float mHoverOpacity = kDefaultOpacity;
};
