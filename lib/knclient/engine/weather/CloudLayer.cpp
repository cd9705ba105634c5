/*
 * Draws storm clouds as two textured passes over a hemisphere plus an untextured haze ring, with
 * storm coverage stored in the dome's vertex alpha. CloudLayer turns storm cells into world units,
 * blends the wind drift and sets the world matrix; CloudDome keeps the meshes, device buffers and
 * state blocks. Vertex colours are edited in the system-memory meshes, and mUploadNeeded makes the
 * next full Draw copy both to the device. Load builds the meshes before the device objects, and
 * after InvalidateDeviceObjects nothing is drawn until RestoreDeviceObjects has run.
 */
#include "knclient/engine/weather/CloudLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "knclient/engine/PlanarMapper.h"
#include "knclient/engine/weather/Weather.h"
#include "platform/device/Device.h"

namespace dev = platform::device;

namespace {

constexpr uint32_t kCloudFvf = dev::fvf::kXyz | dev::fvf::kDiffuse | dev::fvf::kTex1;
enum Block { kFull = 0, kPartly = 1, kHaze = 2 };

// States shared by all three passes. Depth writes are off so the clouds cannot hide anything drawn
// later, and fog and lighting are off so the vertex colours arrive unchanged. Stages 1 to 3 are
// set as well, so that nothing left there by an earlier draw mixes in.
void CommonStates(dev::Device& device) {
    device.SetTextureStageState(0, dev::tss::kTexCoordIndex, 0);
    device.SetRenderState(dev::rs::kCullMode, 1);
    device.SetRenderState(dev::rs::kDitherEnable, 1);
    device.SetRenderState(dev::rs::kAlphaBlendEnable, 1);
    device.SetRenderState(dev::rs::kSrcBlend, 5);
    device.SetRenderState(dev::rs::kDestBlend, 6);
    device.SetRenderState(dev::rs::kShadeMode, 2);
    device.SetRenderState(dev::rs::kFogEnable, 0);
    device.SetRenderState(dev::rs::kZWriteEnable, 0);
    device.SetRenderState(dev::rs::kLighting, 0);
    device.SetTextureStageState(0, dev::tss::kMagFilter, 2);
    device.SetTextureStageState(0, dev::tss::kMinFilter, 2);
    for (uint32_t stage = 1; stage < 4; ++stage) {
        device.SetTextureStageState(stage, dev::tss::kColorOp, 1);
        device.SetTextureStageState(stage, dev::tss::kAlphaOp, 1);
        device.SetTextureStageState(stage, dev::tss::kTextureTransformFlags, 0);
    }
    device.SetTextureStageState(0, dev::tss::kAddressU, 1);
    device.SetTextureStageState(0, dev::tss::kAddressV, 1);
    device.SetVertexShader(kCloudFvf);
}

// Runs between BeginStateBlock and EndStateBlock, so these calls are recorded into a block. The
// kFull case sets every state that the other two set, which is why Draw can save and restore with
// the kFull block alone. A state added only to another case would stay changed after the draw.
void RecordSet(dev::Device& device, int which, dev::Texture* full, dev::Texture* partly) {
    CommonStates(device);
    switch (which) {
        case kFull:
            device.SetTexture(0, full);
            device.SetTextureStageState(0, dev::tss::kTextureTransformFlags, 2);
            device.SetTextureStageState(0, dev::tss::kColorOp, 4);
            device.SetTextureStageState(0, dev::tss::kColorArg1, 2);
            device.SetTextureStageState(0, dev::tss::kColorArg2, 0);
            device.SetTextureStageState(0, dev::tss::kAlphaOp, 4);
            device.SetTextureStageState(0, dev::tss::kAlphaArg1, 2);
            device.SetTextureStageState(0, dev::tss::kAlphaArg2, 0);
            break;
        case kPartly:
            device.SetTexture(0, partly);
            device.SetTextureStageState(0, dev::tss::kTextureTransformFlags, 2);
            device.SetTextureStageState(0, dev::tss::kColorOp, 4);
            device.SetTextureStageState(0, dev::tss::kColorArg1, 2);
            device.SetTextureStageState(0, dev::tss::kColorArg2, 0);
            device.SetTextureStageState(0, dev::tss::kAlphaOp, 5);  // modulate 2x
            device.SetTextureStageState(0, dev::tss::kAlphaArg1, 2);
            device.SetTextureStageState(0, dev::tss::kAlphaArg2, 0);
            break;
        default:
            device.SetTexture(0, nullptr);
            device.SetTextureStageState(0, dev::tss::kTextureTransformFlags, 0);
            device.SetTextureStageState(0, dev::tss::kColorOp, 3);  // the vertex colour
            device.SetTextureStageState(0, dev::tss::kColorArg2, 0);
            device.SetTextureStageState(0, dev::tss::kAlphaOp, 4);
            device.SetTextureStageState(0, dev::tss::kAlphaArg1, 2);
            device.SetTextureStageState(0, dev::tss::kAlphaArg2, 0);
            break;
    }
}

bool CreateBuffers(dev::Device& device, const ModelerMesh& mesh,
                   std::unique_ptr<dev::VertexBuffer>& vertices,
                   std::unique_ptr<dev::IndexBuffer>& indices) {
    // An empty mesh counts as a failure, which RestoreDeviceObjects passes on to its caller.
    if (mesh.vertexCount == 0 || mesh.indexCount == 0) {
        return false;
    }
    // Vertex buffers are dynamic because colour and coverage keep changing; index buffers are
    // written once, below. Both are in the default pool, so they must be released before a device
    // reset and created again after it. The vertices are not filled here: that waits for Upload.
    if (dev::Failed(device.CreateVertexBuffer(uint32_t(mesh.vertexCount) * sizeof(ModelerVertex),
                                              dev::usage::kDynamic | dev::usage::kWriteOnly,
                                              kCloudFvf, dev::Pool::kDefault, vertices)) ||
        dev::Failed(device.CreateIndexBuffer(uint32_t(mesh.indexCount) * 2, dev::usage::kWriteOnly,
                                             dev::fmt::kIndex16, dev::Pool::kDefault, indices))) {
        return false;
    }
    uint8_t* bytes = nullptr;
    if (dev::Failed(indices->Lock(0, 0, &bytes, 0)) || bytes == nullptr) {
        return false;
    }
    // Indices are 16 bits wide, hence two bytes each.
    std::memcpy(bytes, mesh.indices.data(), size_t(mesh.indexCount) * 2);
    (void)indices->Unlock();
    return true;
}

void Upload(dev::VertexBuffer* buffer, const ModelerMesh& mesh) {
    uint8_t* bytes = nullptr;
    // A discard lock gives up the old contents, so the whole vertex array has to be copied even if
    // only the colours changed.
    if (buffer == nullptr || dev::Failed(buffer->Lock(0, 0, &bytes, dev::lock::kDiscard)) ||
        bytes == nullptr) {
        return;
    }
    std::memcpy(bytes, mesh.vertices.data(), size_t(mesh.vertexCount) * sizeof(ModelerVertex));
    (void)buffer->Unlock();
}

}  // namespace

