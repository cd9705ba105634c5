/*
 * Runs a batch file through the global console while an owner restriction is in force, and reports
 * failure when no console exists.
 */
#include "knshare/OwnedBatchFile.h"

#include "core/text/CommandParser.h"

bool RunOwnedBatchFile(CommandParserInterface& owner, const std::string& fileName) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return false;
    }
    // A scoped object, so every return path after this line lifts the restriction.
    CommandParser::OwnerRestriction only(*parser, &owner);
    ArgList tokens;
    tokens.Add("batch");
    tokens.Add(fileName);
    return parser->ExecuteFile(tokens);
}
