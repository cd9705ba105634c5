/*
 * Turns drawing calls into plain vectors that a test reads after rendering. Each quad is stored
 * with a snapshot of the canvas state at the moment of the call, so later state changes do not
 * alter what was recorded. Coloured quads also pass through the virtual DrawQuad, so a derived
 * class that overrides it sees both kinds. Nothing here clears the vectors: a second render
 * appends to the first unless the test empties them.
 */
#pragma once
#include <string>
#include <vector>

#include "ui/UICanvas.h"

namespace uitest {

// A canvas that records what it is asked to draw: each quad with its
// corners, texture coordinates, colour and image name; lines after clipping;
// clip-rectangle and rotated-drawing changes; and the drawn-widget count
// (GetDrawCount).
class RecordingCanvas : public UICanvas {
public:
    struct Quad {
        UIFloatPoint corners[4];
        UIFloatPoint texCoords[4];
        UIColor color;
        std::string image;
        // The state's translation and rotation when the quad was drawn.
        UIPoint translation;
        bool rotated = false;
    };

    explicit RecordingCanvas(UIPoint size = UIPoint(800, 600)) : UICanvas(size) {}

    // The clone starts at the default 800 by 600 size with empty records; neither this canvas's
    // size nor its recordings carry over.
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<RecordingCanvas>(); }
    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override {
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            quad.corners[i] = positions[i];
            quad.texCoords[i] = texCoords[i];
        }
        quad.color = GetState().color;
        // A null image gets an empty name, for which FixedFont::CodeOf answers 0.
        quad.image = image != nullptr ? image->GetName() : "";
        quad.translation = GetState().translation;
        quad.rotated = GetState().rotated != 0;
        quads.push_back(quad);
        return true;
    }
    bool DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                         const UIFloatPoint texCoords[4], const UIColor colors[4]) override {
        // Plain DrawQuad calls add nothing here, so an index in quadColors matches the same index
        // in quads only while every quad is drawn coloured.
        quadColors.emplace_back(colors, colors + 4);
        return DrawQuad(image, positions, texCoords);
    }
    void DrawLines(int32_t count, const UISegment* segments) override {
        for (int32_t i = 0; i < count; ++i) {
            UISegment s = segments[i];
            // Clipping changes the copy, not the caller's segment, and uses the drawing state's
            // rectangle rather than mClipRect. A rejected segment leaves no entry, so lines can
            // grow by less than count.
            if (ClipLine(s.x0, s.y0, s.x1, s.y1, GetState().clipRect)) {
                lines.push_back(s);
            }
        }
    }
    void DrawPolyline(int32_t count, const UIFloatPoint* points) override {
        polylines.emplace_back(points, points + count);
    }
    void SetClipRect(const UIRect& rect) override {
        clipRects.push_back(rect);
        mClipRect = rect;
    }
    UIRect GetClipRect() const override { return mClipRect; }
    void SetClipEnabled(bool enabled) override { mClipEnabled = enabled; }
    bool IsClipEnabled() const override { return mClipEnabled; }
    void SetRotatedDrawing(bool flag) override {
        rotatedDrawingChanges.push_back(flag);
        UICanvas::SetRotatedDrawing(flag);
    }

    std::vector<Quad> quads;
    std::vector<std::vector<UIColor>> quadColors;
    std::vector<UISegment> lines;
    std::vector<std::vector<UIFloatPoint>> polylines;
    std::vector<UIRect> clipRects;
    std::vector<bool> rotatedDrawingChanges;

private:
    bool mClipEnabled = false;
    UIRect mClipRect{-100000, -100000, 100000, 100000};
};

}  // namespace uitest
