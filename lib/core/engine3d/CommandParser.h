#pragma once
#include <cstddef>
#include <map>
#include <string_view>

#include "core/text/CommandText.h"
#include "core/text/StringRef.h"

namespace engine3d {

class CommandParser;

// Base of the engine factories that own script tokens.
class CommandParserInterface {
public:
    CommandParserInterface() = default;
    CommandParserInterface(const CommandParserInterface&) = delete;
    CommandParserInterface& operator=(const CommandParserInterface&) = delete;
    // Removes every token of this owner from the global engine parser.
    virtual ~CommandParserInterface();

    // One line for a token of this owner: its id, the word count and the
    // words (the token first).
    virtual void HandleToken(int id, int count, const char* const* tokens) = 0;

    // Registers text (interned) for this owner in the global engine parser;
    // a token registered already keeps its first owner.
    void AddToken(const char* text, int id);
};

// The engine's script command table. The first parser made while none is
// global becomes the global one.
class CommandParser : public GlobalCommandParser<CommandParser> {
public:
    static constexpr size_t kFormatBufferSize = 16384;
    // Lines of this many words or more are not run.
    static constexpr int kMaxTokens = 32;
    static constexpr size_t kScriptLineSize = 1024;

    // False (and "Attempted to add the same token (%s) twice!!" printed) when
    // the token is registered already.
    bool AddToken(StringRef token, int id, CommandParserInterface* owner);
    void RemoveTokens(CommandParserInterface* owner);
    bool IsRegistered(StringRef token) const { return tokens_.Contains(token); }

    // Runs text as it stands: split at runs of CR and LF, each line folded to
    // lower case, tokenised and dispatched. The result is that of the text
    // after the last line end (false when empty).
    bool ExecuteText(std::string_view text);
    // Runs one tokenised line as it stands (no case folding, no word limit).
    bool ExecuteTokens(StringRef token, int count, const char* const* tokens);
    // Runs a script file read through the file services, or from disk when
    // allowDisk is set and the services have no such file. Lines starting
    // with '#' are skipped. False when no data could be read.
    bool ExecuteFile(const char* name, bool allowDisk);

    // While an owner is set, lines run only that owner's tokens (others are
    // refused): a script run for one owner never reaches the rest.
    void SetScriptOwner(CommandParserInterface* owner) { scriptOwner_ = owner; }
    CommandParserInterface* GetScriptOwner() const { return scriptOwner_; }

private:
    bool RunLine(std::string_view line);

    CommandTable<CommandParserInterface> tokens_;
    bool foldCase_ = true;
    CommandParserInterface* scriptOwner_ = nullptr;
};

}  // namespace engine3d
