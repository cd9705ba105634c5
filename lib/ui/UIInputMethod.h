#pragma once
#include <cstdint>
#include <string>
#include <vector>

class UIPage;

// What the manager asks of the input-method support: it stays null until
// the text entry code installs one, and every call then does nothing.
class UIInputMethodInterface {
public:
    virtual ~UIInputMethodInterface() = default;
    // A new root page: find the candidate pages under it.
    virtual void AttachPages(UIPage* root) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The candidate list closed (also when input-method input is switched
    // off with a list open).
    virtual void OnCandidatesClosed() {}
};

// The input method's process-wide state, on the main thread.  A keyboard
// layout is an opaque id the platform's input method reports.
struct IMEState {
    bool enabled = false;
    uint32_t startLayout = 0;
    uint32_t currentLayout = 0;
    std::u16string composition;
    std::u16string previousComposition;
    // Where the input method's own cursor stands within the composition.
    int32_t compositionCursor = 0;
    std::u16string reading;
    std::vector<std::u16string> candidates;
};

// The process-wide input-method state the manager's key handling reads.
namespace UIInputMethod {
UIInputMethodInterface* GetInterface();
void SetInterface(UIInputMethodInterface* ime);
// Set when the candidate list just closed: the next Enter is swallowed.
bool& CandidateClosedKey();
// Set while a composition takes editing keys: the next one is swallowed.
bool& CompositionKey();

IMEState& State();
// Switches input-method input on or off.  Switching off closes the
// candidate list, empties the texts and goes back to the start layout;
// either switch clears both key flags.
void EnableIME(bool on);
// Empties the composition and the reading; the cursor goes to 0.
void ClearIMETexts();
// Makes the layout current; a change clears both key flags.
void SetupIMEForLayout(uint32_t layout);
}  // namespace UIInputMethod
