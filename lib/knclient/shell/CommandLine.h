#pragma once
#include <optional>
#include <string>
#include <vector>

class ClientSettings;

// The switches of the program's command line: each argument is one switch
// after "-" or "/", its double quotes removed, matched without regard to
// case.  Only these five are taken; anything else, including what would be a
// console command, is ignored.
struct CommandLineSwitches {
    std::optional<std::string> loginToken;  // K:
    std::optional<std::string> world;       // W:
    std::optional<std::string> character;   // C:
    std::optional<std::string> playerName;  // N:
    std::optional<std::string> language;    // LANG:
    // What was ignored, for the warnings: each argument that looks like a
    // switch but is none of the five, and the count of words that are no
    // switch at all, which are never echoed (a misplaced password would be
    // one).
    std::vector<std::string> unknownSwitches;
    int strayWords = 0;

    // Later switches of a kind overwrite earlier ones.
    static CommandLineSwitches Parse(const std::vector<std::string>& arguments);
    // One argument's switch text without its dash or slash and its quotes;
    // nothing when the argument is no switch.
    static std::optional<std::string> SwitchText(const std::string& argument);

    // Writes what was given into the settings (the language through its
    // setter); what was not given stays as it was.
    void ApplyTo(ClientSettings& settings) const;
};

// The login options, which come before the switches: "--user NAME",
// "--password TEXT", "--offline" and "--verbose" (the program's detail lines
// on the terminal too, not only in its log).  Their values are taken out of the
// argument list, so a value that looks like a switch is never read as one.
// With either of the first two the login page is filled in and entered by
// itself (the other one keeps its default); without them the player types.
struct LoginOptions {
    std::string user = "user";
    std::string password = "pw";
    bool offline = false;
    bool verbose = false;
    // --user or --password was given.
    bool given = false;
    // Indices (into the argument vector given to Parse) of password values,
    // so their characters can be wiped from the process arguments.
    std::vector<int> passwordArguments;

    // arguments[0] is the program name.  Returns the options; `rest` receives
    // every argument that is not a login option or its value.
    static LoginOptions Parse(int argc, const char* const* argv, std::vector<std::string>& rest);
};
