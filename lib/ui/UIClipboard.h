#pragma once
#include <string>

#include "platform/os/Clipboard.h"

// Where copied text goes: the system clipboard, reached through a backend
// the program installs (SDL's on the desktop, a fake in tests).
using UIClipboardBackend = platform::Clipboard;

// The toolkit's clipboard: a process-wide service (core/Services.h), made
// on first use when nobody installed one.  Without a backend it keeps the
// text itself, so copy and paste work within the program.  A test puts its
// own clipboard, with a fake backend, into the slot with ScopedService.
class UIClipboard {
public:
    // The service in the slot, made on first use.
    static UIClipboard& GetInstance();
    UIClipboardBackend* GetBackend() const { return mBackend; }

    // The backend is not owned; null goes back to the text kept here.
    void SetBackend(UIClipboardBackend* backend) { mBackend = backend; }
    void SetText(const std::u16string& text);
    // False, the output empty, when there is nothing to paste.
    [[nodiscard]] bool GetText(std::u16string& out);
    // Empties the text kept here; the system clipboard is not touched.
    void Clear() { mText.clear(); }

private:
    UIClipboardBackend* mBackend = nullptr;
    std::u16string mText;
};
