#pragma once
#include <string>

// Where copied text goes: the system clipboard, reached through a backend
// the platform layer installs.  Text crosses the backend as UTF-8, so
// nothing outside Latin-1 is lost.
class UIClipboardBackend {
public:
    virtual ~UIClipboardBackend() = default;
    virtual void SetText(const std::string& utf8) = 0;
    // False when there is no text to read.
    [[nodiscard]] virtual bool GetText(std::string& utf8) = 0;
};

// The toolkit's clipboard: one process-wide object, made on first use.
// Without a backend it keeps the text itself, so copy and paste work
// within the program.
class UIClipboard {
public:
    static UIClipboard& GetInstance();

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
