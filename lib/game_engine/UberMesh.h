#pragma once
#include "core/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/UberMeshStreams.h"

namespace engine3d {

// A combined mesh file.  The engine makes the records at start-up and loads
// them later; the file reading comes with the mesh system work, so until
// then a load answers false.
class UberMesh : public UberMeshStreams {
public:
    explicit UberMesh(StringRef name) : name_(name) { handle_.Install(this, HandleTag::UberMesh); }
    ~UberMesh() { handle_.Release(); }
    UberMesh(const UberMesh&) = delete;
    UberMesh& operator=(const UberMesh&) = delete;

    bool Load(int argument);
    StringRef GetName() const { return name_; }
    EngineHandle& GetHandle() { return handle_; }
    int GetLoadCalls() const { return loads_; }

private:
    EngineHandle handle_;
    StringRef name_;
    int loads_ = 0;
};

}  // namespace engine3d
