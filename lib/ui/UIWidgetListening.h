#pragma once

// Starting and stopping a callback's hearing of widgets' events, for windows that listen to several
// widgets of a page and must let go of them all when the page goes.
#include <initializer_list>

#include "ui/UIEventCallback.h"
#include "ui/UIWidget.h"

// Starts (once: a widget never calls the same callback twice) or stops the callback's hearing of a
// widget's events.  A null widget is skipped, so a page without the widget costs nothing.
inline void SetWidgetListening(UIWidget* widget, UIEventCallback* callback, bool on) {
    if (widget == nullptr) {
        return;
    }
    if (!on) {
        widget->RemoveCallback(callback);
    } else if (!widget->HasCallback(callback)) {
        widget->AddCallback(callback);
    }
}

inline void SetWidgetsListening(std::initializer_list<UIWidget*> widgets, UIEventCallback* callback,
                                bool on) {
    for (UIWidget* widget : widgets) {
        SetWidgetListening(widget, callback, on);
    }
}
