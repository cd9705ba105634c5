/*
 * Turns the platform input method's reports into shared composition and candidate state and tells
 * the installed interface about them. PumpIME drains the backend into HandleIMEEvent, which
 * updates gState or a key flag before it sends the matching notice, so a listener reads current
 * values through State. EnableIME is the gate: while input is off, reports are still polled but
 * dropped. Interface and backend are plain pointers that may be null, and state is kept up to date
 * without an interface.
 */
#include "ui/UIInputMethod.h"

#include <algorithm>

#include "core/text/Utf8.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UITextbox.h"

namespace {
UIInputMethodInterface* gInterface = nullptr;
bool gCandidateClosedKey = false;
bool gCompositionKey = false;
IMEState gState;
platform::InputMethod* gBackend = nullptr;
}  // namespace

UIInputMethodInterface* UIInputMethod::GetInterface() {
    return gInterface;
}

void UIInputMethod::SetInterface(UIInputMethodInterface* ime) {
    gInterface = ime;
}

// Handed out by reference, so the key handling that reads the flag can also clear it.
bool& UIInputMethod::CandidateClosedKey() {
    return gCandidateClosedKey;
}

bool& UIInputMethod::CompositionKey() {
    return gCompositionKey;
}

IMEState& UIInputMethod::State() {
    return gState;
}

void UIInputMethod::ClearIMETexts() {
    gState.composition.clear();
    gState.reading.clear();
    gState.compositionCursor = 0;
}

void UIInputMethod::SetupIMEForLayout(uint32_t layout) {
    // Selecting the current layout again returns early, which leaves both key flags as they were.
    if (layout == gState.currentLayout) {
        return;
    }
    gState.currentLayout = layout;
    gCandidateClosedKey = false;
    gCompositionKey = false;
}

void UIInputMethod::EnableIME(bool on) {
    // Only a real switch from on to off runs this. The interface hears of the closed list first,
    // while the texts and the layout still have their old values.
    if (gState.enabled && !on) {
        if (gInterface != nullptr) {
            gInterface->OnCandidatesClosed();
        }
        ClearIMETexts();
        SetupIMEForLayout(gState.startLayout);
    }
    // Compared before the assignment below, so a repeated call with the same value keeps the
    // flags, though the backend is still told.
    if (gState.enabled != on) {
        gCandidateClosedKey = false;
        gCompositionKey = false;
    }
    gState.enabled = on;
    if (gBackend != nullptr) {
        gBackend->Enable(on);
    }
}

void UIInputMethod::SendResultString() {
    if (gInterface == nullptr) {
        return;
    }
    // Sends UTF-16 units: a character outside the basic plane arrives as two calls, one for each
    // surrogate.
    for (char16_t c : gState.composition) {
        gInterface->SendCharacter(c);
    }
}

void UIInputMethod::OnWindowFocusLost() {
    if (!gState.enabled) {
        return;
    }
    // Must be read before EnableIME(false), which empties the composition.
    const bool composing = !gState.composition.empty();
    EnableIME(false);
    // The field keeps its own copy of the composition; it is told to drop it.
    if (composing && gInterface != nullptr) {
        gInterface->OnCompositionEnded();
    }
}

void UIInputMethod::OnWindowFocusGained(UIPage* root) {
    if (gState.enabled || root == nullptr) {
        return;
    }
    const UIWidget* leaf = root->GetFocusedLeaf();
    // The IsA test has to precede the cast, which checks nothing itself.
    if (leaf != nullptr && leaf->HasFlag(UIWidget::kFocused) && leaf->IsA(UITypeId::Textbox) &&
        static_cast<const UITextbox*>(leaf)->HasTextboxFlag(UITextbox::kIME)) {
        EnableIME(true);
    }
}

void UIInputMethod::SetCandidatePageSize(uint32_t n) {
    gState.requestedPageSize = n;
}

void UIInputMethod::SetCandidatePageStart(uint32_t n) {
    gState.candidatePageStart = n;
}

