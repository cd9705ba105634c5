#pragma once
#include <cstdint>
#include <string>
#include <vector>

class DirectInputJoystick;
class Settings;
class UIButton;
class UIText;

// What the key-binding editor asks of the client UI module: the HUD's key
// labels, the keyboard-capture flag, the front-end dialog, the string table
// and its formatter, the options object and the input devices.  The UI
// module implements it; tests install a recording one.
class KeyMapUIHost {
public:
    // The front-end dialog with OK and Cancel.
    static constexpr int32_t kDialogOkCancel = 3;

    virtual ~KeyMapUIHost() = default;

    // Makes the HUD show the keys of the saved key maps.
    virtual void RefreshKeyLabels() = 0;
    // While set, keys typed on the editor do not reach the game's key maps.
    virtual void SetKeyboardCapture(bool on) = 0;
    // Fills and shows the dialog; its OK and Cancel buttons and its text
    // come back (null where it has none).  False when no dialog was shown.
    [[nodiscard]] virtual bool ShowMessageDialog(int32_t flags, const std::string& text,
                                                 UIButton*& ok, UIButton*& cancel,
                                                 UIText*& textWidget) = 0;

    // The string table's text of a key; an unknown key comes back as itself.
    virtual std::u16string LookUp(const std::string& key) = 0;
    // The string table's formatter: %1..%6 insert the numbered argument,
    // each %s the next one.  The format is always a string-table text.
    virtual std::u16string FormatText(const std::u16string& format,
                                      const std::vector<std::u16string>& arguments) = 0;

    // The options object, or null while the UI module has none.
    virtual Settings* GetSettings() = 0;
    // The game controllers, or null without any.
    virtual DirectInputJoystick* GetJoystick() = 0;
    // The system's mouse: SDL cannot count mouse buttons, so it reports five
    // and a wheel.
    virtual int32_t GetMouseButtonCount() const { return 5; }
    virtual bool HasMouseWheel() const { return true; }
};
