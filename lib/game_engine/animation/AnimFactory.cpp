/*
 * Turns text records into flip-book animations and picks the frame to draw. HandleToken opens an
 * Anim by name and then defines it, which lays its frames out over texture pages and looks the
 * textures up. While drawing, BindFrame and TransformUV go through Advance, which moves the shared
 * current frame by clock and render-frame number, or sets it from a pinning material. Frame
 * materials come later, from BindMaterials, and need the frames to be defined first.
 */
#include "game_engine/animation/AnimFactory.h"

#include <cstdio>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/engine3d/AsciiDatabase.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/textures/TextureSource.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

enum Token { kBegin, kAnim };

}  // namespace FILE_LOCAL

// More frames than any flip-book holds: a record asking for them is refused.
constexpr int32_t kMaxFrames = 65536;

// Without a render core the clock reads 0.
uint32_t NowMs() {
    return gRenderCore != nullptr ? gRenderCore->GetAccumulatedMs() : 0;
}

}  // namespace

Anim::Anim(MaterialFactory& materials, StringRef name) : materials_(materials), name_(name) {}

Anim::~Anim() = default;

// Rebuilds the animation from frame 0. Callers pass positive columns, rows and fps, since all
// three are divided by. Clearing the frames also drops their own materials, so BindMaterials has
// to run again after a redefinition.
void Anim::Define(int32_t frames, int32_t columns, int32_t rows, int32_t fps, bool pingPong) {
    frames_.clear();
    columns_ = columns;
    rows_ = rows;
    cellsPerPage_ = columns * rows;
    // Counts the present render frame as already stepped, so the first step can come no earlier
    // than the next one.
    lastFrameNumber_ = gRenderFrameCount;
    lastStepTime_ = NowMs();
    fps_ = fps;
    pingPong_ = pingPong;
    direction_ = 1;
    current_ = 0;
    // Whole milliseconds: 30 frames a second gives 33.
    period_ = 1000 / fps;
    frames_.resize(size_t(frames));
    const float su = 1.0f / float(columns), sv = 1.0f / float(rows);
    for (int32_t i = 0; i < frames; ++i) {
        AnimTexture& f = frames_[size_t(i)];
        // With 4 columns and 2 rows a page holds 8 cells. Frame 6 is cell 6 of page 0, column 2 of
        // row 1, so its offset is (0.5, 0.5); frame 9 is cell 1 of page 1, named with suffix 002,
        // at offset (0.25, 0).
        f.page = i / cellsPerPage_;
        const int32_t cell = i % cellsPerPage_;
        char text[300];
        std::snprintf(text, sizeof text, "%s%03d", name_.c_str(), f.page + 1);
        f.textureName = InternName(text);
        f.matrix[0][0] = su;
        f.matrix[1][1] = sv;
        f.matrix[2][0] = float(cell % columns) * su;
        f.matrix[2][1] = float(cell / columns) * sv;
        // A single-cell page keeps the identity matrix, so users of the frame can skip the
        // transform.
        f.hasTransform = !(su == 1.0f && sv == 1.0f);
        f.texture = materials_.GetTextures().LocateTexture(f.textureName);
    }
}

// Ping-pong turns round without showing an end frame twice: four frames run 0 1 2 3 2 1 0 1. With
// a single frame both turns land on 0.
void Anim::Step() {
    const int32_t count = GetFrameCount();
    current_ += direction_;
    if (current_ >= count) {
        if (pingPong_) {
            direction_ = -1;
            current_ = count - 2 < 0 ? 0 : count - 2;
        } else {
            current_ = 0;
        }
    } else if (current_ < 0) {
        direction_ = 1;
        current_ = pingPong_ && count > 1 ? 1 : 0;
    }
}

int32_t Anim::Advance(const CustomMaterial* pin, int32_t offset) {
    const int32_t count = GetFrameCount();
    if (count == 0) {
        return 0;  // nothing defined: frame 0, and no texture to bind
    }
    if (pin != nullptr && (pin->flags & (kPinPages | kPinFrame)) != 0) {
        // A page pin names a page and selects its first cell: index 2 with 8 cells a page is frame
        // 16, then wrapped by the frame count. It wins when both flags are set, and the product is
        // formed in 64 bits so it can't overflow.
        const int64_t value = (pin->flags & kPinPages) != 0
                                  ? int64_t(pin->frameIndex) * cellsPerPage_
                                  : int64_t(pin->frameIndex);
        // The pin overwrites the shared position, so a later unpinned call goes on from here.
        current_ = int32_t(value % count);
    } else if (lastFrameNumber_ != gRenderFrameCount) {
        // Noted even when no step is due, so further calls in the same render frame all see one
        // position.
        lastFrameNumber_ = gRenderFrameCount;
        const uint32_t now = NowMs();
        // The unsigned difference stays right when the millisecond counter wraps. The comparison
        // is strict, so a period of 33 steps at 34 ms; a long gap still gives one step, as the
        // remaining time is dropped.
        if (uint32_t(period_) < now - lastStepTime_) {
            lastStepTime_ = now;
            Step();
        }
    }
    // The offset may be any number; the frame stays inside the animation.
    int64_t frame = (int64_t(current_) + offset) % count;
    // C++ keeps the sign of the dividend: with 4 frames, current 1 and offset -3, the remainder is
    // -2, which becomes frame 2. The offset never changes current_.
    return int32_t(frame < 0 ? frame + count : frame);
}

