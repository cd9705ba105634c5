#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::voice {

// Starts and stops the voice host program that one squad member runs as
// the channel's server.  The program is started by its absolute path with
// an argument vector: no shell, no search path.
class VoiceHostLauncher {
public:
    virtual ~VoiceHostLauncher() = default;

    // False when the program could not be started.
    [[nodiscard]] virtual bool Start(const std::vector<std::string>& arguments) = 0;
    // Ends the started program; false when none runs.
    virtual bool Stop() = 0;
};

// No voice host program on this machine: nothing starts.
class OfflineVoiceHostLauncher final : public VoiceHostLauncher {
public:
    bool Start(const std::vector<std::string>&) override { return false; }
    bool Stop() override { return false; }
};

// A launcher that tests read back: every start's arguments, the stops, and
// the answer to give.
class RecordingVoiceHostLauncher final : public VoiceHostLauncher {
public:
    bool Start(const std::vector<std::string>& arguments) override {
        starts.push_back(arguments);
        running = startResult;
        return startResult;
    }
    bool Stop() override {
        ++stops;
        const bool was = running;
        running = false;
        return was;
    }

    bool startResult = true;
    bool running = false;
    int32_t stops = 0;
    std::vector<std::vector<std::string>> starts;
};

// Tells when a started voice host accepts members: it replaces looking for
// the host program's window.  Asked once a poll.
class VoiceHostProbe {
public:
    virtual ~VoiceHostProbe() = default;

    virtual bool IsHostReady(uint16_t port) = 0;
};

// No host program here, so none is ever ready.
class OfflineVoiceHostProbe final : public VoiceHostProbe {
public:
    bool IsHostReady(uint16_t) override { return false; }
};

// Ready from the given poll on (1 = the first); 0: never.  Counts polls.
class ScriptedVoiceHostProbe final : public VoiceHostProbe {
public:
    bool IsHostReady(uint16_t port) override {
        ++polls;
        lastPort = port;
        return readyAtPoll != 0 && polls >= readyAtPoll;
    }

    int32_t readyAtPoll = 0;
    int32_t polls = 0;
    uint16_t lastPort = 0;
};

}  // namespace platform::voice
