#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The squad voice chat's control.  Each operation answers a result code;
// the codes the callers tell apart are named, anything else is a failure.
class VoiceManager {
public:
    enum Result : int32_t {
        kOk = 0,
        kNotInitialized = 2,
        kNotConnected = 3,
        kInvalidCodec = 5,
    };

    virtual ~VoiceManager() = default;

    virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual int32_t KillHost() = 0;
    [[nodiscard]] virtual int32_t Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual int32_t EnableVox(bool on) = 0;
    virtual bool IsVoxEnabled() const = 0;
    [[nodiscard]] virtual int32_t SetVoxLevel(int32_t level) = 0;
    virtual int32_t GetVoxLevel() const = 0;
    [[nodiscard]] virtual int32_t SetVoxDelay(int32_t delay) = 0;
    virtual int32_t GetVoxDelay() const = 0;
    [[nodiscard]] virtual int32_t EnableLoopback(bool on) = 0;
    virtual bool IsLoopbackEnabled() const = 0;
    [[nodiscard]] virtual int32_t SetAmplifyIn(int32_t level) = 0;
    virtual int32_t GetAmplifyIn() const = 0;
    [[nodiscard]] virtual int32_t SetAmplifyOut(int32_t level) = 0;
    virtual int32_t GetAmplifyOut() const = 0;
    // The names of the voice connections; false when there are none to give.
    virtual bool GetConnections(std::vector<std::string>& names) const = 0;
    [[nodiscard]] virtual int32_t SetCodec(int32_t codec, bool exclusive) = 0;
    virtual std::string GetCodecName(int32_t codec) const = 0;
};

// The voice manager of a client without a voice-chat control: never
// initialised, so every operation answers kNotInitialized.
class OfflineVoiceManager final : public VoiceManager {
public:
    static OfflineVoiceManager& Instance();

    bool IsInitialized() const override { return false; }
    int32_t KillHost() override { return kNotInitialized; }
    int32_t Disconnect() override { return kNotInitialized; }
    bool IsConnected() const override { return false; }
    int32_t EnableVox(bool) override { return kNotInitialized; }
    bool IsVoxEnabled() const override { return false; }
    int32_t SetVoxLevel(int32_t) override { return kNotInitialized; }
    int32_t GetVoxLevel() const override { return 0; }
    int32_t SetVoxDelay(int32_t) override { return kNotInitialized; }
    int32_t GetVoxDelay() const override { return 0; }
    int32_t EnableLoopback(bool) override { return kNotInitialized; }
    bool IsLoopbackEnabled() const override { return false; }
    int32_t SetAmplifyIn(int32_t) override { return kNotInitialized; }
    int32_t GetAmplifyIn() const override { return 0; }
    int32_t SetAmplifyOut(int32_t) override { return kNotInitialized; }
    int32_t GetAmplifyOut() const override { return 0; }
    bool GetConnections(std::vector<std::string>&) const override { return false; }
    int32_t SetCodec(int32_t, bool) override { return kNotInitialized; }
    std::string GetCodecName(int32_t) const override { return std::string(); }
};
