/*
 * Copies and pastes through the installed backend as UTF-8, or through the UTF-16 text kept here
 * while there is none.
 */
#include "ui/UIClipboard.h"

#include "core/Services.h"
#include "core/text/Utf8.h"

UIClipboard& UIClipboard::GetInstance() {
    return Services::Require<UIClipboard>();
}

void UIClipboard::SetText(const std::u16string& text) {
    if (mBackend != nullptr) {
        mBackend->SetText(WideToUtf8(text));
        return;
    }
    mText = text;
}

bool UIClipboard::GetText(std::u16string& out) {
    // Emptied first, so a failing backend leaves no earlier text behind.
    out.clear();
    if (mBackend != nullptr) {
        std::string utf8;
        if (!mBackend->GetText(utf8)) {
            return false;
        }
        out = Utf8ToWide(utf8);
    } else {
        out = mText;
    }
    return !out.empty();
}
