/*
 * Keeps wave packages read from the "waves" database and queues a random file of a package as a
 * sound request. LocateWavePackage finds or loads a package by name. HandleToken builds the
 * records: wav_begin sets current_, wav_file appends to it and wav_end clears it.
 */
#include "game_engine/resources/WavePackageFactory.h"

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
enum Token { kBegin = 0, kFile = 1, kEnd = 2 };
constexpr const char* kTokens[] = {"wav_begin", "wav_file", "wav_end"};
}  // namespace FILE_LOCAL
}  // namespace

void WavePackage::PlayRandomWave(CRandom& random, bool audioAvailable,
                                 std::vector<WaveSoundRequest>& requests, const Vector3d& position,
                                 const Vector3d& direction, const float values[3],
                                 bool twoDimensional) const {
    if (files.empty()) {
        return;
    }
    // Drawn before the audio check, so the generator is called once with or without audio. With 3
    // files, a draw of 7 picks index 1.
    const StringRef file = files[size_t(random.Next()) % files.size()];
    if (!audioAvailable) {
        return;
    }
    WaveSoundRequest request;
    request.file = file;
    if (!twoDimensional) {
        request.positional = 1;
        request.count = 1;
        request.position = position;
        request.direction = direction;
        for (int i = 0; i < 3; ++i) {
            request.values[i] = values[i];
        }
    }
    requests.push_back(request);
}

WavePackageFactory::WavePackageFactory() {
    AddTokens(*this, FILE_LOCAL::kTokens);
}

// Defined here because the header only forward-declares AsciiDatabase, and unique_ptr needs the
// full type to delete it.
WavePackageFactory::~WavePackageFactory() = default;

WavePackage* WavePackageFactory::LocateWavePackage(StringRef name) {
    return FindOrLoadRecord(packages_, database_, "waves", name);
}

void WavePackageFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case FILE_LOCAL::kBegin: {
            // The count includes the keyword, so a valid line has two tokens and the name is
            // tokens[1].
            if (count != 2) {
                return;
            }
            current_ = BeginRecord(
                packages_, tokens[1],
                [](StringRef name) {
                    auto package = std::make_unique<WavePackage>();
                    package->name = name;
                    return package;
                },
                [](WavePackage& package) { package.files.clear(); });
            return;
        }
        case FILE_LOCAL::kFile:
            // A wav_file with no package open has nothing to join and is dropped.
            if (count == 2 && current_ != nullptr) {
                current_->files.push_back(InternName(tokens[1]));
            }
            return;
        case FILE_LOCAL::kEnd:
            current_ = nullptr;
            return;
        default:
            return;
    }
}

}  // namespace engine3d
