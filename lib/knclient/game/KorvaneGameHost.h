#pragma once
#include <cstdint>
#include <string>

class GameObject;

// What the game session calls in the parts of the client that sit around it
// (the console's print, the UI module, the world session, the engine front,
// the sound system and the HUD).  Every operation defaults to doing nothing,
// so the start-up program and tests override only what they have.
class KorvaneGameHost {
public:
    virtual ~KorvaneGameHost() = default;

    // The console's output.
    virtual void ConsolePrint(const std::string& text) { (void)text; }
    // A chat line of the HUD (a string-table key, arguments already merged).
    virtual void PrintChat(const std::string& text) { (void)text; }
    // A centre-screen message (a string-table key) for the given time.
    virtual void ShowCenterMessage(const std::string& key, uint32_t milliseconds) {
        (void)key, (void)milliseconds;
    }
    virtual void PlaySound(const std::string& name) { (void)name; }

    // World session.
    virtual bool IsWorldConnected() { return false; }
    // Holds (false) or replays and resumes (true) the world messages.
    virtual void SetWorldDelivery(bool on) { (void)on; }
    virtual void SendBeginZoning() {}
    // The world session replaces its connection object.
    virtual void ResetWorldConnection() {}
    virtual void SendKeepAlive() {}
    virtual void SendPlayerState(const GameObject& avatar, uint32_t valueA) {
        (void)avatar, (void)valueA;
    }

    // Engine front: true once the map handed to "kne_map" is in place.
    virtual bool IsMapLoaded() { return false; }

    // UI module.
    virtual void ShowLoadingScreen(bool on) { (void)on; }
    virtual void ShowLoginMessage(const char* key) { (void)key; }
    virtual void ShowServerSelection(const char* dialogKey) { (void)dialogKey; }
    virtual void ShowLinkLost() {}
    virtual void ShowConfirmDialog(const char* key, const char* command) {
        (void)key, (void)command;
    }

    virtual void SetSoundMuted(bool muted) { (void)muted; }
};
