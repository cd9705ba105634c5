// UITextStyle: drawing texts, laid-out lines, one line and underlines.
#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/styles/UICachedFont.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"

namespace {

constexpr char16_t kRenderBackslash = u'\\';
constexpr char16_t kRenderSpace = u' ';

// Clamps to 0..255 and truncates in between, so 0.5 gives 127.
uint8_t RenderAlphaOf(float opacity) {
    if (opacity >= 1.0f) {
        return 255;
    }
    if (opacity <= 0.0f) {
        return 0;
    }
    return static_cast<uint8_t>(opacity * 255.0f);
}

// The clip rectangle in the canvas's local coordinates.
UIRect RenderLocalClip(const UICanvas& canvas) {
    // The clip is stored in canvas coordinates while text positions are local, so the translation
    // is taken off: a clip left of 100 under a translation of 40 becomes 60.
    const UICanvasState& state = canvas.GetState();
    const UIRect& clip = state.clipRect;
    const UIPoint t = state.translation;
    return UIRect(clip.left - t.x, clip.top - t.y, clip.right - t.x, clip.bottom - t.y);
}

// Alpha is kept because it carries the opacity of the current pass; a colour tag must change the
// hue without making faded text opaque.
void RenderSetRgb(UICanvas& canvas, const UIColor& color) {
    UIColor& c = canvas.GetState().color;
    c = UIColor(color.r, color.g, color.b, c.a);
}

}  // namespace

// Lays the text out afresh on each call, then hands the lines to DrawLines. A null wrapWidth means
// no wrapping, so lines end at newlines only.
void UITextStyle::DrawText(int32_t alignment, std::u16string_view text, UICanvas& canvas,
                           UIPoint position, const UIShadowStyle* shadow, const int32_t* wrapWidth,
                           int32_t maxLines, bool lastLine) const {
    UILineStarts starts;
    UILineWidths widths;
    UILineTagStates tagStates;
    int32_t width = 0;
    int32_t height = 0;
    LayoutText(text, wrapWidth != nullptr ? *wrapWidth : 0, width, height, &starts, &widths, false,
               true, &tagStates);
    const UIRect clip = RenderLocalClip(canvas);
    // The box given to DrawLines is the visible width, from the later of the two left edges to the
    // nearer right edge. Alignment and the ellipsis work against that width.
    const int32_t left = std::max(position.x, clip.left);
    const int32_t right =
        wrapWidth != nullptr ? std::min(clip.right, position.x + *wrapWidth) : clip.right;
    DrawLines(alignment, text, starts, widths, canvas, position,
              UIPoint(right - left, clip.bottom - clip.top), shadow, maxLines, lastLine,
              &tagStates);
}

