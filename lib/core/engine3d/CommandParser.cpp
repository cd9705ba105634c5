/*
 * Finds the owner and id registered for a line's first word and hands that owner the whole line. A
 * file is cut into script lines, ExecuteText splits text at line ends, and RunLine folds,
 * tokenises and dispatches each line, while ExecuteTokens takes words already split and goes
 * straight to the dispatch. Both ways refuse other owners' tokens while a script owner is set.
 */
#include "core/engine3d/CommandParser.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/engine3d/TokenList.h"
#include "core/files/ChunkFile.h"

namespace engine3d {

CommandParserInterface::~CommandParserInterface() {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->RemoveTokens(this);
    }
}

void CommandParserInterface::AddToken(const char* text, int id) {
    // Without a global parser nothing is registered, so the parser must be made before the owners
    // add their tokens.
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->AddToken(InternName(text), id, this);
    }
}

bool CommandParser::AddToken(StringRef token, int id, CommandParserInterface* owner) {
    if (!tokens_.Add(token, id, owner)) {
        std::printf("Attempted to add the same token (%s) twice!!\n", token.c_str());
        return false;
    }
    return true;
}

void CommandParser::RemoveTokens(CommandParserInterface* owner) {
    tokens_.RemoveOwner(owner);
}

bool CommandParser::ExecuteText(std::string_view text) {
    return commandtext::RunLines(text, [this](std::string_view line) { return RunLine(line); });
}

bool CommandParser::RunLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    std::string folded(line);
    // Folds the arguments as well as the token, so handlers get lower-case words from text; only A
    // to Z change.
    if (foldCase_) {
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    // Each line gets its own word list: a handler may run further lines.
    const TokenList words(folded);
    if (words.Count() == 0) {
        return false;
    }
    const auto entry = tokens_.Find(InternName(words.At(0)));
    // A line of 32 words or more is dropped whole, not cut short, which also keeps the argv loop
    // inside its array.
    if (!entry || words.Count() >= kMaxTokens ||
        (scriptOwner_ != nullptr && entry->owner != scriptOwner_)) {
        return false;
    }
    // The array lasts only for this call, so a handler must not keep the pointer to it.
    const char* argv[kMaxTokens];
    for (int i = 0; i < words.Count(); ++i) {
        argv[i] = words.At(i);
    }
    entry->owner->HandleToken(entry->id, words.Count(), argv);
    return true;
}

bool CommandParser::ExecuteTokens(StringRef token, int count, const char* const* tokens) {
    const auto entry = tokens_.Find(token);
    if (!entry || (scriptOwner_ != nullptr && entry->owner != scriptOwner_)) {
        return false;
    }
    entry->owner->HandleToken(entry->id, count, tokens);
    return true;
}

bool CommandParser::ExecuteFile(const char* name, bool allowDisk) {
    if (name == nullptr) {
        return false;
    }
    // Engine scripts come through the file services (the asset database);
    // loose scripts may be read straight from disk when the caller allows it.
    ChunkFile file(InternName(name), false);
    if (!file.IsLoaded() && allowDisk) {
        file.ReadFromDisk(name);
    }
    if (!file.IsLoaded()) {
        return false;
    }
    // Kept in a local so that the line views stay valid until the last line has run.
    const std::vector<uint8_t> data = file.TakeBytes();
    commandtext::ForEachScriptLine(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
        kScriptLineSize - 1, [this](std::string_view line, bool) { ExecuteText(line); });
    // True means that the file was read: the results of its lines are dropped, so unknown commands
    // don't show here.
    return true;
}

}  // namespace engine3d
