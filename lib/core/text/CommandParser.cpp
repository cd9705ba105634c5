/*
 * Routes console text and ready-made tokens to the object that registered the command name.
 * ExecuteText cuts text into lines and Dispatch looks up each line's first word; ExecuteTokens
 * gets the name separately. Both ask IsAllowed before calling HandleCommand, and an
 * OwnerRestriction narrows that answer for as long as it lives. Owners register and unregister
 * through the global parser, and both steps are skipped when there is none.
 */
#include "core/text/CommandParser.h"

#include <cstdarg>

#include "core/FileLocal.h"
#include "core/diagnostics/Output.h"
#include "core/files/BatchProcessor.h"

CommandParserInterface::~CommandParserInterface() {
    // Entries hold a plain pointer to their owner, so they have to go before the owner does.
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->RemoveCommands(this);
    }
}

void CommandParserInterface::RegisterCommand(StringRef name, int id) {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->AddCommand(name, id, this);
    }
}

CommandParser::CommandParser() = default;

CommandParser::~CommandParser() {
    // The batch processor's destructor removes its commands through the
    // global parser, so it goes while this parser is still reachable.
    batchProcessor_.reset();
    commands_.Clear();
}

bool CommandParser::AddCommand(StringRef name, int id, CommandParserInterface* owner) {
    if (!commands_.Add(name, id, owner)) {
        Output::Trace(Output::Instance(), "Attempted to add the same token (%s) twice!!\n",
                      name.c_str());
        return false;
    }
    return true;
}

void CommandParser::RemoveCommands(CommandParserInterface* owner) {
    commands_.RemoveOwner(owner);
}

bool CommandParser::IsRegistered(StringRef name) const {
    return commands_.Contains(name);
}

bool CommandParser::ExecuteText(std::string_view text) {
    EnsureBatchProcessor();
    return commandtext::RunLines(text,
                                 [this](std::string_view line) { return Dispatch(ArgList(line)); });
}

bool CommandParser::IsAllowed(const CommandParserInterface* owner) const {
    // The null test matters because batchProcessor_ may still be empty, and a null owner would
    // then compare equal to it.
    if (owner != nullptr &&
        owner == static_cast<const CommandParserInterface*>(batchProcessor_.get())) {
        return true;
    }
    // The first owner switches the restriction on: with only a second one set, every owner is
    // allowed.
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
    const auto entry = commands_.Find(InternName(tokens[0].c_str()));
    if (!entry) {
        if (warnings_) {
            Output::Trace(Output::Instance(), "Command not found: %s\n", tokens[0].c_str());
        }
        return false;
    }
    if (!IsAllowed(entry->owner)) {
        TraceTokens("Security Violation for Command:\n", tokens);
        // A refused command still answers true, since its name was found; false is left for an
        // empty line or an unknown name.
        return true;
    }
    if (!firstAllowedOwner_) {
        TraceTokens("Unsecured Command:\n", tokens);
    }
    // The handler gets its own copy: it may run console text itself.
    const ArgList copy(tokens);
    entry->owner->HandleCommand(entry->id, copy);
    return true;
}

bool CommandParser::ExecuteTokens(StringRef name, int count, const char* const* tokens) {
    const auto entry = commands_.Find(name);
    if (!entry) {
        // Unlike Dispatch, an unknown name is not traced here, whatever warnings_ says.
        return false;
    }
    ArgList args;
    for (int i = 0; i < count; ++i) {
        // A null token becomes an empty word, so the words after it keep their positions.
        args.Add(tokens[i] ? std::string(tokens[i]) : std::string());
    }
    // Pre-tokenised commands may come from replays of outside text, so the
    // allowed-owner restriction holds here as well.
    if (!IsAllowed(entry->owner)) {
        TraceTokens("Security Violation for Command:\n", args);
        return true;
    }
    entry->owner->HandleCommand(entry->id, args);
    return true;
}

void CommandParser::EnsureBatchProcessor() {
    // Built by the first ExecuteText call and then kept; ExecuteTokens doesn't build it.
    if (!batchProcessor_) {
        batchProcessor_ = std::make_unique<BatchProcessor>(*this);
    }
}

CommandParser::OwnerRestriction::OwnerRestriction(CommandParser& parser,
                                                  CommandParserInterface* first,
                                                  CommandParserInterface* second)
    : parser_(parser),
      first_(parser.GetFirstAllowedOwner()),
      second_(parser.GetSecondAllowedOwner()) {
    // The previous owners were saved by the initialisers above, before this call replaces them.
    // Nested restrictions must end in reverse order, as scoped objects do, so that each one puts
    // back the pair it found.
    parser_.SetAllowedOwners(first, second);
}

CommandParser::OwnerRestriction::~OwnerRestriction() {
    parser_.SetAllowedOwners(first_, second_);
}