Texture* Anim::BindFrame(int stage, const CustomMaterial* pin, int32_t offset) {
    // Must come before the lookup, because Advance answers 0 for an empty animation and there is
    // no frame 0 to index.
    if (frames_.empty()) {
        return nullptr;
    }
    const AnimTexture& frame = frames_[size_t(Advance(pin, offset))];
    platform::device::Device* device = gRenderCore != nullptr ? gRenderCore->GetDevice() : nullptr;
    if (frame.hasTransform && device != nullptr && stage >= 0 && stage <= 3) {
        platform::device::DeviceMatrix m;
        // The frame's own matrix would narrow the page to its first cell, so identity is sent
        // instead.
        if (pin != nullptr && (pin->flags & kPinPages) != 0) {
            // A whole page is shown.
            m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
        } else {
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    m.m[r][c] = frame.matrix[r][c];
                }
            }
        }
        device->SetTransform(platform::device::ts::kTexture0 + uint32_t(stage), m);
    }
    return frame.texture;
}

Material* Anim::TransformUV(int32_t index, Material* material, float uv[4]) {
    const bool explicitIndex = index != -1;
    if (!explicitIndex) {
        // Asking for the current frame may step the animation, just as drawing does; an explicit
        // index leaves it alone.
        index = Advance(nullptr, 0);
    }
    if (index < 0 || index >= GetFrameCount()) {
        return material;
    }
    const AnimTexture& frame = frames_[size_t(index)];
    if (frame.hasTransform) {
        const auto& m = frame.matrix;
        for (int pair = 0; pair < 2; ++pair) {
            // Both inputs are copied first because each output needs the original u and v. In a 4
            // by 2 layout, frame 6 maps (1, 1) to (0.75, 1).
            const float u = uv[2 * pair], v = uv[2 * pair + 1];
            uv[2 * pair] = u * m[0][0] + v * m[1][0] + m[2][0];
            uv[2 * pair + 1] = u * m[0][1] + v * m[1][1] + m[2][1];
        }
    }
    if (explicitIndex && frame.frameMaterial != nullptr) {
        return frame.frameMaterial.get();
    }
    return material;
}

void Anim::BindMaterials(Material* source) {
    if (source == nullptr) {
        return;
    }
    for (AnimTexture& f : frames_) {
        // Frames that already have a material keep it, so repeated calls only fill gaps.
        if (f.frameMaterial == nullptr) {
            f.frameMaterial = std::make_unique<Material>(materials_, f.textureName, *source);
        }
    }
}

void Anim::ReloadTextures() {
    for (AnimTexture& f : frames_) {
        f.texture = materials_.GetTextures().LocateTexture(f.textureName);
    }
}

void Anim::TouchTextures() {
    for (AnimTexture& f : frames_) {
        if (f.texture != nullptr) {
            materials_.GetTextures().PrefetchTexture(f.texture);
        }
    }
}

AnimFactory::AnimFactory(MaterialFactory& materials) : materials_(materials) {
    // The words are registered before the database is opened and loaded, so their ids are in place
    // when records arrive.
    AddToken("anc_begin", FILE_LOCAL::kBegin);
    AddToken("anc_anim", FILE_LOCAL::kAnim);
    database_ = OpenEngineDatabase("anims");
    database_->LoadAllRecords(nullptr);
}

AnimFactory::~AnimFactory() = default;

Anim* AnimFactory::LocateAnim(StringRef name) {
    return FindOrLoadRecord(anims_, database_, "anims", name);
}

void AnimFactory::BindMaterials() {
    for (auto& [name, anim] : anims_) {
        // A name without a material yields null here, which leaves that animation's frames as they
        // are.
        anim->BindMaterials(materials_.LocateMaterial(name));
    }
}

void AnimFactory::HandleToken(int id, int count, const char* const* tokens) {
    if (id == FILE_LOCAL::kBegin) {
        if (count < 2) {
            return;
        }
        const StringRef name = InternName(tokens[1]);
        auto& slot = anims_[name];
        // A repeated name reuses the existing object, so Anim pointers already handed out stay
        // valid.
        if (slot == nullptr) {
            slot = std::make_unique<Anim>(materials_, name);
        }
        // Stays selected for the anc_anim records that follow, until another anc_begin.
        current_ = slot.get();
        return;
    }
    // The count includes the word itself: anc_anim plus five arguments makes 6.
    if (id != FILE_LOCAL::kAnim || count != 6 || current_ == nullptr) {
        return;
    }
    const int32_t frames = words::Int(tokens[1]);
    const int32_t columns = words::Int(tokens[2]);
    const int32_t rows = words::Int(tokens[3]);
    const int32_t fps = words::Int(tokens[4]);
    // Zero frames is passed over without a log line, and any earlier definition stands.
    if (frames == 0) {
        return;
    }
    // Refused rather than dividing by them: a period needs a positive rate,
    // a cell needs a positive layout, and a frame list a positive count.
    if (fps <= 0 || columns <= 0 || rows <= 0 || frames < 0 || frames > kMaxFrames) {
        Engine3dLog("AnimFactory::HandleToken: anc_anim %d %d %d %d for %s refused\n", frames,
                    columns, rows, fps, current_->GetName().c_str());
        return;
    }
    current_->Define(frames, columns, rows, fps, words::Same(tokens[5], "true"));
}

}  // namespace engine3d
