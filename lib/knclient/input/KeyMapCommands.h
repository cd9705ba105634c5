#pragma once
#include <string>

#include "core/text/CommandParser.h"

// The owner of the km_ console commands for the life of the process: it
// hands each command to the key-map manager's load target, so the commands
// outlive every key map (the first key map owning them would take them
// along when destroyed).
class KeyMapCommands : public CommandParserInterface {
public:
    static KeyMapCommands& Instance();

    // Registers the commands with the global parser unless it has them.
    void EnsureRegistered();
    bool HandleCommand(int id, const ArgList& args) override;

    // The file being run, named in the log line of a refused line.
    void SetCurrentFile(std::string name) { mCurrentFile = std::move(name); }

private:
    std::string mCurrentFile;
};
