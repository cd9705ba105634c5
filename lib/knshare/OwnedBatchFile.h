#pragma once
#include <string>

class CommandParserInterface;

// Runs the batch file through the global console with only the owner's
// commands allowed (the previous restriction comes back afterwards).  The
// file name is the batch command's argument, never console text of its own.
// False without a console or when the file can't be read.
bool RunOwnedBatchFile(CommandParserInterface& owner, const std::string& fileName);
