#pragma once
#include "ui/UIWidget.h"

// A widget that only draws: it never takes focus or asks for input, and a
// message sent to it anyway is swallowed rather than passed to callbacks.
class UIPassiveWidget : public UIWidget {
public:
    bool IsInputReady() const override { return false; }
    bool WantsMessage(const UIMessage& message) const override {
        (void)message;
        return false;
    }
    bool ProcessMessage(const UIMessage& message) override {
        (void)message;
        return true;
    }
};
