/*
 * Shows a named map inside a screen rectangle, as textured tiles with the child objects drawn over
 * them. SetMapName fetches the map's sizes and rebuilds the tiles of both levels. UpdateProjection
 * turns the rectangle, zoom and centre set by the owner into mProjection, which ApplyTransform
 * hands to drawing and picking and ScreenToMap reads directly. It therefore has to run after such
 * a change and before the result is used; DrawMap does so itself. During a draw, Render switches
 * viewport and render state, and RenderAfterChildren puts them back.
 */
#include "knclient/ui/overlay/UIOverlayMap.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"

const char UIOverlayMap::kClassId[] = "OHI_UIOverlayMap";

namespace {
namespace FILE_LOCAL {

// World units along the edge of a fine tile at factor 1; a factor of 2 halves that to 1024.
constexpr float kTileUnits = 2048.0f;

}  // namespace FILE_LOCAL
}  // namespace

UIOverlayMap::UIOverlayMap(UIOverlayObject* parent) : UIOverlayLayer(parent, true) {
    for (auto& level : mLevels) {
        // Made without a parent, so the walk over the map's children does not meet them and Render
        // can draw just the one in use.
        level = std::make_unique<UIOverlayLayer>(nullptr, true);
    }
}

// The level layers own their tiles; the map's own children go as any
// overlay object's.
UIOverlayMap::~UIOverlayMap() = default;

void UIOverlayMap::UpdateProjection() {
    ++projectionUpdates;
    const float w = screenRect[2] - screenRect[0];
    const float h = screenRect[3] - screenRect[1];
    // The map sizes are 0 until a map is named, and the rectangle is empty until the owner sets
    // it; either would spoil the divisions below.
    if (w == 0.0f || h == 0.0f || mMapWidth == 0.0f || mMapHeight == 0.0f) {
        mFitZoom = 1.0f;
    } else {
        // World units per pixel at which both axes fit, hence the larger ratio. A map of 8192 by
        // 8192 in 512 by 256 pixels gives max(16, 32) = 32, or 35.2 with the margin.
        mFitZoom = std::max(mMapWidth / w, mMapHeight / h);
        if (mFitMargin) {
            mFitZoom *= 1.1f;
        }
    }
    // The view never shows more than the whole map; the overview always
    // shows exactly that.  A zero zoom would divide by zero below.  The
    // owner's own zoom stays as set, so setting it again is no change.
    mZoom = scale;
    // Written as a negated comparison so that a NaN zoom falls back to the fitted one as well.
    if (mZoom > mFitZoom || mode == 0 || !(mZoom > 0.0f)) {
        mZoom = mFitZoom;
    }
    float cx = center[0];
    float cy = center[1];
    // A view that shows the whole map shows it centred: at the fitted zoom
    // the owner's centre (the player, far from the middle) would push part of
    // the map out of the rectangle and leave the rest of it empty.  The
    // owner's centre stays for when he zooms in again.
    if (mode == 0 || mZoom == mFitZoom) {
        cx = mMapWidth * 0.5f;
        cy = mMapHeight * 0.5f;
    }
    mProjection = UIOverlayView();
    mProjection.zoom = mZoom;
    mProjection.pixelsPerUnit = 1.0f / mZoom;
    mProjection.worldCenter[0] = cx;
    mProjection.worldCenter[1] = cy;
    mProjection.ComputeView(screenRect);
    const float clampedX = std::min(std::max(cx, 0.0f), mMapWidth);
    const float clampedY = std::min(std::max(cy, 0.0f), mMapHeight);
    // Only an owner's centre outside the map gets here, since the middle of the map is within
    // range. It is written back: on a map 8192 wide, an x of 9000 becomes 8192.
    if (clampedX != cx || clampedY != cy) {
        center[0] = clampedX;
        center[1] = clampedY;
        mProjection.worldCenter[0] = clampedX;
        mProjection.worldCenter[1] = clampedY;
    }
}

void UIOverlayMap::ApplyTransform(UIOverlayView& view) {
    // Replaces whatever the view held, so transforms composed above the map do not carry into it.
    view = mProjection;
    view.transform.Translate(view.screenRect[0], view.screenRect[1]);
    if (mRotation != 0.0f) {
        // Turning about the projected centre takes three steps: move it to the origin, rotate,
        // move back. The centre of the view stays where it is on the screen.
        const UIFloatPoint c = view.WorldToLocal(view.worldCenter[0], view.worldCenter[1]);
        view.transform.Translate(c.x, c.y);
        view.transform.Rotate(mRotation);
        view.transform.Translate(-c.x, -c.y);
    }
}

void UIOverlayMap::Render(UICanvas& canvas, const UIOverlayView& view) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // Cleared first, so that without an engine RenderAfterChildren does not pop a state that was
    // never pushed.
    mStatePushed = false;
    if (engine != nullptr) {
        // Saved for RenderAfterChildren. The new right and bottom are passed less one: a rectangle
        // from 100 to 356 gives 100 and 355.
        engine->GetViewport(mSavedViewport[0], mSavedViewport[1], mSavedViewport[2],
                            mSavedViewport[3]);
        (void)engine->SetViewport(static_cast<int>(std::floor(screenRect[0])),
                                  static_cast<int>(std::floor(screenRect[1])),
                                  static_cast<int>(std::floor(screenRect[2])) - 1,
                                  static_cast<int>(std::floor(screenRect[3])) - 1);
        (void)engine->PushRenderState(kRenderEnable, kRenderDisable);
        mStatePushed = true;
    }
    // Drawn here, ahead of the map's own children, so the background lies beneath them.
    mLevels[mode == 0 ? 0 : 1]->Draw(canvas, view);
}

