#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class CRandom;

namespace engine3d {

class AsciiDatabase;

// A sound an effect asks for; the effect factory queues these and plays them
// at the end of the frame.
struct WaveSoundRequest {
    StringRef file;
    int32_t positional = 0;
    int32_t count = 0;
    Vector3d position;
    Vector3d direction;
    float values[3] = {0, 0, 0};
};

// A named list of sound files, one of which plays at random.
struct WavePackage {
    StringRef name;
    std::vector<StringRef> files;

    // Appends a request for a random file to requests: nothing when the
    // package is empty or the application gave the engine no audio services.
    // A two-dimensional request carries only the file and positional 0.
    void PlayRandomWave(CRandom& random, bool audioAvailable,
                        std::vector<WaveSoundRequest>& requests, const Vector3d& position,
                        const Vector3d& direction, const float values[3],
                        bool twoDimensional) const;
};

// Packages of the "waves" database (wav_begin, wav_file, wav_end).
class WavePackageFactory : public CommandParserInterface {
public:
    WavePackageFactory();
    ~WavePackageFactory() override;

    // The package, loaded from the database on a miss; null when unknown.
    WavePackage* LocateWavePackage(StringRef name);

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, std::unique_ptr<WavePackage>> packages_;
    WavePackage* current_ = nullptr;
};

}  // namespace engine3d
