#pragma once
#include <cstdint>
#include <string>
#include <vector>

class VoiceHostInfo;
class VoiceManager;

// The voice side of a squad as the squad handler keeps it.
struct SquadVoiceRecord {
    struct Member {
        uint32_t id = 0;
        std::string name;
        // The member's voice indicator on the squad window.
        int32_t indicator = 0;
    };
    static constexpr int32_t kNoHost = -1;
    static constexpr int32_t kIndicatorOff = 3;

    int32_t hostId = kNoHost;
    std::string address;
    uint16_t port = 0;
    uint32_t codec = 0;
    std::vector<Member> members;

    const Member* FindMember(int32_t id) const;
};

// What the voice observer asks of the squad handler around it and the HUD.
class VoiceObserverHost {
public:
    virtual ~VoiceObserverHost() = default;

    // The player's squad; null when he is in none.
    virtual SquadVoiceRecord* FindPlayerSquad() { return nullptr; }
    virtual uint32_t GetPlayerCharacterId() { return 0; }
    virtual bool IsVoiceWindowOpen() { return false; }
    virtual void CloseVoiceWindow() {}
    virtual void ShowVoiceInvitation(const std::string& hostName) { (void)hostName; }
    virtual void PrintChat(const std::string& key) { (void)key; }
    // The squad handler's own voice disconnect.
    virtual void VoiceDisconnect() {}
};

// What happens in the voice channel, as the voice manager tells it (only
// from its frame's dispatch and its destructor, on the main thread), and
// the squad handler's voice state: who hosts the squad's voice session, and
// the flags that tell the voice window what the server last said.
class VoiceObserver {
public:
    static constexpr uint32_t kFlagHostGone = 0x2;
    static constexpr uint32_t kFlagHostKnown = 0x4;

    VoiceObserver(VoiceObserverHost& host, VoiceManager& voice) : mHost(host), mVoice(&voice) {}
    virtual ~VoiceObserver() = default;
    VoiceObserver(const VoiceObserver&) = delete;
    VoiceObserver& operator=(const VoiceObserver&) = delete;

    // The manager is going: its pointer is forgotten.
    virtual void OnVoiceManagerDestroyed() { mVoice = nullptr; }
    virtual void OnVoiceError(int32_t code, const char* text) { (void)code, (void)text; }
    virtual void OnVoiceConnected() {}
    virtual void OnVoiceDisconnected() {}
    virtual void OnLocalTalkStart() {}
    virtual void OnLocalTalkStop() {}
    // Names come from the channel: shown as they are, never a format.
    virtual void OnRemoteConnected(const char* name) { (void)name; }
    virtual void OnRemoteDisconnected(const char* name) { (void)name; }
    virtual void OnRemoteTalkStart(const char* name) { (void)name; }
    virtual void OnRemoteTalkStop(const char* name) { (void)name; }

    // Null once the manager has gone.
    VoiceManager* GetObservedManager() const { return mVoice; }

    // The server names the squad's voice host (or none).
    void UpdateVoiceHost(const VoiceHostInfo& message);
    uint32_t GetVoiceFlags() const { return mVoiceFlags; }
    void ClearVoiceFlags() { mVoiceFlags = 0; }

private:
    VoiceObserverHost& mHost;
    VoiceManager* mVoice;
    uint32_t mVoiceFlags = 0;
};
