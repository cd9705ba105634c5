#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class SessionFace;
class GameObject;
class VoiceManager;
class VoiceOptionsTarget;

// Voice chat in the session: its voice manager (made here when none is given)
// and the chat manager's voice commands.
class KorvaneGameVoice {
public:
    explicit KorvaneGameVoice(SessionFace& game);
    ~KorvaneGameVoice();
    KorvaneGameVoice(const KorvaneGameVoice&) = delete;
    KorvaneGameVoice& operator=(const KorvaneGameVoice&) = delete;

    static constexpr uint32_t kVoiceFlagHostGone = 0x2;
    static constexpr uint32_t kVoiceFlagHostKnown = 0x4;
    // The voice manager the commands drive (null: the offline one) and the
    // squad handler's voice and waypoint side (null: no squad handler).
    void SetVoiceManager(VoiceManager* voice) { mVoice = voice; }
    // Voice chat: the chat manager's voice commands (words[0] is the command
    // itself) and the server's word on the squad's voice host.
    enum VoiceCommandType : uint32_t {
        kVoiceHost = 282,
        kVoiceRemoteHost = 283,
        kVoiceKillHost = 284,
        kVoiceConnect = 285,
        kVoiceDisconnect = 286,
        kVoiceIsConnected = 287,
        kVoiceEnableVox = 288,
        kVoiceSetVoxLevel = 289,
        kVoiceSetVoxDelay = 290,
        kVoiceEnableLoopback = 291,
        kVoiceAmplifyIn = 292,
        kVoiceAmplifyOut = 293,
        kVoiceWho = 294,
        kVoiceSetCodec = 295,
    };
    void HandleVoiceCommand(uint32_t chatType, const std::vector<std::string>& words);
    void RunVoiceCommand(uint32_t chatType, const std::vector<std::string>& words) {
        HandleVoiceCommand(chatType, words);
    }

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
    // A chat line of the string-table key with its arguments (nothing
    // without a HUD).
    void ChatLocalized(const std::string& key, const std::vector<std::string>& args);
    VoiceManager& Voice();
    // Makes the session's voice manager, starts it and applies the voice
    // options; DestroyVoiceManager undoes it.
    void CreateVoiceManager();
    void DestroyVoiceManager();
    VoiceManager* mVoice = nullptr;
    // The session's own voice manager, made with it (the offline control on
    // a machine without voice chat) and the options' reach into it.
    std::unique_ptr<VoiceManager> mOwnedVoice;
    std::unique_ptr<VoiceOptionsTarget> mVoiceOptions;
};
