#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/KNUIModule.h"

// What the UI module's page flow asks of the front-end screens.  The screens
// live above this library (they reach the sessions and the game); each one
// implements its seam and comes to the module through a creator slot.  A
// screen that is absent leaves its page without a controller.

// The login screen ("login").
class KorvaneUILogin : public KNUIModule {
public:
    // The connecting status for that attempt.
    virtual void ShowConnecting(int32_t attempt) { (void)attempt; }
    // A localized key or plain text shown as the login error.
    virtual void ShowError(const std::string& text) { (void)text; }
    // The login server's connection has opened.
    virtual void ShowAuthenticating() {}
    virtual void ShowTransferringToWorld() {}
    virtual void ShowEnteringWorld() {}
    // Closes the login session's connection once the world session runs.
    virtual void CloseLoginComm() {}
    // Logs in again at the screen's next tick.
    virtual void RequestConnect() {}
};

// The server list ("selectserver").
class KorvaneUISelectServer : public KNUIModule {
public:
    // The login succeeded: the list takes the login screen's session.
    virtual void TakeLoginSession(KorvaneUILogin& login) { (void)login; }
    // Enters the world named on the command line at once.
    virtual void RequestWorld(const std::string& world) { (void)world; }
    // The world server took the client: the world asked for last is the
    // last server from now on (a refused one never is).
    virtual void OnWorldEntered() {}
};

// The character list ("WorldCharacterManagement").
class KorvaneUICharacterList : public KNUIModule {
public:
    virtual void RefreshList() {}
    virtual void AddCharacter(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                              uint32_t secondsSinceOnline) {
        (void)characterId, (void)objectId, (void)zoneId, (void)secondsSinceOnline;
    }
    virtual void SortList() {}
    // True when the character was found, allowed and entered.
    virtual bool SelectByName(const std::string& name) {
        (void)name;
        return false;
    }
    virtual void SetEmpireLock(bool lock, uint32_t seconds, int32_t empire) {
        (void)lock, (void)seconds, (void)empire;
    }
    virtual void OnListChanged() {}
    // While an empire lock lasts only its empire may be played or made.
    virtual bool IsEmpireAllowed(int32_t empire) const {
        (void)empire;
        return true;
    }
    // The characters listed.
    virtual int32_t GetCharacterCount() const { return 0; }
};

// Character creation ("createcharacter").
class KorvaneUICreateCharacter : public KNUIModule {
public:
    virtual void OnCreateResult(bool ok, int32_t type) { (void)ok, (void)type; }
    // The empire the empire selection chose for the new character.
    virtual void SetEmpire(int32_t empire) { (void)empire; }
};

// Instant action ("instantaction"): where a character enters the world.
class KorvaneUIInstantAction : public KNUIModule {
public:
    // The character the character list shows (object 0: none).
    virtual void SetCharacter(uint16_t objectId, uint32_t characterId) {
        (void)objectId, (void)characterId;
    }
};

// The loading screen ("loading").
class KorvaneUILoading : public KNUIModule {
public:
    virtual void Prepare() {}
    // Its next tick hides it.
    virtual void Finish() {}
};

struct MouseEvent;
struct JoystickValueRecord;

// The options window's key-binding editor, which takes keys, buttons and
// controller input first while it waits for a new binding (modifier bits: 1
// Shift, 2 Ctrl, 4 Alt).
class KorvaneUIKeyEditor {
public:
    virtual ~KorvaneUIKeyEditor() = default;
    virtual bool IsWaitingForInput() const = 0;
    virtual void OnKeyPressed(uint32_t code, uint16_t modifiers) = 0;
    virtual void OnKeyReleased(uint32_t code, uint16_t modifiers) = 0;
    virtual void OnMouseInput(const MouseEvent& event) = 0;
    virtual void OnJoystickInput(const JoystickValueRecord& record) = 0;
};

// A window the module owns beside the screens (the options window, the help
// page, the link-dead page): attached to a page of the markup and hidden.
class KorvaneUIWindow {
public:
    virtual ~KorvaneUIWindow() = default;
    virtual void Attach(class UIPage* page) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() const = 0;
    // The frame's step while the window is up (now: the game clock's
    // milliseconds).
    virtual void Update(uint32_t now) { (void)now; }
    // The options window opens at a page in front-end or game mode.
    virtual void Open(int32_t page, bool frontEnd) {
        (void)page, (void)frontEnd;
        SetVisible(true);
    }
    // The help window shows a topic (flag: the caller's, passed on).
    virtual void ShowTopic(const std::string& topic, bool flag) {
        (void)topic, (void)flag;
        SetVisible(true);
    }
    // The options window keeps its configuration before a map loads.
    virtual void SaveConfiguration() {}
    // The options window's key-binding editor; null for the others.
    virtual KorvaneUIKeyEditor* GetKeyEditor() { return nullptr; }
    // The options window shows the stored voice options again.
    virtual void RefreshVoiceControls() {}
};
