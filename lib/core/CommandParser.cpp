/*
 * Maps command names to an owner and an id, and runs console text or ready-made tokens against
 * that table. Execute formats into ExecuteText, which splits lines and gives each to Dispatch for
 * lookup, permission check and the owner's HandleCommand. ExecuteTokens skips the text stages but
 * applies the same check. Owners register and withdraw through one global parser, while an
 * OwnerRestriction narrows for its lifetime whose commands may run.
 */
#include "core/CommandParser.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/BatchProcessor.h"
#include "core/Output.h"

namespace commandparser_detail {
CommandParser* g_globalParser = nullptr;
}

// Table entries hold plain owner pointers, so they have to go before the owner does.
CommandParserInterface::~CommandParserInterface() {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->RemoveCommands(this);
    }
}

void CommandParserInterface::RegisterCommand(StringRef name, int id) {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->AddCommand(name, id, this);
    }
}

CommandParser::CommandParser() {
    // The first parser becomes the global one; a later one does not displace it while it lives.
    if (!commandparser_detail::g_globalParser) {
        commandparser_detail::g_globalParser = this;
    }
}

CommandParser::~CommandParser() {
    // The batch processor's destructor removes its commands through the
    // global parser, so it goes while this parser is still reachable.
    batchProcessor_.reset();
    commands_.clear();
    if (commandparser_detail::g_globalParser == this) {
        commandparser_detail::g_globalParser = nullptr;
    }
}

CommandParser* CommandParser::GetGlobal() {
    return commandparser_detail::g_globalParser;
}

// The first registration of a name wins; a repeat is traced and changes nothing, even from the
// same owner.
bool CommandParser::AddCommand(StringRef name, int id, CommandParserInterface* owner) {
    if (commands_.count(name) != 0) {
        Output::Trace(Output::Instance(), "Attempted to add the same token (%s) twice!!\n",
                      name.c_str());
        return false;
    }
    commands_.emplace(name, Entry{id, owner});
    return true;
}

void CommandParser::RemoveCommands(CommandParserInterface* owner) {
    // erase returns the following entry, so the loop goes on without touching the removed
    // iterator.
    for (auto it = commands_.begin(); it != commands_.end();) {
        if (it->second.owner == owner) {
            it = commands_.erase(it);
        } else {
            ++it;
        }
    }
}

bool CommandParser::IsRegistered(StringRef name) const {
    return commands_.count(name) != 0;
}

bool CommandParser::Execute(const char* format, ...) {
    std::vector<char> buffer(kFormatBufferSize);
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written < 0) {
        return false;
    }
    // vsnprintf returns the length the full text would have had. If 150 characters meet a 100-byte
    // buffer, 99 are kept, and the view must not reach past them.
    size_t length = std::min(static_cast<size_t>(written), buffer.size() - 1);
    return ExecuteText(std::string_view(buffer.data(), length));
}

// Only text after the last line end decides the result: "a\nb" returns what b gives, while "a\n"
// runs a and returns false.
bool CommandParser::ExecuteText(std::string_view text) {
    EnsureBatchProcessor();
    auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !isLineEnd(text[end])) {
            ++end;
        }
        if (end == text.size()) {
            // The rest after the last line end gives the result.
            ArgList tokens(text.substr(pos));
            return Dispatch(tokens);
        }
        if (end > pos) {
            ArgList tokens(text.substr(pos, end - pos));
            Dispatch(tokens);
        }
        pos = end;
        // Takes a whole run of CR and LF as one break, so blank lines dispatch nothing.
        while (pos < text.size() && isLineEnd(text[pos])) {
            ++pos;
        }
    }
    return false;
}

bool CommandParser::IsAllowed(const CommandParserInterface* owner) const {
    // Commands of the batch processor pass under any restriction. The null test keeps a null owner
    // from matching a processor that does not exist yet.
    if (owner != nullptr &&
        owner == static_cast<const CommandParserInterface*>(batchProcessor_.get())) {
        return true;
    }
    // The first owner switches the restriction on; a second owner set without it has no effect.
    if (!firstAllowedOwner_) {
        return true;
    }
    return owner == firstAllowedOwner_ || (secondAllowedOwner_ && owner == secondAllowedOwner_);
}

void CommandParser::TraceTokens(const char* heading, const ArgList& tokens) {
    Output::Trace(Output::Instance(), "%s", heading);
    for (const std::string& token : tokens) {
        Output::Trace(Output::Instance(), "%s ", token.c_str());
    }
    Output::Trace(Output::Instance(), "\n");
}

bool CommandParser::Dispatch(const ArgList& tokens) {
    if (tokens.empty()) {
        return false;
    }
    auto it = commands_.find(InternName(tokens[0].c_str()));
    if (it == commands_.end()) {
        if (warnings_) {
            Output::Trace(Output::Instance(), "Command not found: %s\n", tokens[0].c_str());
        }
        return false;
    }
    // Copied out because the handler may add or remove commands, which can invalidate the
    // iterator.
    const Entry entry = it->second;
    if (!IsAllowed(entry.owner)) {
        TraceTokens("Security Violation for Command:\n", tokens);
        // True means the name was found, not that the command ran.
        return true;
    }
    if (!firstAllowedOwner_) {
        TraceTokens("Unsecured Command:\n", tokens);
    }
    // The handler gets its own copy: it may run console text itself.
    const ArgList copy(tokens);
    entry.owner->HandleCommand(entry.id, copy);
    return true;
}

// Differs from Dispatch in staying silent about unknown names and unrestricted runs. The name is
// not put in front of the arguments, so a handler that expects it at index 0 needs it among the
// tokens.
bool CommandParser::ExecuteTokens(StringRef name, int count, const char* const* tokens) {
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        return false;
    }
    const Entry entry = it->second;
    ArgList args;
    for (int i = 0; i < count; ++i) {
        // A null token becomes an empty string, which keeps later arguments at their positions.
        args.Add(tokens[i] ? std::string(tokens[i]) : std::string());
    }
    // Pre-tokenised commands may come from replays of outside text, so the
    // allowed-owner restriction holds here as well.
    if (!IsAllowed(entry.owner)) {
        TraceTokens("Security Violation for Command:\n", args);
        return true;
    }
    entry.owner->HandleCommand(entry.id, args);
    return true;
}

void CommandParser::EnsureBatchProcessor() {
    if (!batchProcessor_) {
        batchProcessor_ = std::make_unique<BatchProcessor>(*this);
    }
}

// The initialisers save the current owners before the body replaces them, so nested restrictions
// unwind correctly when destroyed in reverse order. The parser must outlive this object.
CommandParser::OwnerRestriction::OwnerRestriction(CommandParser& parser,
                                                  CommandParserInterface* first,
                                                  CommandParserInterface* second)
    : parser_(parser),
      first_(parser.GetFirstAllowedOwner()),
      second_(parser.GetSecondAllowedOwner()) {
    parser_.SetAllowedOwners(first, second);
}

CommandParser::OwnerRestriction::~OwnerRestriction() {
    parser_.SetAllowedOwners(first_, second_);
}
