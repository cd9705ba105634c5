#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text from outside (a file, a server, the command line) as it may be shown
// on a terminal or in a log: control characters and bytes from 0x7F up
// become "\xNN" (so no escape sequence reaches the terminal), a backslash
// becomes "\\", and text longer than maxShown bytes is cut there with
// "... (N bytes)" after it.
std::string PrintableText(std::string_view text, size_t maxShown = std::string_view::npos);
