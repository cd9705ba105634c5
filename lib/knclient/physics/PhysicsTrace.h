#pragma once
#include <string>

// The physics debug trace.  While bit kDebugPhysicsTrace of the client
// settings' debug word is set, a text is formatted into a 2,048-byte buffer
// (longer texts are cut to 2,047 characters), handed to the output's debug
// trace and written to "DebugPhysics.log" (opened "w+" on first use, flushed
// after each write).  Otherwise nothing is formatted.  The format is always
// our own; names from scripts are arguments.
void PhysicsTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool PhysicsTraceOn();

// Where "DebugPhysics.log" goes (the writable folder; "." by default).
void SetPhysicsTraceFolder(const std::string& folder);
// Opens the trace file when tracing is on and it is not open yet.
void OpenPhysicsTraceFile();
// Closes the trace file (the factory's destructor).
void ClosePhysicsTraceFile();
bool IsPhysicsTraceFileOpen();

// Receives each formatted text as well (tests, the console's debug view).
using PhysicsTraceHook = void (*)(const char* text, void* user);
void SetPhysicsTraceHook(PhysicsTraceHook hook, void* user);