// Expects starts as LayoutText fills it, with the text length as a closing entry: the end of line
// i is starts[i + 1], and the line count is one less than the size.
void UITextStyle::DrawLines(int32_t alignment, std::u16string_view text, const UILineStarts& starts,
                            const UILineWidths& widths, UICanvas& canvas, UIPoint position,
                            UIPoint box, const UIShadowStyle* shadow, int32_t maxLines,
                            bool lastLine, const UILineTagStates* tagStates) const {
    const int32_t h = GetLeading();
    // A style without a line height has no lines to find under the clip.
    if (h <= 0 || starts.size() < 2) {
        return;
    }
    const auto n = static_cast<int32_t>(starts.size() - 1);
    const int32_t x = position.x;
    const int32_t y = position.y;
    const UIRect clip = RenderLocalClip(canvas);
    // Only the lines that meet the clip are visited: the first and last come
    // from the clip and the leading, never from walking the text.
    const int64_t blockBottom = int64_t{y} + int64_t{n} * h;
    const int32_t top = std::max(y, clip.top);
    const int64_t bottom64 = std::min<int64_t>(blockBottom, clip.bottom);
    if (std::max(x, clip.left) >= clip.right || top >= bottom64) {
        return;
    }
    const auto bottom = static_cast<int32_t>(bottom64);
    const int32_t first = (top - y) / h;
    const int32_t stop = std::min(n + 1, (bottom - y) / h + 2) - 1;

    UICanvasState& state = canvas.GetState();
    const UIColor savedColor = state.color;
    const float savedOpacity = state.opacity;
    // Shared by the DrawLine calls, so a backslash that ends one line still applies to the first
    // character of the next.
    bool escape = false;
    int32_t drawn = 0;
    // A maxLines of 0 or less sets no limit. The count covers lines drawn from the clip's top on,
    // not lines from the start of the text.
    for (int32_t i = first; i < stop && (maxLines <= 0 || drawn < maxLines); ++i) {
        const int32_t t = y + i * h;
        if (t + h < top) {
            continue;
        }
        if (t > bottom) {
            break;
        }
        ++drawn;
        const auto index = static_cast<size_t>(i);
        std::u16string_view tagState;
        if (tagStates != nullptr && index < tagStates->size()) {
            tagState = (*tagStates)[index];
        }
        const bool ellipsis = lastLine && drawn == maxLines;
        // The ellipsis line reads past its own end, so DrawLine can run into its width limit and
        // place the dots there. A newline still stops it.
        const size_t end = ellipsis ? text.size() : starts[index + 1];
        const int32_t width = index < widths.size() ? widths[index] : 0;
        (void)DrawLine(alignment, text, starts[index], end, width, h, canvas, UIPoint(x, t), box.x,
                       escape, ellipsis, shadow, tagState);
    }
    // Colour tags leave their colour in the canvas state after DrawLine, so the caller's colour is
    // put back here, with alpha worked out again from the opacity.
    state.color = UIColor(savedColor.r, savedColor.g, savedColor.b, RenderAlphaOf(savedOpacity));
    state.opacity = savedOpacity;
}

