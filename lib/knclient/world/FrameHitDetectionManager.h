#pragma once
// The hit spheres of battle frames, per frame type: spheres tied to bones of
// the frame's skeleton, one of which may be the shield.  Filled once from
// "frame_hit_detection.lst" through the console's commands.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class FrameHitDetectionManager : public CommandParserInterface {
public:
    enum Command {
        kFrameHitDetectionType = 0,
        kDuplicate = 1,
        kShieldGenerator = 2,
        kSphereCookie = 3,
        kSphereRadius = 4,
        kSphereBoneTie = 5,
        kSphereOffset = 6,
        kSphereShield = 7,
        kSphereEndInfo = 8,
    };

    struct Sphere {
        StringRef name;
        uint32_t id = 0;
        float radius = 1.0f;
        Vector3d offset;
        int32_t boneIndex = 0;
        StringRef boneName;
        bool isShield = false;
    };
    struct FrameType {
        StringRef name;
        StringRef modelName;
        StringRef duplicateSource;
        std::vector<std::unique_ptr<Sphere>> spheres;
        Sphere* shieldSphere = nullptr;
        bool hasShieldGenerator = false;
    };

    // The process's manager, its database read on first use.
    static FrameHitDetectionManager& GetInstance();

    FrameHitDetectionManager();
    ~FrameHitDetectionManager() override;

    // Registers the commands and runs the batch file with this manager as
    // the only owner whose commands run.
    void LoadDatabase(const char* batchFile = "frame_hit_detection.lst");
    bool HandleCommand(int id, const ArgList& args) override;

    const FrameType* FindType(StringRef name) const;
    // The sphere's centre from the frame's posed skeleton; (0, 0, 0) and
    // false when the engine can't tell the bone.
    bool GetSphereWorldPosition(const Sphere& sphere, engine3d::E3DHandle sequence,
                                Vector3d& position) const;
    void AddNewSphereWithName(StringRef name);

    const std::vector<std::unique_ptr<FrameType>>& GetTypes() const { return types_; }
    uint32_t GetNextSphereId() const { return nextSphereId_; }

private:
    FrameType* FindMutableType(StringRef name) const;
    void Duplicate(StringRef source);
    static int32_t LookUpBone(StringRef model, StringRef bone);

    std::vector<std::unique_ptr<FrameType>> types_;
    FrameType* currentType_ = nullptr;
    Sphere* currentSphere_ = nullptr;
    uint32_t nextSphereId_ = 1;
};
