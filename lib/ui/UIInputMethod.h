#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/InputMethod.h"

class UIPage;
class UIWidget;

// What the manager asks of the input-method support: it stays null until
// the text entry code installs one, and every call then does nothing.
class UIInputMethodInterface {
public:
    virtual ~UIInputMethodInterface() = default;
    // A new root page: find the candidate pages under it.
    virtual void AttachPages(UIPage* root) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Notices 1 to 4 towards the UI: the composition changed, it ended, the
    // candidates changed, the candidate list closed (also when input is
    // switched off with a list open).
    virtual void OnCompositionChanged() {}
    virtual void OnCompositionEnded() {}
    virtual void OnCandidatesChanged() {}
    virtual void OnCandidatesClosed() {}
    // A committed character, typed like a key: a press and a release.
    virtual void SendCharacter(char16_t /*c*/) {}
    // Places the candidate page beside the focused text field.
    virtual void PositionCandidatePage(UIWidget* /*widget*/) {}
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
    uint32_t candidateCount = 0;
    uint32_t candidateSelection = 0;
    int32_t candidateHighlight = -1;
    uint32_t candidatePageSize = 0;
    // Asked of the input method before the next candidate list is read.
    uint32_t requestedPageSize = 9;
    uint32_t candidatePageStart = 0;
    bool verticalCandidates = false;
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
// Types the composition, character by character, through the interface.
void SendResultString();
// The application window lost the keyboard: input-method input goes off, a
// candidate list closes and a composition in progress is dropped, also from
// the field that shows it.
void OnWindowFocusLost();
// The window has the keyboard again: when the focused leaf under the root is
// a field that takes input-method input, that input comes back on.
void OnWindowFocusGained(UIPage* root);
void SetCandidatePageSize(uint32_t n);
void SetCandidatePageStart(uint32_t n);
// No system input method here is told apart by its version: always 0.
inline uint32_t GetIMEId(uint32_t /*index*/) {
    return 0;
}
// The system's input method (not owned; null: none).  It is switched with
// EnableIME and read by PumpIME.
void SetBackend(platform::InputMethod* backend);
platform::InputMethod* GetBackend();
// Applies one report of the input method; ignored while input is off.
void HandleIMEEvent(const platform::InputMethodEvent& event);
// Applies every pending report of the backend.
void PumpIME();
}  // namespace UIInputMethod