CloudDome::CloudDome(const WeatherServices& services) : mServices(services) {}

CloudDome::~CloudDome() {
    // Deleting the state blocks calls into mDevice, so the device must still exist unless the dome
    // was invalidated earlier.
    InvalidateDeviceObjects();
}

// Builds both meshes in system memory and needs no device. Both share the 200-unit radius and the
// same planar mapper; the haze is only a band of a sphere.
bool CloudDome::Build() {
    CPlanarMapper mapper;
    mapper.Init(2.0f, 2.0f, 0.0f, 0.0f);
    GeoSphereModelerParams dome;
    dome.radius = 200.0f;
    dome.frequency = 5;
    dome.hemisphere = true;
    dome.cap = false;
    dome.baseSolid = GeoSphereModelerParams::kIcosahedron;
    dome.applyMapper = true;
    dome.mapper = &mapper;
    if (!CGeoSphereModeler().Build(dome, mDomeMesh)) {
        return false;
    }
    SphereModelerParams haze;
    haze.radius = 200.0f;
    haze.segments = 64;
    haze.hemisphere = true;
    haze.cap = false;
    haze.band = true;
    haze.bandStart = 11;
    haze.bandCount = 5;
    haze.applyMapper = true;
    haze.mapper = &mapper;
    if (!CSphereModeler().Build(haze, mHazeMesh)) {
        return false;
    }
    // Haze vertices less than one unit above or below the horizon plane are lowered by 0.1. This
    // and the two loops after it start at index 1, so vertex 0 keeps the position and colour the
    // modeler gave it.
    for (size_t i = 1; i < mHazeMesh.vertices.size(); ++i) {
        ModelerVertex& v = mHazeMesh.vertices[i];
        if (v.z > -1.0f && v.z < 1.0f) {
            v.z -= 0.1f;
        }
    }
    float zMax = 0.0f;
    for (size_t i = 1; i < mHazeMesh.vertices.size(); ++i) {
        zMax = std::max(zMax, mHazeMesh.vertices[i].z);
    }
    for (size_t i = 1; i < mHazeMesh.vertices.size(); ++i) {
        ModelerVertex& v = mHazeMesh.vertices[i];
        // Haze alpha falls from opaque at the horizon to clear at the band's top, slowly at first.
        // With z = 0 rise is 1 and alpha clamps to 1; halfway up rise is 0.5 and alpha is about
        // 0.83, stored as 212; at zMax rise is 0 and log(0.02) / log(50) + 1 comes to 0. The 0.02
        // keeps the logarithm away from zero, and a flat or sunken band (zMax 0) counts as all
        // horizon.
        const float rise = zMax > 0.0f ? std::max(1.0f - v.z / zMax, 0.0f) : 1.0f;
        const float alpha = std::clamp(std::log(rise + 0.02f) / std::log(50.0f) + 1.0f, 0.0f, 1.0f);
        v.colour = (uint32_t(alpha * 255.0f) << 24) | 0xFFFFFFu;
    }
    return true;
}

