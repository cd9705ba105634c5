#include "ui/UIInputMethod.h"

namespace {
UIInputMethodInterface* gInterface = nullptr;
bool gCandidateClosedKey = false;
bool gCompositionKey = false;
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
