#pragma once
#include <string>

#include "core/text/ArgList.h"

// The words of a script line, each in double quotes and one space apart: how
// the key-map and option files name a line they skip in a log line.
std::string QuotedLine(const ArgList& args);
