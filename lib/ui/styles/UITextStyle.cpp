/*
 * Stores a text style's characters and answers the glyph, line height and font questions that
 * measuring and drawing ask. Characters with low codes sit in a directly indexed array and the
 * rest in a map by code, with a second map by lower-case name for the highest codes; adding and
 * removing keep these tables in step. A lookup that misses falls back to the character at code 0,
 * and only when that is absent too does Advance turn to the cached font. Fonts and the screen
 * scale are fetched from the UI manager on each call, so a style works without one.
 */
#include "ui/styles/UITextStyle.h"

#include <cmath>

#include <optional>

#include "ui/UIManager.h"
#include "ui/styles/UICachedFont.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UIShadowStyle.h"

namespace {

// Codes above this also have a name entry (picture characters of the chat).
constexpr uint32_t kTextStyleNamedCodes = 0xDFFF;

// Folds ASCII letters only. Keys of mNameMap must pass through here on adding, removing and
// lookup, or they would not match.
std::string TextStyleLowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

UITextStyle::UITextStyle() = default;

UITextStyle::~UITextStyle() {
    // Characters no longer point back at a style that is going away.
    auto release = [this](UIFontCharacter* character) {
        // A character may have been given to another parent since it was added; that link is left
        // alone.
        if (character != nullptr && character->GetParent() == this) {
            character->SetParent(nullptr);
        }
    };
    for (auto& glyph : mGlyphs) {
        release(glyph.Get());
    }
    for (auto& entry : mCodeMap) {
        release(entry.second.Get());
    }
}

const UIPropertyTable<UITextStyle>& UITextStyle::Properties() {
    using C = UITextStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Long<&C::mLeading>("Leading"),
        UIProperty::Reference<&C::mShadowStyle, UITypeId::ShadowStyle>("ShadowStyle"),
        UIProperty::Boolean<&C::mUseCachedFont>("UseCachedFont"),
        UIProperty::Integer<&C::mCachedStyle>("CachedStyle"),
        // Set and reported, never listed.
        UIProperty::Unlisted(UIProperty::Boolean<&C::mUnderlineAllowed>("UnderlineAllowed")),
        UIProperty::Unlisted(UIProperty::Boolean<&C::mTagsAllowed>("TagsAllowed")),
        // The chat's and the menus' styles: their text grows with the screen.
        UIProperty::Unlisted(UIProperty::Boolean<&C::mScaleWithScreen>("ScaleWithScreen")),
    };
    return table;
}

// Takes font characters only and files each under the code it has now. RemoveChild searches by the
// current code and name, so neither should change while the character is a child. Adding a second
// character with the same code replaces the first in its slot.
bool UITextStyle::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::FontCharacter)) {
        return false;
    }
    auto* character = static_cast<UIFontCharacter*>(child);
    const uint32_t code = character->GetCode();
    if (code < mGlyphs.size()) {
        mGlyphs[code].Reset(character);
    } else {
        mCodeMap[code].Reset(character);
        if (code > kTextStyleNamedCodes) {
            mNameMap[TextStyleLowerName(character->GetName())].Reset(character);
        }
    }
    character->SetParent(this);
    return true;
}

bool UITextStyle::RemoveChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::FontCharacter)) {
        return false;
    }
    auto* character = static_cast<UIFontCharacter*>(child);
    // Held until the tables are consistent again.
    UIRef<UIFontCharacter> keep = KeepAlive(character);
    const uint32_t code = character->GetCode();
    if (code < mGlyphs.size()) {
        // Another character may have taken over this code; it must not be removed in place of the
        // one asked for.
        if (mGlyphs[code] != character) {
            return false;
        }
        mGlyphs[code].Reset();
    } else {
        auto it = mCodeMap.find(code);
        if (it == mCodeMap.end()) {
            return false;
        }
        mCodeMap.erase(it);
        if (code > kTextStyleNamedCodes) {
            mNameMap.erase(TextStyleLowerName(character->GetName()));
        }
    }
    if (character->GetParent() == this) {
        character->SetParent(nullptr);
    }
    return true;
}

// A linear search with exact case, array before map, giving null on a miss. GetCharacterByName
// differs in all of this: it ignores ASCII case, uses mNameMap and falls back to code 0.
UIBaseObject* UITextStyle::GetChild(std::string_view name) const {
    for (const auto& glyph : mGlyphs) {
        if (glyph && glyph->GetName() == name) {
            return glyph.Get();
        }
    }
    for (const auto& entry : mCodeMap) {
        if (entry.second->GetName() == name) {
            return entry.second.Get();
        }
    }
    return nullptr;
}