void CloudDome::SetTextures(std::unique_ptr<dev::Texture> partly,
                            std::unique_ptr<dev::Texture> full) {
    mPartlyTexture = std::move(partly);
    mFullTexture = std::move(full);
}

// Can be called repeatedly, since it first drops whatever it held. A buffer failure returns a
// negative result, while a missing texture returns 1 with the buffers and state blocks in place.
int32_t CloudDome::RestoreDeviceObjects(dev::Device& device) {
    InvalidateDeviceObjects();
    mDevice = &device;
    if (!CreateBuffers(device, mDomeMesh, mDomeVertices, mDomeIndices) ||
        !CreateBuffers(device, mHazeMesh, mHazeVertices, mHazeIndices)) {
        return static_cast<int32_t>(dev::result::kFail);
    }
    // InvalidateDeviceObjects keeps the textures, so they are loaded here only if SetTextures or
    // an earlier restore did not supply them.
    if (mFullTexture == nullptr && mServices.loadTexture) {
        mFullTexture = mServices.loadTexture("full.dds");
    }
    if (mPartlyTexture == nullptr && mServices.loadTexture) {
        mPartlyTexture = mServices.loadTexture("partly.dds");
    }
    // Must follow the texture loading, because the blocks record the texture pointers. Textures
    // exchanged later show only after another recording.
    RecordStates();
    // The new vertex buffers hold nothing yet.
    mUploadNeeded = true;
    return mFullTexture != nullptr && mPartlyTexture != nullptr ? 0 : 1;
}

// Each pass gets two blocks covering the same states: the draw block keeps the recorded values for
// applying, while the save block only fixes which states a capture reads back.
void CloudDome::RecordStates() {
    for (int which = 0; which < 3; ++which) {
        for (uint32_t* block : {&mDrawBlocks[size_t(which)], &mSaveBlocks[size_t(which)]}) {
            (void)mDevice->BeginStateBlock();
            RecordSet(*mDevice, which, mFullTexture.get(), mPartlyTexture.get());
            (void)mDevice->EndStateBlock(*block);
        }
    }
}

