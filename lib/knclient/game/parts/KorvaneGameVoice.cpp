// The voice-chat commands of the chat and the server's word on the squad's
// voice host: each command becomes calls on the voice manager, the squad
// handler's voice side and the voice options, and every outcome a chat line.
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/text/Utf8.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/VoiceOptionsLink.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/parts/KorvaneGameVoice.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/options/Settings.h"
#include "knclient/squads/VoiceManager.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kInitError = "@VoiceErrorInitializeFailed";

// The parser takes wide text, so the chat word is converted first. The command handler ends a
// command without a chat line when this returns false.
bool ParseInt(const std::string& word, int32_t& out) {
    return UIUtils::ParseInteger(Utf8ToWide(word), out);
}

bool ParseBool(const std::string& word, bool& out) {
    return UIUtils::ParseBoolean(Utf8ToWide(word), out);
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGameVoice::CreateVoiceManager() {
    // No voice-chat service runs on this machine: the manager's control is
    // the offline one, whose start-up reports "not available", so the
    // voice commands answer "@VoiceErrorInitializeFailed".  The manager
    // still lives, for the options, the frame's drain and push-to-talk.
    mOwnedVoice = std::make_unique<VoiceManager>();
    (void)mOwnedVoice->Initialize(0, mGame.GetTimedEvents());
    // The manager is set and registered before the options link is built, because the link is
    // constructed on a reference to it.
    SetVoiceManager(mOwnedVoice.get());
    Services::Register<VoiceManager>(mOwnedVoice.get());
    mVoiceOptions = std::make_unique<VoiceOptionsLink>(*mOwnedVoice);
    Services::Register<VoiceOptionsTarget>(mVoiceOptions.get());
    // The session's own options win over a Settings instance that already exists; with neither, no
    // settings are applied. This comes last, once both the manager and the options target are
    // registered.
    if (Settings* settings =
            mGame.GetOptions() != nullptr ? mGame.GetOptions() : Settings::PeekInstance()) {
        settings->ApplyVoiceSettings();
    }
}

// Takes things down in the reverse order of CreateVoiceManager: the options link refers to the
// manager, so it is unregistered and destroyed while the manager still lives.
void KorvaneGameVoice::DestroyVoiceManager() {
    Services::Unregister<VoiceOptionsTarget>(mVoiceOptions.get());
    mVoiceOptions.reset();
    // Only a pointer to the manager owned here is cleared, since it would dangle after the reset
    // below. A different manager in mVoice stays in use.
    if (mVoice == mOwnedVoice.get()) {
        mVoice = nullptr;
    }
    Services::Unregister<VoiceManager>(mOwnedVoice.get());
    mOwnedVoice.reset();
}

// Falls back to the shared offline manager, so callers get a usable reference and need no null
// check, even after DestroyVoiceManager.
VoiceManager& KorvaneGameVoice::Voice() {
    return mVoice != nullptr ? *mVoice : OfflineVoiceManager::Instance();
}

// The arguments start at words[1]. Missing or unreadable ones end the command silently, while the
// manager's own failures are answered with a chat line.
void KorvaneGameVoice::HandleVoiceCommand(uint32_t chatType,
                                          const std::vector<std::string>& words) {
    using FILE_LOCAL::kInitError;
    VoiceManager& voice = Voice();
    // The fallback counts only when the session has no options object; otherwise the stored value
    // is returned as it is.
    auto optionInt = [this](const char* name, int32_t fallback) {
        return mGame.GetOptions() != nullptr ? mGame.GetOptions()->GetInt(name) : fallback;
    };
    // A stored voice option shows at once in the options window.
    auto refresh = [this] {
        if (mGame.GetGameHost() != nullptr) {
            mGame.GetGameHost()->RefreshVoiceOptions();
        }
    };
    // Without an options object nothing is stored, but the options window is still refreshed.
    auto storeInt = [this, &refresh](const char* name, int32_t value) {
        if (mGame.GetOptions() != nullptr) {
            (void)mGame.GetOptions()->SetInt(name, value);
        }
        refresh();
    };
    auto storeBool = [this, &refresh](const char* name, bool value) {
        if (mGame.GetOptions() != nullptr) {
            (void)mGame.GetOptions()->SetBool(name, value);
        }
        refresh();
    };
    const size_t count = words.size();
    switch (chatType) {
        case KorvaneGameVoice::kVoiceHost:
        case KorvaneGameVoice::kVoiceRemoteHost: {
            // The remote host names the machine first; the port and codec
            // words follow it.
            const bool remote = chatType == KorvaneGameVoice::kVoiceRemoteHost;
            // Index of the port word. For a remote host with four words, words[1] is the machine,
            // words[2] the port and words[3] the codec; for a local host the port is words[1] and
            // the codec words[2].
            const size_t first = remote ? 2 : 1;
            if (remote && count < 2) {
                return;
            }
            if (!voice.IsInitialized()) {
                return mGame.PrintChatLine(kInitError);
            }
            // The stored options are the starting values, so words left out keep them. A local
            // host command with only "4000" after it runs the loop once: the port becomes 4000 and
            // the codec stays as stored. Both arrays must keep the same order, as one index serves
            // them.
            int32_t values[2] = {optionInt("voice port", 0), optionInt("voice codec", 0)};
            const char* const names[2] = {"voice port", "voice codec"};
            for (size_t i = 0; i < 2 && first + i < count; ++i) {
                // Each word is stored as soon as it parses, so the port is already saved by the
                // time the codec word is read.
                if (!FILE_LOCAL::ParseInt(words[first + i], values[i])) {
                    return;
                }
                storeInt(names[i], values[i]);
            }
            if (mGame.GetSquadHandler() == nullptr) {
                return;
            }
            if (remote) {
                mGame.GetSquadHandler()->VoiceRemoteHost(words[1], values[0], values[1]);
            } else {
                mGame.GetSquadHandler()->VoiceHost(values[0], values[1]);
            }
            return;
        }
        case KorvaneGameVoice::kVoiceKillHost:
            if (!voice.IsInitialized()) {
                return mGame.PrintChatLine(kInitError);
            }
            // The manager drops its host first, and the squad handler is told only when that
            // succeeded.
            if (voice.KillHost() == VoiceManager::kOk) {
                if (mGame.GetSquadHandler() != nullptr) {
                    mGame.GetSquadHandler()->VoiceKillHost();
                }
            } else {
                mGame.PrintChatLine("@VoiceErrorHostKillUnknown");
            }
            return;
        case KorvaneGameVoice::kVoiceConnect:
            if (!voice.IsInitialized()) {
                return mGame.PrintChatLine(kInitError);
            }
            if (mGame.GetSquadHandler() != nullptr) {
                mGame.GetSquadHandler()->VoiceConnect();
            }
            return;
        case KorvaneGameVoice::kVoiceDisconnect:
            // No IsInitialized check is needed here, because the result code itself tells an
            // uninitialized manager from one that is not connected.
            switch (voice.Disconnect()) {
                case VoiceManager::kOk:
                    return;
                case VoiceManager::kNotInitialized:
                    return mGame.PrintChatLine(kInitError);
                case VoiceManager::kNotConnected:
                    return mGame.PrintChatLine("@VoiceNotConnected");
                default:
                    return mGame.PrintChatLine("@VoiceErrorDisconnectFailed");
            }
        case KorvaneGameVoice::kVoiceIsConnected:
            return mGame.PrintChatLine(voice.IsConnected() ? "@VoiceConnected"
                                                           : "@VoiceNotConnected");
        case KorvaneGameVoice::kVoiceEnableVox:
        case KorvaneGameVoice::kVoiceEnableLoopback: {
            const bool vox = chatType == KorvaneGameVoice::kVoiceEnableVox;
            // The bare command switches the feature on; a second word is needed to switch it off.
            bool on = true;
            if (count > 1 && !FILE_LOCAL::ParseBool(words[1], on)) {
                return;
            }
            const int32_t result = vox ? voice.EnableVox(on) : voice.EnableLoopback(on);
            if (result == VoiceManager::kOk) {
                storeBool(vox ? "voice activation" : "voice loopback", on);
                // The chat line tells the state read back from the manager after the change, not
                // the state that was asked for.
                const bool state = vox ? voice.IsVoxEnabled() : voice.IsLoopbackEnabled();
                if (vox) {
                    mGame.PrintChatLine(state ? "@VoiceVoxEnabled" : "@VoiceVoxDisabled");
                } else {
                    mGame.PrintChatLine(state ? "@VoiceLoopbackEnabled" : "@VoiceLoopbackDisabled");
                }
            } else if (result == VoiceManager::kNotInitialized) {
                mGame.PrintChatLine(kInitError);
            } else if (vox) {
                // On failure the line follows the request instead, to say whether enabling or
                // disabling failed.
                mGame.PrintChatLine(on ? "@VoiceErrorEnableVoxFailed"
                                       : "@VoiceErrorDisableVoxFailed");
            } else {
                mGame.PrintChatLine(on ? "@VoiceErrorEnableLoopbackFailed"
                                       : "@VoiceErrorDisableLoopbackFailed");
            }
            return;
        }
        case KorvaneGameVoice::kVoiceSetVoxLevel:
        case KorvaneGameVoice::kVoiceSetVoxDelay: {
            const bool level = chatType == KorvaneGameVoice::kVoiceSetVoxLevel;
            int32_t value = 0;
            // Exactly one argument is accepted; an extra word also ends the command.
            if (count != 2 || !FILE_LOCAL::ParseInt(words[1], value)) {
                return;
            }
            const int32_t result = level ? voice.SetVoxLevel(value) : voice.SetVoxDelay(value);
            if (result == VoiceManager::kOk) {
                // Only the level goes into the options. The delay is applied to the manager and
                // reported, but not stored here.
                if (level) {
                    storeInt("voice activationlevel", value);
                    ChatLocalized("@VoiceVoxLevelSet", {std::to_string(voice.GetVoxLevel())});
                } else {
                    ChatLocalized("@VoiceVoxDelaySet", {std::to_string(voice.GetVoxDelay())});
                }
            } else if (result == VoiceManager::kNotInitialized) {
                mGame.PrintChatLine(kInitError);
            } else {
                mGame.PrintChatLine(level ? "@VoiceErrorSetVoxLevelFailed"
                                          : "@VoiceErrorSetVoxDelayFailed");
            }
            return;
        }
        case KorvaneGameVoice::kVoiceAmplifyIn:
        case KorvaneGameVoice::kVoiceAmplifyOut: {
            const bool in = chatType == KorvaneGameVoice::kVoiceAmplifyIn;
            int32_t value = 0;
            int32_t temporary = 0;
            if (count < 2 || !FILE_LOCAL::ParseInt(words[1], value)) {
                return;
            }
            // The third word is read for the input side only; for the output side it is ignored.
            if (in && count > 2 && !FILE_LOCAL::ParseInt(words[2], temporary)) {
                return;
            }
            const int32_t result = in ? voice.SetAmplifyIn(value) : voice.SetAmplifyOut(value);
            if (result == VoiceManager::kOk) {
                // A nonzero third word makes an input level temporary: "50 1" applies 50 to the
                // manager but leaves "voice inlevel" as it was, whereas "50" or "50 0" stores it
                // too. An output level is stored in either case.
                if (!in || temporary == 0) {
                    storeInt(in ? "voice inlevel" : "voice outlevel", value);
                }
                ChatLocalized(in ? "@VoiceAmplifyInSet" : "@VoiceAmplifyOutSet",
                              {std::to_string(in ? voice.GetAmplifyIn() : voice.GetAmplifyOut())});
            } else if (result == VoiceManager::kNotInitialized) {
                mGame.PrintChatLine(kInitError);
            } else {
                mGame.PrintChatLine(in ? "@VoiceErrorSetAmplifyInFailed"
                                       : "@VoiceErrorSetAmplifyOutFailed");
            }
            return;
        }
        case KorvaneGameVoice::kVoiceWho: {
            std::vector<std::string> names;
            // A false result is reported as not connected, so an empty list that comes with true
            // still prints "0 connections."
            if (!voice.GetConnections(names)) {
                return mGame.PrintChatLine("@VoiceNotConnected");
            }
            // Connection names come from outside: they are only ever a line's
            // text, never a format.
            for (size_t i = 0; i < names.size(); ++i) {
                // The list counts from 1 for the reader, so names[0] is printed as "1. " and the
                // name.
                mGame.PrintChatLine(std::to_string(i + 1) + ". " + names[i]);
            }
            return mGame.PrintChatLine(std::to_string(names.size()) + " connections.");
        }
        case KorvaneGameVoice::kVoiceSetCodec: {
            int32_t codec = 0;
            // Without a third word the codec is requested as non-exclusive.
            bool exclusive = false;
            if (count < 2 || !FILE_LOCAL::ParseInt(words[1], codec)) {
                return;
            }
            if (count > 2 && !FILE_LOCAL::ParseBool(words[2], exclusive)) {
                return;
            }
            // The codec chosen here is not written to the "voice codec" option, unlike the one
            // given with a host command.
            switch (voice.SetCodec(codec, exclusive)) {
                case VoiceManager::kOk:
                    return ChatLocalized("@VoiceCodecSet",
                                         {voice.GetCodecName(codec),
                                          exclusive ? "@VoiceExclusive" : "@VoiceNonExclusive"});
                case VoiceManager::kNotInitialized:
                    return mGame.PrintChatLine(kInitError);
                case VoiceManager::kInvalidCodec:
                    // The line shows the number as typed, since a codec the manager rejects has no
                    // name to look up.
                    return ChatLocalized("@VoiceErrorInvalidCodec", {std::to_string(codec)});
                default:
                    return mGame.PrintChatLine("@VoiceErrorSetCodecFailed");
            }
        }
        // Chat types that are not voice commands pass through without effect.
        default:
            return;
    }
}

void GameMessageReceiver::OnVoiceHostInfo(const VoiceHostInfo& message) {
    // Without a squad handler the server's word is dropped; it is not kept for a handler created
    // later.
    if (Session().GetSquadHandler() != nullptr) {
        Session().GetSquadHandler()->UpdateVoiceHost(message);
    }
}

// Defined here, where VoiceManager and VoiceOptionsLink are complete types, which destroying the
// owned objects requires.
KorvaneGameVoice::~KorvaneGameVoice() = default;

KorvaneGameVoice::KorvaneGameVoice(SessionFace& game) : mGame(game) {}

void KorvaneGameVoice::ChatLocalized(const std::string& key, const std::vector<std::string>& args) {
    // Without a HUD the line is lost, not queued. A HUD that exists must have its chat set, as the
    // pointer is used directly.
    if (const GameHud* hud = mGame.GetHud()) {
        hud->chat->PrintChatLocalized(key, args);
    }
}