void UIInputMethod::SetBackend(platform::InputMethod* backend) {
    gBackend = backend;
}

platform::InputMethod* UIInputMethod::GetBackend() {
    return gBackend;
}

void UIInputMethod::HandleIMEEvent(const platform::InputMethodEvent& event) {
    // While input is off nothing of the input method reaches the UI.
    if (!gState.enabled) {
        return;
    }
    using Kind = platform::InputMethodEvent::Kind;
    switch (event.kind) {
        case Kind::kComposition: {
            gState.previousComposition = gState.composition;
            std::u16string text = Utf8ToWide(event.text);
            // The cursor counts characters of the text as reported.
            int32_t cursor = std::clamp(event.cursor, 0, static_cast<int32_t>(text.size()));
            // Ideographic spaces are not shown; the cursor keeps its place.
            int32_t removedBefore = 0;
            // Counted before the erase, while the indices still match the reported cursor. For
            // "a", an ideographic space and "b" with cursor 2, one space is removed before the
            // cursor, giving "ab" with cursor 1.
            for (int32_t i = 0; i < static_cast<int32_t>(text.size()) && i < cursor; ++i) {
                removedBefore += text[static_cast<size_t>(i)] == u'\u3000' ? 1 : 0;
            }
            std::erase(text, u'\u3000');
            gState.composition = std::move(text);
            gState.compositionCursor = cursor - removedBefore;
            // Looking at the old text too means that a report which empties the composition still
            // raises the flag.
            if (!gState.composition.empty() || !gState.previousComposition.empty()) {
                gCompositionKey = true;
            }
            if (gInterface != nullptr) {
                gInterface->OnCompositionChanged();
            }
            break;
        }
        case Kind::kCommit:
            gState.previousComposition = gState.composition;
            // The committed text passes through gState.composition because SendResultString types
            // from there. ClearIMETexts then empties it, so the notice below reports an empty
            // composition. An empty commit types nothing but still clears.
            gState.composition = Utf8ToWide(event.text);
            if (!gState.composition.empty()) {
                SendResultString();
            }
            ClearIMETexts();
            // A commit that had no composition before it leaves the flag alone.
            if (!gState.previousComposition.empty()) {
                gCompositionKey = true;
            }
            if (gInterface != nullptr) {
                gInterface->OnCompositionChanged();
            }
            break;
        case Kind::kCompositionEnded:
            if (gInterface != nullptr) {
                gInterface->OnCompositionEnded();
            }
            break;
        case Kind::kCandidates: {
            gState.candidates.clear();
            for (const std::string& candidate : event.candidates) {
                gState.candidates.push_back(Utf8ToWide(candidate));
            }
            gState.candidateCount = static_cast<uint32_t>(gState.candidates.size());
            gState.candidateSelection = event.selection;
            gState.candidateHighlight = static_cast<int32_t>(event.selection);
            // Page size 0 counts as 1 so that paging always moves on.
            const uint32_t offered =
                event.pageSize == 0 ? gState.requestedPageSize : event.pageSize;
            // With 9 requested, a reported size of 5 gives 5, 20 gives 9, and 0 falls back to 9. A
            // request of 0 ends as 1.
            gState.candidatePageSize = std::max(1u, std::min(offered, gState.requestedPageSize));
            // A requested size holds for one candidate list, then returns to the default.
            gState.requestedPageSize = 9;
            if (gInterface != nullptr) {
                gInterface->OnCandidatesChanged();
            }
            break;
        }
        case Kind::kCandidatesClosed:
            gCandidateClosedKey = true;
            if (gInterface != nullptr) {
                gInterface->OnCandidatesClosed();
            }
            break;
    }
}

void UIInputMethod::PumpIME() {
    if (gBackend == nullptr) {
        return;
    }
    platform::InputMethodEvent event;
    while (gBackend->Poll(event)) {
        HandleIMEEvent(event);
    }
}
