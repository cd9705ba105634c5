#pragma once
#include <cstdint>
#include <string>

class GameObject;
class GameObjectManager;
class KorvaneComm;
class HitMessage;
class SplashHitMessage;
class NetMessage;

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
    // The session the upstream messages go through; null without one.
    virtual KorvaneComm* GetWorldSession() { return nullptr; }
    // Holds (false) or replays and resumes (true) the world messages.
    virtual void SetWorldDelivery(bool on) { (void)on; }
    virtual void SendBeginZoning() {}
    // The world session replaces its connection object.
    virtual void ResetWorldConnection() {}
    virtual void SendKeepAlive() {}
    // Any other upstream message, built by the game; the session stamps
    // what it stamps (times, counters) and sends it with its class's
    // delivery.
    virtual void SendUpstream(NetMessage& message) { (void)message; }
    // A hit report of the shooter's projectile (target null: none).
    virtual void SendHit(GameObject* shooter, GameObject* target, GameObject& projectile,
                         HitMessage& message) {
        (void)shooter, (void)target, (void)projectile, (void)message;
    }
    // A splash report of the player's projectile (target: the object it
    // struck, null for none).
    virtual void SendSplashHit(GameObject* target, GameObject& projectile,
                               SplashHitMessage& message) {
        (void)target, (void)projectile, (void)message;
    }

    // Engine front: true once the map handed to "kne_map" is in place.
    virtual bool IsMapLoaded() { return false; }

    // UI module.
    virtual void ShowLoadingScreen(bool on) { (void)on; }
    virtual void ShowLoginMessage(const char* key) { (void)key; }
    virtual void ShowServerSelection(const char* dialogKey) { (void)dialogKey; }
    // The link-lost page; the key (null for none) names a string-table text
    // whose placeholders take the two arguments, which are only ever
    // arguments.  With the quit reason (the session ended as this side
    // expected: the player left the world) the client ends instead, as it
    // does when the login session closes by this side's wish.
    virtual void ShowLinkLost(bool quit, const char* key, const std::string& arg1,
                              const std::string& arg2) {
        (void)quit, (void)key, (void)arg1, (void)arg2;
    }
    // The first-time help watcher over the player's avatar (null when the
    // player object is no avatar).
    virtual void StartHelpWatcher(GameObjectManager* objects, GameObject* avatar) {
        (void)objects, (void)avatar;
    }
    virtual void StopHelpWatcher() {}
    virtual void ShowConfirmDialog(const char* key, const char* command) {
        (void)key, (void)command;
    }
    // The options window saves its named configuration and closes (the
    // player enters a zone).
    virtual void SaveOptionsConfiguration() {}
    // A voice option changed outside the options window (a chat command): the
    // window, when it exists, shows the stored values again.
    virtual void RefreshVoiceOptions() {}

    virtual void SetSoundMuted(bool muted) { (void)muted; }
    // A respawn: the camera goes back to first person and the external view
    // is switched off.
    virtual void RestoreFirstPersonView() {}
    // The camera goes to the mode (3: the death orbit).
    virtual void SetCameraMode(int32_t mode) { (void)mode; }
    // The world session's connection flag bit (0x20: a disconnect is expected).
    virtual void SetWorldConnectionFlag(uint32_t bit, bool on) { (void)bit, (void)on; }

    // --- world, empire, chat and zoning events -----------------------------------
    // UI module: an OK dialog or the message dialog of a text (string-table
    // keys with arguments); the secondary in-game page hidden, the video page
    // stopped.
    virtual void ShowOKDialog(const std::string& text) { (void)text; }
    virtual void ShowMessageDialogText(const std::string& text) { (void)text; }
    virtual void HideSecondaryPage() {}
    virtual void StopVideoPage() {}
    // The login page's loading progress moves one step on (the map's
    // objects are made).
    virtual void AdvanceLoadingStep() {}
};
