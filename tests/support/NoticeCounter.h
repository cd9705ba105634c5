/*
 * Registers with an object for one code when constructed and adds one to count for each matching
 * notice, which the test then reads.
 */
#pragma once
// Counts the notices of one code about one object.
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

namespace testsupport {

class NoticeCounter : public GameObjectObserver {
public:
    NoticeCounter(GameObject& object, uint32_t code) : mCode(code) {
        (void)object.AddObserver(this, code);
    }
    void NotifyObjectChanged(GameObjectMessage* message) override {
        // Checked again here, so a notice with another code is not counted.
        count += message->mCode == mCode ? 1 : 0;
    }
    int count = 0;

private:
    uint32_t mCode;
};

}  // namespace testsupport
