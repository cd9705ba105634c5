#pragma once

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
};

// The process-wide input-method state the manager's key handling reads.
namespace UIInputMethod {
UIInputMethodInterface* GetInterface();
void SetInterface(UIInputMethodInterface* ime);
// Set when the candidate list just closed: the next Enter is swallowed.
bool& CandidateClosedKey();
// Set while a composition takes editing keys: the next one is swallowed.
bool& CompositionKey();
}  // namespace UIInputMethod
