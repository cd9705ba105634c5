#include "ui/UIInputMethod.h"

namespace {
UIInputMethodInterface* gInterface = nullptr;
bool gCandidateClosedKey = false;
bool gCompositionKey = false;
IMEState gState;
}  // namespace

UIInputMethodInterface* UIInputMethod::GetInterface() {
    return gInterface;
}

void UIInputMethod::SetInterface(UIInputMethodInterface* ime) {
    gInterface = ime;
}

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
    if (layout == gState.currentLayout) {
        return;
    }
    gState.currentLayout = layout;
    gCandidateClosedKey = false;
    gCompositionKey = false;
}

void UIInputMethod::EnableIME(bool on) {
    if (gState.enabled && !on) {
        if (gInterface != nullptr) {
            gInterface->OnCandidatesClosed();
        }
        ClearIMETexts();
        SetupIMEForLayout(gState.startLayout);
    }
    if (gState.enabled != on) {
        gCandidateClosedKey = false;
        gCompositionKey = false;
    }
    gState.enabled = on;
}
