#pragma once

// Developer trace print of the console and the asset database. Like the
// output log's trace it writes nothing; the texts are kept at the call sites
// because they are part of the components' vocabulary.
inline void ConsoleTrace(const char* /*format*/, ...) __attribute__((format(printf, 1, 2)));
inline void ConsoleTrace(const char* /*format*/, ...) {}
