/*
 * Formats physics debug text and passes it to the output, a log file and an optional hook, all
 * behind one settings bit. The file opens lazily and stays open until it is closed explicitly. The
 * folder is read only at opening, so a later change waits for the next one.
 */
#include "knclient/physics/PhysicsTrace.h"

#include <cstdarg>
#include <cstdio>

#include "core/diagnostics/Output.h"
#include "knclient/engine/ClientSettings.h"

namespace {

constexpr size_t kTraceBufferSize = 2048;

std::string gFolder = ".";
std::FILE* gFile = nullptr;
PhysicsTraceHook gHook = nullptr;
void* gHookUser = nullptr;

}  // namespace

bool PhysicsTraceOn() {
    return (ClientSettings::Get().debugFlags & ClientSettings::kDebugPhysicsTrace) != 0;
}

void SetPhysicsTraceFolder(const std::string& folder) {
    gFolder = folder.empty() ? "." : folder;
}

void OpenPhysicsTraceFile() {
    if (gFile != nullptr || !PhysicsTraceOn()) {
        return;
    }
    const std::string path = gFolder + "/DebugPhysics.log";
    gFile = std::fopen(path.c_str(), "w+");
}

void ClosePhysicsTraceFile() {
    if (gFile != nullptr) {
        std::fclose(gFile);
        gFile = nullptr;
    }
}

bool IsPhysicsTraceFileOpen() {
    return gFile != nullptr;
}

void SetPhysicsTraceHook(PhysicsTraceHook hook, void* user) {
    gHook = hook;
    gHookUser = user;
}

void PhysicsTrace(const char* format, ...) {
    if (!PhysicsTraceOn()) {
        return;
    }
    char text[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not read as a format again.
    Output::Trace(Output::Instance(), "%s", text);
    // After a failed open the handle stays null, so each later text tries again.
    OpenPhysicsTraceFile();
    if (gFile != nullptr) {
        std::fputs(text, gFile);
        std::fflush(gFile);
    }
    if (gHook != nullptr) {
        gHook(text, gHookUser);
    }
}
