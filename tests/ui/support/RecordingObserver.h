#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/UINotification.h"
#include "ui/UINotificationServer.h"

namespace uitest {

// One notification as an observer heard it.
struct Heard {
    UINotificationServer* server;
    UIBaseObject* context;
    int32_t code;
};

// Records every notification; an optional action runs inside Notify.
class RecordingObserver : public UINotification {
public:
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override {
        heard.push_back({server, context, code});
        if (onNotify) {
            onNotify(server, context, code);
        }
    }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (const Heard& h : heard) {
            codes.push_back(h.code);
        }
        return codes;
    }

    std::vector<Heard> heard;
    std::function<void(UINotificationServer*, UIBaseObject*, int32_t)> onNotify;
};

}  // namespace uitest
