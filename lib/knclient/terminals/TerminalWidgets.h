#pragma once

// Small helpers the terminal screens share for their pages' widgets.
#include <cstdint>
#include <string>

#include "ui/UIEventCallback.h"
#include "ui/UIWidget.h"

namespace terminalwidgets {

// The widget at `path` below `in` when it is of `type`; null otherwise.
template <class T>
T* Find(UIWidget* in, const std::string& path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

// Starts (once) or stops the callback's hearing of a widget's events.
inline void Listen(UIWidget* widget, UIEventCallback* callback, bool on) {
    if (widget == nullptr) {
        return;
    }
    if (on && !widget->HasCallback(callback)) {
        widget->AddCallback(callback);
    } else if (!on) {
        widget->RemoveCallback(callback);
    }
}

}  // namespace terminalwidgets
