#pragma once

// The engine's log call: the text goes to standard output and to the current
// engine log ("engine3d.txt") when one is open.  Lines carry no level and no
// time.  The text is cut at 8,191 characters.
namespace engine3d {

constexpr int kEngineLogBufferSize = 8192;

// Answers the character count written.
int Engine3dLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine3d
