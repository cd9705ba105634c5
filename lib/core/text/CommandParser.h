#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/ArgList.h"
#include "core/text/CommandText.h"
#include "core/text/StringRef.h"

class BatchProcessor;
class CommandParser;

// Base of every component that owns console commands. A command registered
// here reaches HandleCommand with its id and a private copy of the words of
// the line (the command word as typed first).
class CommandParserInterface {
public:
    CommandParserInterface() = default;
    CommandParserInterface(const CommandParserInterface&) = delete;
    CommandParserInterface& operator=(const CommandParserInterface&) = delete;
    // Removes every command of this owner from the global parser, if it exists.
    virtual ~CommandParserInterface();

    virtual bool HandleCommand(int id, const ArgList& args) = 0;

    // Registers name for this owner with the global parser; a name that is
    // already registered keeps its first owner.
    void RegisterCommand(StringRef name, int id);
};

// The console: turns text into words and hands each command to its owner.
class CommandParser : public GlobalCommandParser<CommandParser> {
public:
    // The line buffer of Execute; longer formatted texts are cut.
    static constexpr size_t kFormatBufferSize = 65536;
    // Nested batch files deeper than this are refused.
    static constexpr int kMaxBatchDepth = 32;
    // The line buffer of a batch file; longer lines are cut.
    static constexpr size_t kBatchLineSize = 1024;

    // The first parser made while none is global becomes the global one.
    CommandParser();
    ~CommandParser();
    // Adds {id, owner} under name unless the name is registered already.
    bool AddCommand(StringRef name, int id, CommandParserInterface* owner);
    void RemoveCommands(CommandParserInterface* owner);
    bool IsRegistered(StringRef name) const;

    // Runs text as it stands: lines split at runs of CR and LF, each parsed and
    // dispatched; the result is that of the text after the last line end
    // (false when the text is empty or ends with a line end). Text from files,
    // users or the network goes through here, never through Execute's format.
    bool ExecuteText(std::string_view text);
    // Runs one parsed line.
    bool Dispatch(const ArgList& tokens);
    // Runs one already tokenised command (tokens[0] is the command word).
    bool ExecuteTokens(StringRef name, int count, const char* const* tokens);
    // Runs the batch file named by tokens[1]; false when it cannot be read.
    bool ExecuteFile(const ArgList& tokens);
    // Runs the contents of a batch file: lines end at LF or a zero byte; lines
    // starting with '#' and empty lines are skipped; each other line runs with
    // ExecuteText, to completion, before the next. True unless nested too deep.
    bool ExecuteBatchData(std::string_view data);

    bool GetWarnings() const { return warnings_; }
    void SetWarnings(bool on) { warnings_ = on; }

    // While first is set, only commands of first (or second, when set) and the
    // batch commands run.
    void SetAllowedOwners(CommandParserInterface* first, CommandParserInterface* second = nullptr) {
        firstAllowedOwner_ = first;
        secondAllowedOwner_ = second;
    }
    CommandParserInterface* GetFirstAllowedOwner() const { return firstAllowedOwner_; }
    CommandParserInterface* GetSecondAllowedOwner() const { return secondAllowedOwner_; }

    // Sets the allowed owners for a scope and restores the previous ones.
    class OwnerRestriction {
    public:
        OwnerRestriction(CommandParser& parser, CommandParserInterface* first,
                         CommandParserInterface* second = nullptr);
        ~OwnerRestriction();
        OwnerRestriction(const OwnerRestriction&) = delete;
        OwnerRestriction& operator=(const OwnerRestriction&) = delete;

    private:
        CommandParser& parser_;
        CommandParserInterface* first_;
        CommandParserInterface* second_;
    };

    BatchProcessor* GetBatchProcessor() const { return batchProcessor_.get(); }

private:
    bool IsAllowed(const CommandParserInterface* owner) const;
    void EnsureBatchProcessor();
    static void TraceTokens(const char* heading, const ArgList& tokens);
    static std::vector<uint8_t> ReadBatchFile(const std::string& name);

    std::unique_ptr<BatchProcessor> batchProcessor_;
    CommandTable<CommandParserInterface> commands_;
    bool warnings_ = false;
    CommandParserInterface* firstAllowedOwner_ = nullptr;
    CommandParserInterface* secondAllowedOwner_ = nullptr;
    int batchDepth_ = 0;
};
