#pragma once
#include <cstdint>
#include <string>

// What the escape menu asks of parts of the client that are not the HUD.
// Each is narrow so that its owner implements it where it lives; a link
// left unset answers as the comments say.

// The running training mission.  Unset: no mission runs.
class EscapeMissionLookup {
public:
    virtual ~EscapeMissionLookup() = default;
    // A mission runs and has blocked recall.
    virtual bool IsRecallBlocked() const = 0;
};

// The chat command handler.  Unset: the command is logged and dropped.
class EscapeChatCommands {
public:
    virtual ~EscapeChatCommands() = default;
    // Runs the chat command of the chat type with no arguments.
    virtual void ExecuteChatCommand(int32_t chatType) = 0;
};

// The client UI module's screens.  Unset: the quit question goes to the UI
// module, the options and help screens are logged as unavailable.
class EscapeScreens {
public:
    virtual ~EscapeScreens() = default;
    virtual void ShowOptions(int32_t tab, bool frontEnd) = 0;
    virtual void ShowHelpTopic(const std::string& topic) = 0;
    virtual void CheckQuit() = 0;
};

// The zone's rules for player actions.  Unset: every action is allowed.
class EscapeZoneRules {
public:
    virtual ~EscapeZoneRules() = default;
    virtual bool IsActionAllowed(int32_t action) const = 0;
};

struct HUDEscapeLinks {
    EscapeMissionLookup* missions = nullptr;
    EscapeChatCommands* chat = nullptr;
    EscapeScreens* screens = nullptr;
    EscapeZoneRules* zone = nullptr;
};
