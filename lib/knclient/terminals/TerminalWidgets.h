#pragma once

// Small helpers the terminal screens share for their pages' widgets.
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

namespace terminalwidgets {

// The widget at `path` below `in` when it is of `type`; null otherwise.
template <class T>
T* Find(UIWidget* in, const std::string& path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

}  // namespace terminalwidgets
