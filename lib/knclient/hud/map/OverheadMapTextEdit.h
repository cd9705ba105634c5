#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class OverheadMapToolbar;
class UIOverheadMap;
class UITextbox;
class UIWidget;

// The battle plan's text box: a face of the map window, which inherits it,
// so each is still named on the window.
class OverheadMapTextEdit {
public:
    OverheadMapTextEdit(const OverheadMapTextEdit&) = delete;
    OverheadMapTextEdit& operator=(const OverheadMapTextEdit&) = delete;

    // Stores an open text first; then edits the plan's text under the
    // mouse (hidden meanwhile) or a new one at the mouse's world point in
    // the pen colour.  Nothing without a box or a free text slot.
    void OpenTextEdit();
    // Commit: an empty box removes the text, any other is stored as typed;
    // without: the text shows as it stood.  The box closes either way.
    void CloseTextEdit(bool commit);
    // The box sized to its text and centred on its map point.
    void PositionTextEdit();
    // The keyboard goes to the box (on) or back to the game.
    void SetTextInput(bool on);
    bool IsTextEditOpen() const;
    int32_t GetEditTextId() const;
    UITextbox* GetEditTextbox() const;
    OverheadMapToolbar* GetDroppodToolbar() const;
    OverheadMapToolbar* GetOrbitalStrikeToolbar() const;

protected:
    explicit OverheadMapTextEdit(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapTextEdit() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