void CloudDome::DeleteStates() {
    if (mDevice == nullptr) {
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        for (uint32_t* block : {&mDrawBlocks[i], &mSaveBlocks[i]}) {
            // Zero means no block was recorded; resetting to zero afterwards keeps a second call
            // from deleting it twice.
            if (*block != 0) {
                (void)mDevice->DeleteStateBlock(*block);
            }
            *block = 0;
        }
    }
}

// The state blocks go first because deleting them needs mDevice, which is cleared last. Meshes,
// textures, cells and scroll survive, so a restore can carry on from them.
void CloudDome::InvalidateDeviceObjects() {
    DeleteStates();
    mDomeVertices.reset();
    mHazeVertices.reset();
    mDomeIndices.reset();
    mHazeIndices.reset();
    mDevice = nullptr;
}

void CloudDome::SetCells(const std::vector<Cell>& cells) {
    // Recomputing coverage visits every cell for every dome vertex, so an unchanged list does not
    // trigger it.
    if (cells != mCells) {
        mCells = cells;
        mCoverageDirty = true;
    }
}

void CloudDome::ClearCells() {
    // No dirty flag is needed: Draw stops on an empty list, and any non-empty list given to
    // SetCells afterwards differs from it and sets the flag.
    mCells.clear();
}

void CloudDome::SetDrift(float u, float v, float factor) {
    mDriftU = u;
    mDriftV = v;
    mDriftFactor = factor;
}

void CloudDome::Update(float seconds, const Vector3d& displacement, uint32_t colour) {
    // Camera movement and wind both shift the texture. With seconds 0.1, displacement.x 10, drift
    // 8 and factor 0.3, u gains 0.05 and loses 8 * 0.00625 * 0.1 * 0.3 = 0.0015. For v the
    // displacement counts negatively.
    mScrollU += seconds * displacement.x * 0.05f - mDriftU * kScrollScale * seconds * mDriftFactor;
    mScrollV += -seconds * displacement.y * 0.05f - seconds * mDriftV * kScrollScale * mDriftFactor;
    // Dropping whole turns keeps the offsets between -1 and 1, so they do not lose float precision
    // over a long run. The sign is kept.
    mScrollU = std::fmod(mScrollU, 1.0f);
    mScrollV = std::fmod(mScrollV, 1.0f);
    const uint32_t rgb = colour & 0xFFFFFFu;
    if (rgb != mColour) {
        mColour = rgb;
        for (ModelerMesh* mesh : {&mDomeMesh, &mHazeMesh}) {
            for (ModelerVertex& v : mesh->vertices) {
                // Only the colour is replaced; the top byte holds storm coverage on the dome and
                // the horizon fade on the haze.
                v.colour = (v.colour & 0xFF000000u) | rgb;
            }
        }
        mUploadNeeded = true;
    }
}

// Spreads each dome vertex over the ground around the camera and stores the storm coverage there
// as its alpha. A vertex on the 200-unit rim looks 560 units out. Coverage is 1 inside a cell's
// radius and falls to 0 over the next 600 units: for radius 1200 and distance 1500 it is 0.5,
// stored as 127.
void CloudDome::ComputeCoverage(const Vector3d& camera) {
    for (ModelerVertex& v : mDomeMesh.vertices) {
        const float gx = v.x * kCoverageSpread + camera.x;
        const float gy = v.y * kCoverageSpread + camera.y;
        float coverage = 0.0f;
        for (const Cell& cell : mCells) {
            const float reach = cell.radius + 600.0f;
            // A cheap box test that skips far cells before the square root. Its corners lie beyond
            // reach, and there c stays 0.
            if (std::fabs(gx - cell.x) > reach || std::fabs(gy - cell.y) > reach) {
                continue;
            }
            const float d = std::hypot(gx - cell.x, gy - cell.y);
            float c = 0.0f;
            if (d < cell.radius) {
                c = 1.0f;
            } else if (d < reach) {
                c = 1.0f - (d - cell.radius) / 600.0f;
            }
            // Overlapping cells take the strongest value instead of adding up, so coverage cannot
            // exceed 1.
            coverage = std::max(coverage, c);
        }
        v.colour = (uint32_t(coverage * 255.0f) << 24) | (v.colour & 0xFFFFFFu);
    }
    mCoveragePosition = camera;
    mCoverageDirty = false;
    mUploadNeeded = true;
    ++mCoverageCount;
}

