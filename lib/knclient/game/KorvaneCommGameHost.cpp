/*
 * Serves the game's host calls from two places: connection calls go straight to mComm, while
 * console, chat, screen and sound calls are passed on to mRest, a second host that may be null.
 * Without mRest those calls do nothing.
 */
#include "knclient/game/KorvaneCommGameHost.h"

#include "knclient/session/KorvaneComm.h"

bool KorvaneCommGameHost::IsWorldConnected() {
    return mComm.IsConnected();
}

void KorvaneCommGameHost::SetWorldDelivery(bool on) {
    mComm.SetDeliver(on);
}

void KorvaneCommGameHost::SendBeginZoning() {
    mComm.SendBeginZoning();
}

void KorvaneCommGameHost::SendKeepAlive() {
    mComm.SendKeepAlive();
}

// The result of the reset is dropped, so a caller of this method cannot learn from it whether the
// reset worked.
void KorvaneCommGameHost::ResetWorldConnection() {
    (void)mComm.ResetConnection();
}

void KorvaneCommGameHost::ConsolePrint(const std::string& text) {
    if (mRest != nullptr) {
        mRest->ConsolePrint(text);
    }
}

void KorvaneCommGameHost::PrintChat(const std::string& text) {
    if (mRest != nullptr) {
        mRest->PrintChat(text);
    }
}

bool KorvaneCommGameHost::IsMapLoaded() {
    // The null test short-circuits, so false means either that there is no second host to ask or
    // that it has no map loaded.
    return mRest != nullptr && mRest->IsMapLoaded();
}

void KorvaneCommGameHost::ShowLoadingScreen(bool on) {
    if (mRest != nullptr) {
        mRest->ShowLoadingScreen(on);
    }
}

void KorvaneCommGameHost::ShowLoginMessage(const char* key) {
    if (mRest != nullptr) {
        mRest->ShowLoginMessage(key);
    }
}

void KorvaneCommGameHost::ShowServerSelection(const char* dialogKey) {
    if (mRest != nullptr) {
        mRest->ShowServerSelection(dialogKey);
    }
}

void KorvaneCommGameHost::ShowLinkLost() {
    if (mRest != nullptr) {
        mRest->ShowLinkLost();
    }
}

void KorvaneCommGameHost::ShowConfirmDialog(const char* key, const char* command) {
    if (mRest != nullptr) {
        mRest->ShowConfirmDialog(key, command);
    }
}

void KorvaneCommGameHost::SetSoundMuted(bool muted) {
    if (mRest != nullptr) {
        mRest->SetSoundMuted(muted);
    }
}
