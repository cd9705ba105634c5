#pragma once
#include <cstdint>
#include <memory>

class ClientSettings;
class PlatformInfo;

// The start-up gate that refuses machines below the minimum, and the machine
// and graphics-card classification that picks the graphics preset. Facts the
// system can't give (graphics runtime version, power policy, unknown video
// memory) count as passing.
class SystemRequirements {
public:
    enum RefusalCode : uint32_t {
        kMemory = 0x82000002,
        kVideoMemory = 0x82000003,
        kGraphicsVersion = 0x82000004,
        kPowerScheme = 0x82000005,
        kDisplayDriver = 0x82000006,  // a warning: the start goes on
    };
    enum CardFamily : int32_t { kAti = 1, kNvidia = 2, kOtherVendor = 3 };

    // The process's object, on the process's platform record and settings.
    static SystemRequirements& GetInstance();
    // A checker over the platform record and the client settings.
    static std::unique_ptr<SystemRequirements> Create();

    SystemRequirements(PlatformInfo& platform, ClientSettings& settings);

    // 1 to start, 0 when a refusal was shown.
    int32_t Check();
    // Shows the message box of `code` (the exit line only when exitFlag is
    // 1) and returns the code.
    uint32_t ShowRefusal(uint32_t code, int32_t exitFlag, double measured, int32_t major,
                         int32_t minor);
    int32_t GetMachineClass();
    int32_t ComputeMachineClass();
    // Sets the card family and level and answers the graphics path (0..8)
    // for the requested level.
    int32_t GetGraphicsPath(int32_t level);
    void ApplyPreset(int32_t level, bool save);
    void ApplyStartupSettings(int32_t level);

    int32_t mMachineClass = 0;
    int32_t mCardLevel = 0;
    int32_t mCardFamily = 0;

private:
    // The settings' graphics path becomes the engine's render mode.
    void GiveEngineRenderMode();
    PlatformInfo& mPlatform;
    ClientSettings& mSettings;
};
