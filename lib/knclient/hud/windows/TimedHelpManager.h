#pragma once
#include <deque>
#include <memory>
#include <string>

#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"

class AsciiDatabaseReader;

// Plays the named records of the "timedhelp" section: each record is a run
// of "timedhelp_begin", "timedhelp_step" (text key, delay, display time)
// and "timedhelp_end" lines, whose steps reach the HUD's exclamation-help
// popup together.  A record runs as console lines that only this manager
// may answer, so a record can never run any other command.
class TimedHelpManager : public CommandParserInterface {
public:
    enum Command : int { kBegin = 0, kStep = 1, kEnd = 2 };
    struct Step {
        std::u16string text;
        float delay = 3.0f;
        float display = 10.0f;
    };

    // The process's manager over the content folder, made on first use.
    static TimedHelpManager& Instance();
    // Records below the folder (the current one when empty); the help texts
    // ("timedhelp_all") join the string table.
    explicit TimedHelpManager(std::string rootDirectory = {});
    ~TimedHelpManager() override;

    // False, and nothing shown, when the section has no such record.
    [[nodiscard]] bool PlayHelp(StringRef name, bool atFront);
    bool HandleCommand(int id, const ArgList& args) override;

    const std::deque<Step>& GetQueuedSteps() const { return mSteps; }

private:
    std::unique_ptr<AsciiDatabaseReader> mReader;
    bool mAtFront = false;
    std::deque<Step> mSteps;
};
