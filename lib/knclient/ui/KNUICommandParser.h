#pragma once
#include <cstdint>

#include "core/text/CommandParser.h"

class KorvaneUI;

// The client UI module's console commands: page and dialog control and UI
// properties (the "ui_" commands the markup's scripts run), the reactions to
// session failures that dialogs trigger, the debug-display switches, the
// audio and music switches, and "quit".  One lives with the module; while it
// lives it is the UI command parser, the only owner allowed while the world
// session runs its "ui_setprop" lines.
class KNUICommandParser : public CommandParserInterface {
public:
    enum CommandId : int {
        kShowPage = 0,
        kHideDialog,
        kPushState,
        kPopState,
        kSetProp,
        kSetHudColor,
        kWasLoginDisconnect,
        kWasWorldDisconnect,
        kInvalidVersion,
        kStartTraining,
        kShowPhysics,
        kShowNetwork,
        kShowNetworkPredict,
        kShowProjectiles,
        kShowBfmDamage,
        kShowHits,
        kShowJoystick,
        kShowHitSpheres,
        kShowDamageRadius,
        kShowCollision,
        kShowSpherePack,
        kShowCentroid,
        kShowSkeleton,
        kShowFootsteps,
        kShowAudio,
        kEnableAudio,
        kDisableAudio,
        kQuit,
        kUseHelp,
        kMusicMute,
        kMusicUnmute,
        kMusicSetVolume,
        kCommandCount,
    };

    // Registers the 32 commands with the global parser.
    explicit KNUICommandParser(KorvaneUI& ui);
    ~KNUICommandParser() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // The process's UI command parser while one lives.
    static KNUICommandParser* GetInstance();
    static const char* CommandName(int id);

private:
    void Usage(const char* text) const;
    // The debug-display switches: a flag word's bits from the arguments.
    void SetSwitch(int id, const ArgList& args);

    KorvaneUI& mUI;
};
