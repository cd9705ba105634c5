#pragma once
#include <cstdint>

class KeyMapManager;

// What a vehicle's drive reads of the player's key maps: whether a control
// action is held in this frame and whether it was held in the last one.
class DriveKeys {
public:
    virtual ~DriveKeys() = default;
    virtual bool IsActionActive(int32_t action) const = 0;
    virtual bool WasActionActive(int32_t action) const = 0;
    // Held now and not in the last frame.
    bool IsNewPress(int32_t action) const {
        return IsActionActive(action) && !WasActionActive(action);
    }
};

// The key-map manager's answers.
class KeyMapDriveKeys final : public DriveKeys {
public:
    explicit KeyMapDriveKeys(const KeyMapManager& keys) : mKeys(keys) {}
    bool IsActionActive(int32_t action) const override;
    bool WasActionActive(int32_t action) const override;

private:
    const KeyMapManager& mKeys;
};