void CloudDome::Draw(const Vector3d& camera) {
    // Without storm cells neither the dome nor the haze ring is drawn.
    if (mCells.empty()) {
        return;
    }
    // Coverage is kept until the cells change or the camera moves more than 20 units along x or y;
    // height does not matter. This comes before the device check, so it is also kept up to date
    // without a device.
    if (mCoverageDirty || std::fabs(camera.x - mCoveragePosition.x) > kCoverageMove ||
        std::fabs(camera.y - mCoveragePosition.y) > kCoverageMove) {
        ComputeCoverage(camera);
    }
    if (mDevice == nullptr || mDomeVertices == nullptr) {
        return;
    }
    // The capture reads the device's present values into the save block before the first draw
    // block changes them; applying that block at the end puts them back.
    dev::Device& device = *mDevice;
    (void)device.CaptureStateBlock(mSaveBlocks[kFull]);
    (void)device.ApplyStateBlock(mDrawBlocks[kFull]);
    dev::DeviceMatrix scroll;
    for (int i = 0; i < 4; ++i) {
        scroll.m[i][i] = 1.0f;
    }
    // Two-component texture coordinates enter the transform as (u, v, 1), so the offset belongs in
    // the third row, not in the fourth as for positions.
    scroll.m[2][0] = mScrollU;
    scroll.m[2][1] = mScrollV;
    device.SetTransform(dev::ts::kTexture0, scroll);
    if (mUploadNeeded) {
        Upload(mDomeVertices.get(), mDomeMesh);
    }
    device.SetStreamSource(0, mDomeVertices.get(), sizeof(ModelerVertex));
    device.SetIndices(mDomeIndices.get(), 0);
    device.DrawIndexedPrimitive(dev::PrimitiveType::kTriangleList, 0, mDomeMesh.vertexCount, 0,
                                mDomeMesh.triangleCount);
    (void)device.ApplyStateBlock(mDrawBlocks[kPartly]);
    // The second pass reuses the bound buffers and the scroll and blends over the first; only the
    // state block differs.
    device.DrawIndexedPrimitive(dev::PrimitiveType::kTriangleList, 0, mDomeMesh.vertexCount, 0,
                                mDomeMesh.triangleCount);
    (void)device.ApplyStateBlock(mDrawBlocks[kHaze]);
    // The haze comes last, over the dome's edge. Its block turns the texture transform off, so the
    // scroll does not affect it.
    if (mUploadNeeded) {
        Upload(mHazeVertices.get(), mHazeMesh);
    }
    device.SetStreamSource(0, mHazeVertices.get(), sizeof(ModelerVertex));
    device.SetIndices(mHazeIndices.get(), 0);
    device.DrawIndexedPrimitive(dev::PrimitiveType::kTriangleList, 0, mHazeMesh.vertexCount, 0,
                                mHazeMesh.triangleCount);
    (void)device.ApplyStateBlock(mSaveBlocks[kFull]);
    // One flag serves both meshes, so it may be cleared only after the haze upload too.
    mUploadNeeded = false;
}

CloudLayer::CloudLayer(const WeatherServices& services) : mServices(services) {}

CloudLayer::~CloudLayer() = default;

int32_t CloudLayer::Load(dev::Device& device) {
    mDome = std::make_unique<CloudDome>(mServices);
    (void)mDome->Build();
    std::unique_ptr<dev::Texture> partly, full;
    if (mServices.loadTexture) {
        partly = mServices.loadTexture("partly.dds");
        full = mServices.loadTexture("full.dds");
    }
    // Leaving here keeps the dome but gives it no buffers, so its Draw returns early. The drift
    // curves get no keys either on a first load, which makes SetDrift apply its values at once.
    if (partly == nullptr || full == nullptr) {
        return 1;
    }
    mDome->SetTextures(std::move(partly), std::move(full));
    // Two linear keys per curve, the start and the target of a blend; SetDrift rewrites their
    // values and the second time. Key times are hundredths of a second.
    for (KeyCurve* curve : {&mDriftCurveU, &mDriftCurveV}) {
        curve->Allocate(2);
        (void)curve->AddKey(0, 0.0f, true);
        (void)curve->AddKey(100, 0.0f, true);
    }
    mDevice = &device;
    return mDome->RestoreDeviceObjects(device) < 0 ? 1 : 0;
}

