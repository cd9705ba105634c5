/*
 * Turns input-method callbacks into queue entries: one notice code for each event, and a press and
 * a release for each committed character.
 */
#include "knclient/ui/KNIMEInterface.h"

#include "knclient/input/InputEvents.h"

namespace {

// Notice codes of the input-method event list.
enum ImeNotice : uint32_t {
    kCompositionChanged = 1,
    kCompositionEnded = 2,
    kCandidatesChanged = 3,
    kCandidatesClosed = 4,
};

void Post(uint32_t code) {
    InputQueues::Get().inputMethodEvents.push_back(code);
}

}  // namespace

KNIMEInterface::KNIMEInterface() {
    UIInputMethod::SetInterface(this);
}

KNIMEInterface::~KNIMEInterface() {
    // Only its own registration is cleared, so a newer interface stays installed.
    if (UIInputMethod::GetInterface() == this) {
        UIInputMethod::SetInterface(nullptr);
    }
}

void KNIMEInterface::OnCompositionChanged() {
    Post(kCompositionChanged);
}

void KNIMEInterface::OnCompositionEnded() {
    // Reset before the notice is queued, so its reader finds the paging already reset.
    ResetCandidatePaging();
    Post(kCompositionEnded);
}

void KNIMEInterface::OnCandidatesChanged() {
    Post(kCandidatesChanged);
}

void KNIMEInterface::OnCandidatesClosed() {
    Post(kCandidatesClosed);
}

void KNIMEInterface::SendCharacter(char16_t c) {
    std::deque<KeyEvent>& keys = InputQueues::Get().keys;
    KeyEvent press;
    press.character = c;
    keys.push_back(press);
    // Copied from the press, so both events carry the same character.
    KeyEvent release = press;
    release.up = 1;
    keys.push_back(release);
}
