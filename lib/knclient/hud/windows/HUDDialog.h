#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIText;

// A message dialog of the game: an OK button, an optional Cancel button and
// a text.  The buttons call plain functions; either hides the dialog.  The
// HUD makes dialogs from the markup's "OKDialog" and "OKCancelDialog".
// Dialogs opened while others are shown appear staggered.
class HUDDialog : public HUDWindow {
public:
    using Handler = void (*)(HUDDialog* dialog);
    // The stagger of each shown dialog, in pixels.
    static constexpr int32_t kStagger = 5;

    HUDDialog() = default;
    ~HUDDialog() override;

    // Binds "OKButton", "CancelButton" and "Text", wants the mouse and loads
    // the layout.  True; nothing without a widget.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    // The key's localized text; a text taller than its widget grows the
    // widget and the page by the missing height.
    void SetTextKey(const char* key);
    // The same with a text of its own (shown as it stands, never a format).
    void SetText(const std::u16string& text);

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    void SetOnOK(Handler handler) { mOnOK = handler; }
    void SetOnCancel(Handler handler) { mOnCancel = handler; }
    UIWidget* GetPage() const { return mPage; }
    UIButton* GetOKButton() const { return mOKButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }
    UIText* GetText() const { return mText; }

    // The number of dialogs shown now; never below 0.
    static int32_t GetShownCount();
    // Tests: starts the count over.
    static void ResetShownCount();

private:
    void Unbind();

    UIWidget* mPage = nullptr;
    UIButton* mOKButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIText* mText = nullptr;
    Handler mOnOK = nullptr;
    Handler mOnCancel = nullptr;
};