// Draws one line in up to two passes, shadow first and then text, and returns the pen position
// after the text pass. A null shadow falls back to the style's own, which may also be null.
int32_t UITextStyle::DrawLine(int32_t alignment, std::u16string_view text, size_t start, size_t end,
                              int32_t lineWidth, int32_t lineHeight, UICanvas& canvas,
                              UIPoint position, int32_t boxWidth, bool& escape, bool lastLine,
                              const UIShadowStyle* shadow, std::u16string_view tagState) const {
    if (shadow == nullptr) {
        shadow = GetShadowStyle();
    }
    end = std::min(end, text.size());
    const int32_t x = position.x;
    const int32_t y = position.y;
    int32_t x0 = x;
    // In a box of 200, a line of 120 shifts by 80 when right-aligned and by 40 when centred. A
    // right-aligned line wider than the box starts left of position, while a centred one stays at
    // its left edge.
    if (lineWidth > 0) {
        if (alignment == kAlignRight) {
            x0 += boxWidth - lineWidth;
        } else if (alignment == kAlignCenter && lineWidth < boxWidth) {
            x0 += (boxWidth - lineWidth) / 2;
        }
    }
    const UIFontCharacter* dot = lastLine ? GetCharacter(u'.') : GetCharacter(0);
    const int32_t dotWidth = dot != nullptr ? dot->GetSourceWidth() : 0;
    // An overlong line gives up room for three dots: at x = 10 with a box of 100 and dots 4 wide,
    // the limit is 98. It is consulted only for the ellipsis line.
    const int32_t limit = boxWidth < lineWidth ? x + boxWidth - 3 * dotWidth : x + boxWidth;

    UICanvasState& state = canvas.GetState();
    const UIColor savedColor = state.color;
    const float savedOpacity = state.opacity;
    UIColor previousColor = savedColor;
    UICachedFont* font = FetchCachedFont();
    int32_t pen = x0;

    // Both passes walk the same characters from the same x0, moved by (ox, oy). Colour tags are
    // parsed but not applied in the shadow pass, so the shadow keeps one colour throughout.
    auto pass = [&](bool shadowPass, int32_t ox, int32_t oy) {
        pen = x0;
        bool underline = false;
        int32_t underlineStart = 0;
        int32_t underlineY = 0;
        // The colour bytes of the last colour tag of this line, for the
        // cached font.
        UIColor tagColor(0, 0, 0, 0);
        uint32_t flags = 0;
        UIColor color;
        std::u16string tagText;
        auto setColor = [&](const UIColor& to) {
            // Only one earlier colour is remembered: after red and then blue, an end tag goes back
            // to red.
            previousColor = state.color;
            RenderSetRgb(canvas, to);
        };
        // Replay the tags open at the start of the line.
        for (size_t p = 0; p < tagState.size();) {
            const size_t after = ParseTag(tagState, p, flags, color, tagText);
            if (flags == kTagColor && !shadowPass) {
                setColor(color);
                tagColor = color;
            } else if (flags == kTagColorEnd && !shadowPass) {
                RenderSetRgb(canvas, previousColor);
            } else if (flags == kTagUnderline && mUnderlineAllowed) {
                underline = true;
                underlineStart = ox + pen;
                underlineY = oy + y + lineHeight - 1;
            }
            // The state string holds tags without backslashes. ParseTag returns p itself for a
            // character that starts no tag, so stepping one further keeps this loop from hanging.
            p = after > p ? after : p + 1;
        }
        auto endUnderline = [&]() {
            DrawUnderline(canvas, UIPoint(underlineStart, underlineY), ox + pen - underlineStart);
        };
        // The source rectangle's right and bottom serve as width and height here, not as edges.
        // Height is a parameter because the dots are drawn at line height.
        auto drawGlyph = [&](const UIFontCharacter& glyph, int32_t height) {
            const UIRect& source = glyph.GetSourceRect();
            (void)canvas.DrawImage(glyph.GetSource(), UIPoint(source.left, source.top),
                                   UIPoint(ox + pen, oy + y), UIPoint(source.right, height));
        };
        const UIRect cachedRect(x, y, x + 100, y + 100);
        for (size_t i = start; i < end; ++i) {
            const char16_t c = text[i];
            if (c == u'\r') {
                continue;
            }
            if (c == u'\n') {
                break;
            }
            if (c == u'\t') {
                pen += kTabWidth - pen % kTabWidth;
                continue;
            }
            // The backslash itself is never drawn at this point. The next character decides:
            // another backslash is drawn as text, and anything else is tried as a tag.
            if (c == kRenderBackslash && !escape) {
                escape = true;
                continue;
            }
            if (escape && c != kRenderBackslash) {
                escape = false;
                const size_t after = ParseTag(text, i, flags, color, tagText);
                // With flags 0 the code falls through and draws the character as text. Link tags
                // have flags but no branch below, so they are skipped without a visible effect.
                if (flags != 0) {
                    if ((flags == kTagColor || flags == kTagColorEnd) && !shadowPass) {
                        // DrawUnderline takes the current canvas colour, so the stretch so far
                        // must be drawn before the colour changes; a new stretch then starts at
                        // the pen.
                        if (underline) {
                            endUnderline();
                        }
                        if (flags == kTagColor) {
                            setColor(color);
                            tagColor = color;
                        } else {
                            RenderSetRgb(canvas, previousColor);
                        }
                        if (underline) {
                            underlineStart = ox + pen;
                            underlineY = oy + y + lineHeight + 1;
                        }
                    } else if (flags == kTagUnderline && mUnderlineAllowed && !underline) {
                        underline = true;
                        underlineStart = ox + pen;
                        underlineY = oy + y + lineHeight + 1;
                    } else if (flags == kTagUnderlineEnd && underline) {
                        endUnderline();
                        underline = false;
                    }
                    i = after - 1;
                    continue;
                }
            }
            escape = false;
            const UIFontCharacter* own = OwnGlyph(c);
            const UIFontCharacter* glyph = own != nullptr ? own : GetCharacter(0);
            if (glyph == nullptr) {
                if (font != nullptr) {
                    (void)font->DrawText(canvas, text.substr(i, 1), ox + pen, oy + y, lineWidth,
                                         cachedRect, tagColor, 0, 0);
                    // The same floor of 0 as in Advance, so the pen moves by the width that was
                    // measured.
                    pen += std::max(font->GetCharWidth(c), 0);
                }
                continue;
            }
            // Tested before the glyph is drawn, so the dots replace the first character that would
            // cross the limit and the rest of the line is dropped.
            if (lastLine && dot != nullptr && limit < pen + glyph->GetSourceWidth()) {
                for (int k = 0; k < 3; ++k) {
                    drawGlyph(*dot, lineHeight);
                    pen += dot->GetAdvance();
                }
                break;
            }
            if (own == nullptr) {
                // The missing-character glyph stands in: the glyph cache draws
                // the rest of the text when there is one.
                if (font != nullptr) {
                    (void)font->DrawText(canvas, text.substr(i), ox + pen, oy + y, lineWidth,
                                         cachedRect, tagColor, 0, 0);
                    pen += std::max(font->GetCharWidth(c), 0);
                    break;
                }
                pen += glyph->GetAdvance();
                continue;
            }
            if (glyph->GetCode() != kRenderSpace) {
                drawGlyph(*glyph, glyph->GetSourceRect().bottom);
            }
            pen += glyph->GetAdvance();
        }
        // An underline still open at the end of the line is drawn up to the pen; the next line
        // reopens it from its tag state.
        if (underline) {
            endUnderline();
        }
    };

    // The shadow fades with the text because the opacities multiply: 0.5 times 0.5 gives 0.25, or
    // alpha 63. A product of 0 skips the pass altogether.
    if (shadow != nullptr && shadow->GetRenderShadow() &&
        shadow->GetOpacity() * savedOpacity > 0.0f) {
        const UIPoint offset = shadow->GetOffset();
        RenderSetRgb(canvas, shadow->GetColor());
        state.opacity = shadow->GetOpacity() * savedOpacity;
        state.color.a = RenderAlphaOf(state.opacity);
        pass(true, offset.x, offset.y);
        canvas.CountDrawnWidget();
        state.opacity = savedOpacity;
        // The text pass starts from the current state colour, so the shadow's colour and alpha
        // must be gone before it runs.
        state.color =
            UIColor(savedColor.r, savedColor.g, savedColor.b, RenderAlphaOf(savedOpacity));
    }
    pass(false, 0, 0);
    return pen;
}

