#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/UIPage.h"
#include "ui/support/TestWidgets.h"

namespace uitest {

// A key press, with shift held when asked.
inline UIMessage KeyMessage(uint16_t key, bool shift = false) {
    UIMessage message;
    message.kind = UIMessage::KeyDown;
    message.key = key;
    message.leftShift = shift ? 1 : 0;
    return message;
}

// A mouse message at (x, y), with the left button held when asked.
inline UIMessage MouseMessage(int32_t kind, int32_t x, int32_t y, bool leftHeld = false) {
    UIMessage message = UIMessage::Make(kind, UIPoint(x, y));
    message.leftButton = leftHeld ? 1 : 0;
    return message;
}

// One message as a widget received it.
struct Received {
    std::string widget;
    int32_t kind;
    UIPoint location;
    UIWidget* target = nullptr;
};

// A leaf widget that records every message it is given into a shared list
// and consumes the kinds it is told to.
class MessageWidget : public TestWidget {
public:
    explicit MessageWidget(std::vector<Received>* log = nullptr) : mLog(log) {}

    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<MessageWidget>(mLog); }
    bool ProcessMessage(const UIMessage& message) override {
        if (mLog != nullptr) {
            mLog->push_back({GetName(), message.kind, message.location, message.target});
        }
        if (onMessage) {
            onMessage(message);
        }
        const bool base = UIWidget::ProcessMessage(message);
        return consumes.count(message.kind) != 0 || base;
    }

    std::set<int32_t> consumes;
    std::function<void(const UIMessage&)> onMessage;

private:
    std::vector<Received>* mLog;
};

// A page that records the messages it is given before routing them.
class RecordingPage : public UIPage {
public:
    explicit RecordingPage(std::vector<Received>* log = nullptr) : mLog(log) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<RecordingPage>(mLog); }
    bool ProcessMessage(const UIMessage& message) override {
        if (mLog != nullptr) {
            mLog->push_back({GetName(), message.kind, message.location, message.target});
        }
        if (consumes.count(message.kind) != 0) {
            return true;
        }
        return UIPage::ProcessMessage(message);
    }
    std::set<int32_t> consumes;

private:
    std::vector<Received>* mLog;
};

}  // namespace uitest
