/*
 * Declares a host that stands in front of another one, so the game talks to a single
 * KorvaneGameHost. Both receivers are fixed at construction and neither is owned. An operation
 * added to the base class reaches the wrapped host only if it gets its own override here.
 */
#pragma once
#include "knclient/game/session/KorvaneGameHost.h"

class KorvaneComm;

// The world session's part of the game's host: connection state, held
// delivery and the upstream messages go through the session.  The other
// operations stay with the host given (or do nothing without one).
class KorvaneCommGameHost : public KorvaneGameHost {
public:
    // The session is required, while rest may be null. Nothing is called on either one during
    // construction.
    KorvaneCommGameHost(KorvaneComm& comm, KorvaneGameHost* rest) : mComm(comm), mRest(rest) {}

    bool IsWorldConnected() override;
    // Never null, as it is the address of the reference given at construction.
    KorvaneComm* GetWorldSession() override { return &mComm; }
    void SetWorldDelivery(bool on) override;
    void SendBeginZoning() override;
    void SendKeepAlive() override;
    void SendUpstream(NetMessage& message) override;
    void SendHit(GameObject* shooter, GameObject* target, GameObject& projectile,
                 HitMessage& message) override;
    void SendSplashHit(GameObject* target, GameObject& projectile,
                       SplashHitMessage& message) override;
    void ResetWorldConnection() override;

    void ConsolePrint(const std::string& text) override;
    void PrintChat(const std::string& text) override;
    void ShowCenterMessage(const std::string& key, uint32_t milliseconds) override;
    void PlaySound(const std::string& name) override;
    bool IsMapLoaded() override;
    void ShowLoadingScreen(bool on) override;
    void ShowLoginMessage(const char* key) override;
    void ShowServerSelection(const char* dialogKey) override;
    void ShowLinkLost(bool quit, const char* key, const std::string& arg1,
                      const std::string& arg2) override;
    void StartHelpWatcher(GameObjectManager* objects, GameObject* avatar) override;
    void StopHelpWatcher() override;
    void ShowConfirmDialog(const char* key, const char* command) override;
    void SaveOptionsConfiguration() override;
    void RefreshVoiceOptions() override;
    void SetSoundMuted(bool muted) override;
    void RestoreFirstPersonView() override;
    void SetWorldConnectionFlag(uint32_t bit, bool on) override;

private:
    // Not owned: the session must outlive this host, which has no way to be given another.
    KorvaneComm& mComm;
    // Not owned and may be null; if set, it must stay alive as long as calls arrive here.
    KorvaneGameHost* mRest;
};
