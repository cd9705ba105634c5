#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class SoulMarkMessage;
class UIButton;
class UIText;

// The soul-mark viewer: every mark the server sent for one character, as
// one scrollable text.  Its "AddButton" opens the add window for the same
// character.  The HUD makes it once and hands it each received message.
class HUDSoulMark : public HUDWindow {
public:
    // Dashes of the line that opens each mark.
    static constexpr size_t kRuleLength = 71;

    explicit HUDSoulMark(const ClientContext& context);
    ~HUDSoulMark() override;

    // Fills the text from the message (nothing without the text widget)
    // and shows the window.
    void ShowSoulMarks(const SoulMarkMessage& message);
    // The whole text of a message's marks; names, times and mark texts are
    // copied as they came, never read as keys or codes.
    static std::u16string BuildText(const SoulMarkMessage& message);
    // "@sm_pn", "@sm_pp", "@sm_pv" for 1..3, else "??? (N)".
    static std::u16string TypeText(uint32_t type);
    uint32_t GetTarget() const { return mTarget; }

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

private:
    const ClientContext& mContext;
    void Listen(bool on);

    UIWidget* mPage = nullptr;
    UIText* mText = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mOkButton = nullptr;
    UIButton* mAddButton = nullptr;
    uint32_t mTarget = 0;
};

// What both soul-mark windows do as their page shows and hides: take the
// keyboard and free the mouse, in front; give them back.
namespace soulmarkwindow {
void OnPageShown(HUDWindow& window);
void OnPageHidden(HUDWindow& window, bool releaseMouse);
}  // namespace soulmarkwindow