void UIOverlayMap::RenderAfterChildren(UICanvas& canvas, const UIOverlayView& view) {
    (void)canvas, (void)view;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || !mStatePushed) {
        return;
    }
    // The flush comes before the pop and the old viewport, so what is still queued is handled
    // under the map's own settings.
    if (engine->GetThunk() != nullptr) {
        engine->GetThunk()->FlushRenderQueues();
    }
    (void)engine->PopRenderState();
    (void)engine->SetViewport(mSavedViewport[0], mSavedViewport[1], mSavedViewport[2],
                              mSavedViewport[3]);
    mStatePushed = false;
}

void UIOverlayMap::DrawMap(UICanvas& canvas) {
    UpdateProjection();
    UIOverlayView view;
    // Has to follow UpdateProjection, because ApplyTransform copies mProjection. Draw expects a
    // view with the object's own transform already in it.
    ComposeTransform(view);
    Draw(canvas, view);
}

void UIOverlayMap::ScreenToMap(const float screen[2], float map[2]) const {
    const UIFloatPoint world = mProjection.ScreenToWorldIn(screenRect, {screen[0], screen[1]});
    map[0] = world.x;
    map[1] = world.y;
}

void UIOverlayMap::SetMapName(const std::string& name) {
    if (name == mMapName) {
        return;
    }
    mMapName = name;
    // These defaults stay when no record is found for the name.
    mMapWidth = mMapHeight = mTiledWidth = mTiledHeight = kDefaultMapSize;
    bool wraps = false;
    float factor = 1.0f;
    PropertiesManager* properties = PropertiesManager::Instance();
    if (MapProperties* record = properties != nullptr
                                    ? properties->FindMapProperties(InternName(name.c_str()))
                                    : nullptr) {
        mMapWidth = record->mapWidth;
        mMapHeight = record->mapHeight;
        // A UI size of 0 means the tiles cover the map's own size; width and height fall back
        // separately.
        mTiledWidth = record->mapUIWidth != 0.0f ? record->mapUIWidth : record->mapWidth;
        mTiledHeight = record->mapUIHeight != 0.0f ? record->mapUIHeight : record->mapHeight;
        factor = record->mapMediumResScaleFactor;
        wraps = record->TestMapFlag(MapProperties::kMapPositionsWrap);
    }
    // A factor of 0 (or less) would make tiles of infinite size.
    if (!(factor > 0.0f)) {
        factor = 1.0f;
    }
    wrap = wraps;
    wrapExtent[0] = mMapWidth;
    wrapExtent[1] = mMapHeight;
    projection = {0.0f, 0.0f, mMapWidth, mMapHeight};
    // BuildTiles reads the name and the four sizes, so they must be final by now.
    BuildTiles(1, factor);
    BuildTiles(0, factor);
}

void UIOverlayMap::BuildTiles(int32_t level, float factor) {
    UIOverlayLayer& layer = *mLevels[level == 0 ? 0 : 1];
    layer.DestroyChildren();
    // Centres the tiled area on the map. A map 8192 wide with 10240 tiled starts at -1024, so the
    // tiles overlap both edges equally.
    const float ox = (mMapWidth - mTiledWidth) * 0.5f;
    const float oy = (mMapHeight - mTiledHeight) * 0.5f;
    float tileWidth = mTiledWidth;
    float tileHeight = mTiledHeight;
    int32_t columns = 1;
    int32_t rows = 1;
    if (level != 0) {
        // At factor 1 a tiled width of 10240 gives 5 columns and 5120, being 2.5 tiles, gives 2.
        // Half a tile or less rounds to 0 and makes no tiles.
        tileWidth = tileHeight = FILE_LOCAL::kTileUnits / factor;
        // Halves round to even.
        columns =
            static_cast<int32_t>(std::nearbyint(mTiledWidth * factor / FILE_LOCAL::kTileUnits));
        rows = static_cast<int32_t>(std::nearbyint(mTiledHeight * factor / FILE_LOCAL::kTileUnits));
    }
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            char texture[160];
            if (level == 0) {
                std::snprintf(texture, sizeof(texture), "ui_%sg", mMapName.c_str());
            } else {
                // Column before row: column 3 of row 1 ends in _03_01.
                std::snprintf(texture, sizeof(texture), "ui_%sc_%02d_%02d", mMapName.c_str(), c, r);
            }
            const float x0 = static_cast<float>(c) * tileWidth + ox;
            const float y0 = static_cast<float>(r) * tileHeight + oy;
            auto* tile = new UIOverlayMapTile(&layer, true);  // owned by the level layer
            // A tile is placed by its middle, and its extent is given relative to that.
            tile->SetPosition({x0 + tileWidth * 0.5f, y0 + tileHeight * 0.5f});
            const float halfWidth = tileWidth * 0.5f;
            const float halfHeight = tileHeight * 0.5f;
            // The finer level's textures are stored with the other row order.
            if (level == 0) {
                tile->SetWorldExtent(-halfWidth, halfWidth, -halfHeight, halfHeight);
            } else {
                tile->SetWorldExtent(-halfWidth, halfWidth, halfHeight, -halfHeight);
            }
            tile->mTexture = InternName(texture);
            tile->mFollowMapTransform = true;
            tile->MoveToBack();
        }
    }
}