// Draws a one-pixel-high bar centred on start.y in the current colour at full alpha, whatever the
// opacity. A length of 0 or less draws nothing, as when a tag closes with no text in between.
void UITextStyle::DrawUnderline(UICanvas& canvas, UIPoint start, int32_t length) {
    if (length <= 0) {
        return;
    }
    float x0 = static_cast<float>(start.x);
    float y0 = static_cast<float>(start.y);
    float x1 = static_cast<float>(start.x + length);
    float y1 = y0;
    // Clipping only decides whether the line is visible at all; the quad below is built from the
    // unclipped ends.
    if (!UICanvas::ClipLine(x0, y0, x1, y1, RenderLocalClip(canvas))) {
        return;
    }
    const UIColor& c = canvas.GetState().color;
    const UIColor colors[4] = {UIColor(c.r, c.g, c.b, 255), UIColor(c.r, c.g, c.b, 255),
                               UIColor(c.r, c.g, c.b, 255), UIColor(c.r, c.g, c.b, 255)};
    const float sx = static_cast<float>(start.x);
    const float ex = static_cast<float>(start.x + length);
    const float ly = static_cast<float>(start.y);
    // Lower edge first, then upper, left before right: a start.y of 20 spans 20.5 to 19.5. The
    // canvas transform is applied here, so the points passed on are no longer local.
    const UIFloatPoint corners[4] = {
        canvas.TransformPoint(sx, ly + 0.5f), canvas.TransformPoint(ex, ly + 0.5f),
        canvas.TransformPoint(sx, ly - 0.5f), canvas.TransformPoint(ex, ly - 0.5f)};
    const UIFloatPoint texCoords[4] = {};
    (void)canvas.DrawQuadColored(nullptr, corners, texCoords, colors);
}
