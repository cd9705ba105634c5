#pragma once
#include "core/text/CommandParser.h"

// Owner of the script commands batch, rem, cp_warn, cp_nowarn and timed.
// Made by the parser on its first Execute; its commands run even while the
// parser is restricted to other owners.
class BatchProcessor : public CommandParserInterface {
public:
    enum CommandId { kBatch = 0, kRem = 1, kNoWarn = 2, kWarn = 3, kTimed = 4 };

    explicit BatchProcessor(CommandParser& parser);
    bool HandleCommand(int id, const ArgList& args) override;

private:
    CommandParser& parser_;
};
