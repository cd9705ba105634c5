/*
 * Records each widget given the callback, so that Release takes it off exactly those; they must
 * still exist then, since the list holds plain pointers.
 */
#include "knclient/frontend/ScreenHooks.h"

#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"

void ScreenHooks::Hook(UIWidget* widget) {
    if (widget != nullptr) {
        widget->AddCallback(&mCallback);
        mHooked.push_back(widget);
    }
}

void ScreenHooks::Release() {
    for (UIWidget* widget : mHooked) {
        widget->RemoveCallback(&mCallback);
    }
    mHooked.clear();
}

UIBaseObject* ScreenHooks::FindObject(UIPage* page, const char* path, int32_t type) {
    return page != nullptr ? page->GetObjectFromPathTyped(path, type) : nullptr;
}
