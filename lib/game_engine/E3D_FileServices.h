#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

namespace engine3d {

// Every file access, name resolution and fatal error of the engine goes
// through the application's file services.
class E3D_FileServices {
public:
    virtual ~E3D_FileServices() = default;
    // The whole file; empty when it can't be read.
    virtual std::vector<uint8_t> LoadFile(StringRef name) = 0;
    virtual bool FileExists(StringRef name) = 0;
    // The name through the alias map, or the name itself.
    virtual std::string ResolveFileName(StringRef name) = 0;
    // Shows the fatal-error box and ends the process with code 1.
    [[noreturn]] virtual void RaiseError(const char* text, const char* file, int line) = 0;
    // Log and notification hooks; nothing by default.
    virtual void OnLoadStarted(StringRef) {}
    virtual void OnLoadFinished(StringRef) {}
    virtual void Notify(const char*) {}
    virtual int32_t GetMemoryFigure() { return 0; }
    // True and the mapped name when the alias map holds the name.
    virtual bool LookupFileAlias(StringRef name, std::string& mapped) = 0;
    // True and where the file lies when an open pack holds it.
    virtual bool LocatePackedFile(StringRef name, StringRef& pack, uint32_t& size) = 0;
    // Seconds of game time since start.
    virtual float GetTime() = 0;
};

// The standard form over the process's asset database and game clock.
class AssetFileServices : public E3D_FileServices {
public:
    std::vector<uint8_t> LoadFile(StringRef name) override;
    bool FileExists(StringRef name) override;
    std::string ResolveFileName(StringRef name) override;
    [[noreturn]] void RaiseError(const char* text, const char* file, int line) override;
    bool LookupFileAlias(StringRef name, std::string& mapped) override;
    bool LocatePackedFile(StringRef name, StringRef& pack, uint32_t& size) override;
    float GetTime() override;

private:
    float time_ = 0.0f;
};

}  // namespace engine3d
