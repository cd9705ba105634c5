/*
 * Gives the game's console command handlers a home of their own, working on the KorvaneGame passed
 * in at construction. The game is held by reference, so it must outlive this object. Registration,
 * handlers and printing are private and reached from outside through the two friend classes.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// The game's "knc_" console commands and what they print.
class KorvaneGameCommands {
public:
    explicit KorvaneGameCommands(KorvaneGame& game) : mGame(game) {}
    KorvaneGameCommands(const KorvaneGameCommands&) = delete;
    KorvaneGameCommands& operator=(const KorvaneGameCommands&) = delete;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void RegisterCommands();
    void ConsolePrint(const std::string& text);
    void CommandCurrent(const ArgList& args);
    void CommandGetCurrent();
    void CommandLoadMap(const ArgList& args);
    void CommandUseItemNoConfirm(const ArgList& args);
    void CommandBail();
    void CommandLaunchDropPod();
    void PrintSyncReport();
};
