/*
 * Turns rectangles in local coordinates into clipped quads and keeps the drawing state they depend
 * on. DrawImage clips against the state, maps what is left to texture coordinates and transformed
 * corners, and hands them to the virtual DrawQuad; FillRect goes the same way without an image.
 * Callers push the state, change it, draw, and pop to get the earlier one back. Translation is
 * held twice, as whole pixels for clipping and inside the matrix for corners, and the two must
 * agree.
 */
#include "ui/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace {

float Inverse(int32_t extent) {
    // A zero extent yields 0, so texture coordinates collapse to 0 instead of becoming infinite.
    return extent != 0 ? 1.0f / static_cast<float>(extent) : 0.0f;
}

uint8_t OpacityByte(float opacity) {
    const float scaled = opacity * 255.0f;
    // Negated so that NaN also ends here, before an integer cast that is undefined for it. An
    // opacity of 0.5 gives 127.5, cut to 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(scaled));
}

int32_t Outcode(float x, float y, const UIRect& rect) {
    // One bit per side: 1 above, 2 below, 4 right, 8 left, and 0 for inside or on an edge. Above
    // and to the left gives 9.
    int32_t code = 0;
    if (y < static_cast<float>(rect.top)) {
        code |= 1;
    } else if (y > static_cast<float>(rect.bottom)) {
        code |= 2;
    }
    if (x > static_cast<float>(rect.right)) {
        code |= 4;
    } else if (x < static_cast<float>(rect.left)) {
        code |= 8;
    }
    return code;
}

}  // namespace

UICanvas::UICanvas(UIPoint size) : mSize(size), mInverseSize(Inverse(size.x), Inverse(size.y)) {
    mStateStack.reserve(16);
}

UICanvas::~UICanvas() = default;

bool UICanvas::RefreshFromSource() {
    if (!mSource) {
        return true;
    }
    // A source is any object that can refresh a canvas: a canvas itself.
    if (mSource->IsA(UITypeId::Canvas)) {
        return static_cast<UICanvas*>(mSource.Get())->RefreshFromSource();
    }
    return true;
}

void UICanvas::SetSize(UIPoint size) {
    if (size == mSize) {
        return;
    }
    mSize = size;
    mInverseSize = UIFloatPoint(Inverse(size.x), Inverse(size.y));
}

bool UICanvas::DrawImage(UICanvas* image, UIPoint sourcePoint, UIPoint destination, UIPoint size) {
    const UIPoint t = mState.translation;
    const UIRect full{destination.x + t.x, destination.y + t.y, destination.x + t.x + size.x,
                      destination.y + t.y + size.y};
    UIRect shown = full;
    // The clip is an upright pixel rectangle, which a rotated image no longer lines up with, so a
    // rotated state passes the whole image on.
    if (mState.rotated == 0) {
        const UIRect& clip = mState.clipRect;
        shown.left = std::max(full.left, clip.left);
        shown.top = std::max(full.top, clip.top);
        shown.right = std::min(full.right, clip.right);
        shown.bottom = std::min(full.bottom, clip.bottom);
        if (shown.right <= shown.left || shown.bottom <= shown.top) {
            return false;
        }
    }
    // Products are truncated, as every UI float-to-integer conversion.
    const float scaleX = mScale[2];
    const float scaleY = mScale[3];
    // What the clip cut off is skipped in the source too. With a full span of 15..35, a clip of
    // 20..30 and a scale of 0.5, the left edge moves in by 5 * 0.5, cut to 2, and the right edge
    // lies 5 source pixels further on.
    const int32_t sourceLeft =
        sourcePoint.x + static_cast<int32_t>(static_cast<float>(shown.left - full.left) * scaleX);
    const int32_t sourceTop =
        sourcePoint.y + static_cast<int32_t>(static_cast<float>(shown.top - full.top) * scaleY);
    const int32_t sourceRight =
        sourceLeft + static_cast<int32_t>(static_cast<float>(shown.right - shown.left) * scaleX);
    const int32_t sourceBottom =
        sourceTop + static_cast<int32_t>(static_cast<float>(shown.bottom - shown.top) * scaleY);

    // The matrix already holds the translation in its third column, so it is taken off here;
    // otherwise it would count twice.
    const float left = static_cast<float>(shown.left - t.x);
    const float top = static_cast<float>(shown.top - t.y);
    const float right = static_cast<float>(shown.right - t.x);
    const float bottom = static_cast<float>(shown.bottom - t.y);
    const UIFloatPoint corners[4] = {TransformPoint(left, top), TransformPoint(right, top),
                                     TransformPoint(left, bottom), TransformPoint(right, bottom)};
    UIFloatPoint texCoords[4] = {};
    if (image != nullptr) {
        // The image canvas resolves its texture (and size) first.
        (void)image->GetSize();
        const UIFloatPoint inverse = image->GetInverseSize();
        const float u0 = static_cast<float>(sourceLeft) * inverse.x;
        const float u1 = static_cast<float>(sourceRight) * inverse.x;
        const float v0 = static_cast<float>(sourceTop) * inverse.y;
        const float v1 = static_cast<float>(sourceBottom) * inverse.y;
        texCoords[0] = UIFloatPoint(u0, v0);
        texCoords[1] = UIFloatPoint(u1, v0);
        texCoords[2] = UIFloatPoint(u0, v1);
        texCoords[3] = UIFloatPoint(u1, v1);
    }
    return DrawQuad(image, corners, texCoords);
}

