#pragma once
#include <string>

namespace platform {

// The system clipboard.  Text crosses it as UTF-8, so nothing outside
// Latin-1 is lost on the way.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& utf8) = 0;
    // False, the output empty, when there is no text to read.
    [[nodiscard]] virtual bool GetText(std::string& utf8) = 0;
};

// A clipboard kept in memory for headless runs and tests: what was written,
// and how often it was written and read.
class FakeClipboard : public Clipboard {
public:
    void SetText(const std::string& utf8) override {
        text = utf8;
        ++writes;
    }
    [[nodiscard]] bool GetText(std::string& utf8) override {
        ++reads;
        utf8 = text;
        return !text.empty();
    }

    std::string text;
    int writes = 0;
    int reads = 0;
};

}  // namespace platform