// Hands out plain pointers while the style keeps its references. The number appended equals
// GetChildCount.
void UITextStyle::GetChildren(UIObjectList& out) const {
    for (const auto& glyph : mGlyphs) {
        if (glyph) {
            out.push_back(glyph.Get());
        }
    }
    for (const auto& entry : mCodeMap) {
        out.push_back(entry.second.Get());
    }
}

int32_t UITextStyle::GetChildCount() const {
    int32_t count = 0;
    for (const auto& glyph : mGlyphs) {
        count += glyph ? 1 : 0;
    }
    return count + static_cast<int32_t>(mCodeMap.size());
}

UIFontCharacter* UITextStyle::OwnGlyph(uint32_t code) const {
    // Codes below 256 are a direct index: this is on the path of every
    // measured and drawn character.
    if (code < mGlyphs.size()) {
        return mGlyphs[code].Get();
    }
    if (mCodeMap.empty()) {
        return nullptr;
    }
    auto it = mCodeMap.find(code);
    return it != mCodeMap.end() ? it->second.Get() : nullptr;
}

// Null only when the style has neither this character nor one at code 0. A style with a character
// at code 0 therefore never reaches the cached font through Advance.
UIFontCharacter* UITextStyle::GetCharacter(uint32_t code) const {
    UIFontCharacter* own = OwnGlyph(code);
    return own != nullptr ? own : mGlyphs[0].Get();
}

UIFontCharacter* UITextStyle::GetCharacterByName(std::string_view name) const {
    auto it = mNameMap.find(TextStyleLowerName(name));
    // Only characters with codes above kTextStyleNamedCodes are found here; other names give the
    // character at code 0.
    return it != mNameMap.end() ? it->second.Get() : mGlyphs[0].Get();
}

UIShadowStyle* UITextStyle::GetShadowStyle() const {
    return static_cast<UIShadowStyle*>(mShadowStyle.Get());
}

void UITextStyle::SetShadowStyle(UIShadowStyle* shadow) {
    mShadowStyle.Reset(shadow);
}

int32_t UITextStyle::GetLeading() const {
    if (!mUseCachedFont || !mScaleWithScreen) {
        return mLeading;
    }
    const UIManager* manager = UIManager::Find();
    const UICachedFontManager* fonts = manager != nullptr ? manager->GetFontManager() : nullptr;
    const float scale = fonts != nullptr ? fonts->GetScale() : 1.0f;
    // Written as negated comparisons so that a NaN scale also ends up with the plain leading.
    // Scales of 1 or below never shrink the line.
    if (!(scale > 1.0f) || !(scale < 64.0f)) {
        return mLeading;
    }
    // Rounds to the nearest pixel: a leading of 15 at scale 1.5 is 22.5 and becomes 23.
    return static_cast<int32_t>(std::lround(static_cast<float>(mLeading) * scale));
}

// Null means there is no font to fall back on, which callers must check. The choice of scaled font
// follows the same mScaleWithScreen flag as GetLeading, so glyphs and line height grow together.
UICachedFont* UITextStyle::FetchCachedFont() const {
    if (!mUseCachedFont) {
        return nullptr;
    }
    UIManager* manager = UIManager::Find();
    UICachedFontManager* fonts = manager != nullptr ? manager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return nullptr;
    }
    return mScaleWithScreen ? fonts->GetScaledFont(mCachedStyle) : fonts->GetFont(mCachedStyle);
}

// The style's own characters, including the one at code 0, take precedence over the font. False
// means neither source exists; advance is then 0, so callers may ignore the result and still add
// it.
bool UITextStyle::Advance(char16_t c, UICachedFont* font, int32_t& advance) const {
    if (const UIFontCharacter* glyph = GetCharacter(c)) {
        advance = glyph->GetAdvance();
        return true;
    }
    if (font != nullptr) {
        // The cache answers -1 for a character it has no entry for; that
        // takes no room rather than pulling the pen back.
        const int32_t width = font->GetCharWidth(c);
        advance = width > 0 ? width : 0;
        return true;
    }
    advance = 0;
    return false;
}
