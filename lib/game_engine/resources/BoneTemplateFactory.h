#pragma once
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class AsciiDatabase;

// A named set of bones with weights that restricts an animation to part of a
// skeleton.
class BoneTemplate {
public:
    explicit BoneTemplate(StringRef name);
    BoneTemplate(const BoneTemplate&) = delete;
    BoneTemplate& operator=(const BoneTemplate&) = delete;

    StringRef GetName() const { return name_; }
    // True and the weight (above 0) when the template lists the bone.
    bool GetWeight(StringRef bone, float& weight) const;
    const std::map<StringRef, float>& GetBones() const { return bones_; }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }

private:
    friend class BoneTemplateFactory;

    StringRef name_;
    std::map<StringRef, float> bones_;
    EngineHandle handle_;
};

// Templates of the "bone_templates" database (btc_begin, btc_bone, btc_end).
class BoneTemplateFactory : public CommandParserInterface {
public:
    BoneTemplateFactory();
    ~BoneTemplateFactory() override;

    // The template, loaded from the database on a miss; null when unknown.
    BoneTemplate* FindBoneTemplate(StringRef name);
    // Its engine handle (tag 22), or the null handle.
    E3DHandle LocateBoneTemplate(StringRef name);

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, std::unique_ptr<BoneTemplate>> templates_;
    BoneTemplate* current_ = nullptr;
};

}  // namespace engine3d
