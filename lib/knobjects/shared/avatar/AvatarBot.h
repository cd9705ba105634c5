#pragma once
#include <array>
#include <cstdint>

#include "core/math/Quaternion.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/Avatar.h"

class AvatarProperties;

// A soldier run by bot logic.  Beside the soldier it keeps the scratch
// values of the client's bot logic, which start over on every reset.
class AvatarBot : public GameObjectKind<Avatar, ObjectClassId::AvatarBot> {
public:
    // Numbered keys "bot_weapon0" ... "bot_weapon31" follow the plain key.
    static constexpr int32_t kNumberedPickKeys = 32;

    using GameObjectKind::GameObjectKind;
    // Starts the bot logic over (counter 0, no turn, no offset; the last
    // scratch value stays); the bot-logic state calls it every frame.
    virtual void ResetAi();
    // One of the weapon or armour type names the record offers, drawn with
    // the runtime generator; "null" when it offers none.
    virtual StringRef PickBotWeapon() const;
    virtual StringRef PickBotArmor() const;
    // The held weapon starts or stops firing; nothing while the bot holds
    // no weapon.
    void SetWeaponsFiring(bool firing) override;

    int32_t GetAiCounter() const { return mAiCounter; }
    void SetAiCounter(int32_t counter) { mAiCounter = counter; }
    const Quaternion& GetAiRotation() const { return mAiRotation; }
    void SetAiRotation(const Quaternion& rotation) { mAiRotation = rotation; }
    const std::array<float, 3>& GetAiVector() const { return mAiVector; }
    void SetAiVector(const std::array<float, 3>& vector) { mAiVector = vector; }
    uint32_t GetAiValue() const { return mAiValue; }
    void SetAiValue(uint32_t value) { mAiValue = value; }

private:
    // The raw values of the key and its numbered forms, in key order.
    StringRef PickFromKeys(const char* key) const;

    int32_t mAiCounter = 0;
    Quaternion mAiRotation;
    std::array<float, 3> mAiVector{0.0f, 0.0f, 0.0f};
    uint32_t mAiValue = 0;
};