void UICanvas::FillRect(const UIColor& color, const UIRect& rect) {
    const UIColor saved = mState.color;
    mState.color = color;
    (void)DrawImage(nullptr, UIPoint(), UIPoint(rect.left, rect.top),
                    UIPoint(rect.right - rect.left, rect.bottom - rect.top));
    mState.color = saved;
}

void UICanvas::Translate(int32_t dx, int32_t dy) {
    mState.translation.x += dx;
    mState.translation.y += dy;
    for (auto& row : mState.transform) {
        // The offset passes through the turns already in the matrix: after a quarter turn, a dx of
        // 10 adds 10 to the screen y, while the pixel translation above still grows in x.
        row[2] += static_cast<float>(dy) * row[1] + static_cast<float>(dx) * row[0];
    }
}

void UICanvas::Rotate(float turns) {
    const float angle = turns * 6.2831855f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (auto& row : mState.transform) {
        // Both results need both old values, so they are kept before the row is overwritten. The
        // third column stays as it is, which makes the turn go round the current origin.
        const float m0 = row[0];
        const float m1 = row[1];
        row[0] = c * m0 + s * m1;
        row[1] = c * m1 - s * m0;
    }
    mState.rotated = 1;
}

void UICanvas::SetTransform(const float matrix[3][3], UIPoint translation, bool rotated) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            mState.transform[r][c] = matrix[r][c];
        }
    }
    // Must match the matrix's third column, since DrawImage subtracts this value and then lets the
    // matrix add its own.
    mState.translation = translation;
    mState.rotated = rotated ? 1 : 0;
}

UIFloatPoint UICanvas::TransformPoint(float x, float y) const {
    const auto& m = mState.transform;
    return UIFloatPoint(m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2]);
}

bool UICanvas::Clip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const UIPoint t = mState.translation;
    left += t.x;
    right += t.x;
    top += t.y;
    bottom += t.y;
    UIRect& clip = mState.clipRect;
    if (right <= clip.left || left >= clip.right || bottom <= clip.top || top >= clip.bottom) {
        return false;
    }
    clip = UIRect(std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                  std::min(bottom, clip.bottom));
    return true;
}

void UICanvas::PushState() {
    mStateStack.push_back(mState);
}

void UICanvas::PopState() {
    if (mStateStack.empty()) {
        return;
    }
    const UICanvasState& saved = mStateStack.back();
    // Goes through the virtual setter, so an overriding canvas learns of the change, which the
    // plain copy below would not tell it. The copy must precede the pop, because saved refers into
    // the stack.
    if (saved.rotatedDrawing != mState.rotatedDrawing) {
        SetRotatedDrawing(saved.rotatedDrawing != 0);
    }
    mState = saved;
    mStateStack.pop_back();
}

void UICanvas::MultiplyOpacity(float factor) {
    // Works from the float, not the alpha byte, so nested factors do not pile up byte rounding.
    SetOpacity(mState.opacity * factor);
}

void UICanvas::SetOpacity(float opacity) {
    mState.opacity = opacity;
    mState.color.a = OpacityByte(opacity);
}

void UICanvas::MultiplyColor(const UIColor& color) {
    auto scale = [](uint8_t value, uint8_t by) {
        return static_cast<uint8_t>(static_cast<int32_t>(value) * by / 255);
    };
    mState.color.r = scale(mState.color.r, color.r);
    mState.color.g = scale(mState.color.g, color.g);
    mState.color.b = scale(mState.color.b, color.b);
}

bool UICanvas::ClipLine(float& x0, float& y0, float& x1, float& y1, const UIRect& rect) {
    int32_t code0 = Outcode(x0, y0, rect);
    int32_t code1 = Outcode(x1, y1, rect);
    while ((code0 | code1) != 0) {
        // A shared bit puts both ends beyond the same side. After this test the chosen bit belongs
        // to one end only, so the ends differ on that axis and the divisions below cannot be by
        // zero.
        if ((code0 & code1) != 0) {
            return false;
        }
        const int32_t code = code0 != 0 ? code0 : code1;
        float x = 0.0f;
        float y = 0.0f;
        if ((code & 1) != 0) {
            y = static_cast<float>(rect.top);
            x = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
        } else if ((code & 2) != 0) {
            y = static_cast<float>(rect.bottom);
            x = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
        } else if ((code & 4) != 0) {
            x = static_cast<float>(rect.right);
            y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        } else {
            x = static_cast<float>(rect.left);
            y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        }
        // The second end's code is taken only when code0 is 0, so equality means the first end
        // moves. In a box of 0..10, the line (-5, 0) to (5, 10) starts with code 8 and its first
        // end moves to (0, 5).
        if (code == code0) {
            x0 = x;
            y0 = y;
            code0 = Outcode(x0, y0, rect);
        } else {
            x1 = x;
            y1 = y;
            code1 = Outcode(x1, y1, rect);
        }
    }
    return true;
}

bool UICanvas::DrawTexturedQuad(UICanvas* image, const UIFloatPoint positions[4],
                                const UIFloatPoint texCoords[4], const uint32_t argb[4]) {
    UIColor colors[4];
    for (int i = 0; i < 4; ++i) {
        colors[i].SetFromARGB(argb[i]);
    }
    return DrawQuadColored(image, positions, texCoords, colors);
}
