#pragma once
#include <cstdint>

#include "knobjects/shared/Avatar.h"

class AvatarProperties;

// A soldier run by bot logic.
class AvatarBot : public Avatar {
public:
    static constexpr uint32_t kTypeId = 8;

    AvatarBot(AvatarProperties* properties, uint16_t guid);
    ~AvatarBot() override;
    bool IsKindOf(uint32_t typeId) const override;
    // Starts the bot logic over; the bot-logic state calls it every frame.
    virtual void ResetAi() {}
};
