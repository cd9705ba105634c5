#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One report of the system's input method.  Texts are UTF-8.
struct InputMethodEvent {
    enum class Kind {
        kComposition,       // the text being composed changed (empty: none)
        kCommit,            // text was committed; it is typed as it stands
        kCandidates,        // the candidate list opened or changed
        kCandidatesClosed,  // the candidate list closed
        kCompositionEnded,  // the composition ended (committed or dropped)
    };
    Kind kind = Kind::kComposition;
    std::string text;
    // The input method's cursor within the composition, in characters.
    int32_t cursor = 0;
    std::vector<std::string> candidates;
    uint32_t selection = 0;
    uint32_t pageSize = 0;
};

// The system's input method: switched on while a text field that takes it
// has the focus; its reports are read once per frame.
class InputMethod {
public:
    virtual ~InputMethod() = default;
    virtual void Enable(bool on) = 0;
    // Where the text being composed is, in window pixels, so the system
    // places its own windows beside it.
    virtual void SetTextRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The next report; false when there is none.
    [[nodiscard]] virtual bool Poll(InputMethodEvent& event) = 0;
};

// An input method driven by the test or headless run: reports are queued by
// hand and what the program asked of it is kept to be inspected.
class FakeIme : public InputMethod {
public:
    void Enable(bool on) override { enabled = on; }
    void SetTextRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
        textRect[0] = x;
        textRect[1] = y;
        textRect[2] = width;
        textRect[3] = height;
    }
    [[nodiscard]] bool Poll(InputMethodEvent& event) override {
        if (pending.empty()) {
            return false;
        }
        event = std::move(pending.front());
        pending.pop_front();
        return true;
    }

    void Compose(std::string text, int32_t cursor) {
        InputMethodEvent event;
        event.text = std::move(text);
        event.cursor = cursor;
        pending.push_back(std::move(event));
    }
    void Commit(std::string text) {
        InputMethodEvent event;
        event.kind = InputMethodEvent::Kind::kCommit;
        event.text = std::move(text);
        pending.push_back(std::move(event));
        InputMethodEvent ended;
        ended.kind = InputMethodEvent::Kind::kCompositionEnded;
        pending.push_back(std::move(ended));
    }
    void ShowCandidates(std::vector<std::string> list, uint32_t selection, uint32_t pageSize) {
        InputMethodEvent event;
        event.kind = InputMethodEvent::Kind::kCandidates;
        event.candidates = std::move(list);
        event.selection = selection;
        event.pageSize = pageSize;
        pending.push_back(std::move(event));
    }
    void CloseCandidates() {
        InputMethodEvent event;
        event.kind = InputMethodEvent::Kind::kCandidatesClosed;
        pending.push_back(std::move(event));
    }

    bool enabled = false;
    int32_t textRect[4] = {};
    std::deque<InputMethodEvent> pending;
};

}  // namespace platform
