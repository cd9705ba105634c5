#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// Timed sequences of centre messages and sounds, and the cavern progress
// message.
class KorvaneGameMessageScripts {
public:
    explicit KorvaneGameMessageScripts(KorvaneGame& game) : mGame(game) {}
    KorvaneGameMessageScripts(const KorvaneGameMessageScripts&) = delete;
    KorvaneGameMessageScripts& operator=(const KorvaneGameMessageScripts&) = delete;

    // One step of a timed sequence of centre messages and sounds.
    struct MessageScriptStep {
        std::string text;
        std::string sound;
        // Until the next step; the text shows for 1000 ms less.
        uint32_t delay = 0;
    };
    static constexpr uint32_t kCavernMessageMilliseconds = 3000;
    static constexpr uint32_t kMessageScriptTextLead = 1000;
    // Replaces a running script; the first step runs after the delay.
    void StartMessageScript(std::vector<MessageScriptStep> steps, uint32_t delay);
    size_t GetMessageScriptStepsLeft() const { return mMessageScript.size() - mMessageScriptStep; }

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void ShowCavernProgress();
    void RunMessageScriptStep();
    std::vector<MessageScriptStep> mMessageScript;
    size_t mMessageScriptStep = 0;
};