void CloudLayer::SetCells(const std::vector<StormCell>& cells) {
    if (mDome == nullptr) {
        return;
    }
    std::vector<CloudDome::Cell> out;
    out.reserve(cells.size());
    for (const StormCell& cell : cells) {
        // Cell positions are fractions of an 8192-unit map with y running the other way. A cell at
        // (0.25, 0.25) with radius 51 lands at (2048, 6144) with radius 51 * 9.803922 + 200, about
        // 700.
        out.push_back({cell.x * 8192.0f, (1.0f - cell.y) * 8192.0f,
                       float(cell.radius) * 9.803922f + 200.0f, float(cell.intensity) / 255.0f});
    }
    mDome->SetCells(out);
}

void CloudLayer::ClearCells() {
    if (mDome != nullptr) {
        mDome->ClearCells();
    }
}

void CloudLayer::SetDrift(float u, float v, bool immediate, float seconds) {
    // Before the curves have their two keys there is nothing to blend with, so the drift jumps
    // just as an immediate change does.
    if (immediate || mDriftCurveU.GetCount() < 2) {
        mDrift[0] = u;
        mDrift[1] = v;
        mDriftBlending = false;
        return;
    }
    mDriftBlendSeconds = seconds;
    mDriftBlendElapsed = 0.0f;
    // The blend starts from the current drift, so a call in the middle of another blend causes no
    // jump. Five seconds put the second key at time 500.
    mDriftCurveU.Key(0).value = mDrift[0];
    mDriftCurveV.Key(0).value = mDrift[1];
    mDriftCurveU.Key(1).time = mDriftCurveV.Key(1).time = static_cast<int32_t>(seconds * 100.0f);
    mDriftCurveU.Key(1).value = u;
    mDriftCurveV.Key(1).value = v;
    mDriftBlending = true;
}

void CloudLayer::Update(float seconds, const Vector3d& displacement, uint32_t colour) {
    if (mDome == nullptr) {
        return;
    }
    // The dome scrolls with the drift handed over by the previous call; the value worked out below
    // takes effect on the next one.
    mDome->Update(seconds, displacement, colour);
    if (mDriftBlending) {
        mDriftBlendElapsed += seconds;
        mDrift[0] = mDriftCurveU.Evaluate(mDriftBlendElapsed * 100.0f);
        mDrift[1] = mDriftCurveV.Evaluate(mDriftBlendElapsed * 100.0f);
        // Evaluate holds the last key's value past its time, so the final step lands on the target
        // even when the frame overshoots.
        if (mDriftBlendElapsed >= mDriftBlendSeconds) {
            mDriftBlending = false;
        }
    }
    mDome->SetDrift(mDrift[0], mDrift[1], 0.3f);
}

void CloudLayer::Draw(const Vector3d& camera) {
    if (mDome == nullptr) {
        return;
    }
    if (mDevice != nullptr) {
        // Scale (2, 2, 1), then 50 units down: the dome reaches past the horizon.
        dev::DeviceMatrix world;
        world.m[0][0] = 2.0f;
        world.m[1][1] = 2.0f;
        world.m[2][2] = 1.0f;
        world.m[3][3] = 1.0f;
        world.m[3][2] = -50.0f;
        mDevice->SetTransform(dev::ts::kWorld, world);
    }
    mDome->Draw(camera);
}

int32_t CloudLayer::InvalidateDeviceObjects() {
    if (mDome != nullptr) {
        mDome->InvalidateDeviceObjects();
    }
    return 0;
}

int32_t CloudLayer::RestoreDeviceObjects(dev::Device& device) {
    mDevice = &device;
    if (mDome == nullptr) {
        return 0;
    }
    const int32_t result = mDome->RestoreDeviceObjects(device);
    // A missing texture (1) is reported as success here, so only failed buffers make the restore
    // fail.
    return result < 0 ? result : 0;
}
