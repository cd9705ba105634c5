/*
 * Answers the engine's file, alias and pack queries from the asset database singleton, sends fatal
 * errors to the error box and keeps its own sum of game time.
 */
#include "game_engine/E3D_FileServices.h"

#include "core/GameClock.h"
#include "core/diagnostics/Output.h"
#include "core/files/DataBaseManager.h"

namespace engine3d {

std::vector<uint8_t> AssetFileServices::LoadFile(StringRef name) {
    return DataBaseManager::GetInstance().GetFile(name);
}

bool AssetFileServices::FileExists(StringRef name) {
    return !DataBaseManager::GetInstance().GetLocation(name).IsNull();
}

std::string AssetFileServices::ResolveFileName(StringRef name) {
    return DataBaseManager::GetInstance().ResolveFileName(name);
}

void AssetFileServices::RaiseError(const char* text, const char* file, int line) {
    ShowFatalError(text, file, line);
}

bool AssetFileServices::LookupFileAlias(StringRef name, std::string& mapped) {
    std::string resolved = DataBaseManager::GetInstance().ResolveFileName(name);
    // An unmapped name resolves to itself, so an equal result counts as no alias and leaves mapped
    // untouched.
    if (resolved == name.c_str()) {
        return false;
    }
    mapped = std::move(resolved);
    return true;
}

bool AssetFileServices::LocatePackedFile(StringRef name, StringRef& pack, uint32_t& size) {
    uint32_t stored = 0;
    // The pack test comes first, so a loose file gives false without the second query. The stored
    // size is asked for but not passed on.
    return DataBaseManager::GetInstance().IsPacked(name) &&
           DataBaseManager::GetInstance().GetPackedFileInfo(name, pack, size, stored);
}

float AssetFileServices::GetTime() {
    if (GameClock* clock = GameClock::Get(); clock != nullptr) {
        time_ += clock->frameSeconds;
    }
    return time_;
}

}  // namespace engine3d
