/*
 * Makes the UI's fonts on demand and shares a limited stock of glyph textures among them.
 * Initialize fills the style table and the descriptors; the lookups turn a style or a name into a
 * descriptor index, and Use makes that font or moves it to the back of mFonts. The front is
 * therefore the least recently used font, the order in which AllocateGlyphTexture releases fonts
 * to make room. The manager owns fonts and textures, so a font pointer it handed out is valid only
 * until that font is released.
 */
#include "knclient/ui/CFontManager.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/WideFormat.h"
#include "knclient/ui/CCachedFont.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kFace = "Arial Unicode MS";
constexpr int32_t kLatinHeights[9] = {8, 10, 12, 14, 15, 18, 18, 20, 22};
constexpr int32_t kAsianHeights[7] = {-10, -11, -12, -13, -14, -16, -24};
struct AsianFace {
    const char16_t* lookupName;
    uint8_t charset;
};
constexpr AsianFace kAsianFaces[4] = {
    {u"MS PGothic", 128}, {u"Gulim", 129}, {u"SimSun", 134}, {u"MingLiu", 136}};

struct LanguageRow {
    const char* name;
    int32_t row;
};
// The row numbers index mStyles and must stay below kLanguageCount.
constexpr LanguageRow kLanguages[] = {{"korean", 1},  {"chinesetrad", 2}, {"japanese", 3},
                                      {"german", 4},  {"french", 5},      {"cn", 6},
                                      {"spanish", 7}, {"ru", 8}};
// Replaces one language row of the style table. The entries are descriptor indices: 0 to 8 are the
// Latin heights, 9 to 36 the four Asian faces with seven sizes each.
struct StyleRow {
    int32_t row;
    int32_t styles[9];
};
constexpr StyleRow kStyleRows[] = {{3, {9, 10, 11, 11, 13, 14, 15, 14, 15}},
                                   {1, {16, 17, 18, 18, 20, 21, 22, 21, 22}},
                                   {6, {28, 28, 28, 29, 28, 28, 28, 29, 29}},
                                   {2, {30, 31, 32, 32, 34, 35, 36, 35, 36}},
                                   {8, {3, 4, 3, 4, 4, 4, 7, 8, 8}}};

// The default factory. A failure is logged here and passed on as null, which Use hands to the
// font's Initialize.
std::unique_ptr<platform::font::GlyphRasterizer> RealRasterizer(
    const platform::font::FontRequest& request) {
    std::string error;
    std::unique_ptr<platform::font::GlyphRasterizer> rasterizer =
        platform::font::CreateRasterizer(request, error);
    if (!rasterizer) {
        klog::Warning("CFontManager", "GetFont", "%s", error.c_str());
    }
    return rasterizer;
}

}  // namespace FILE_LOCAL
}  // namespace

CFontManager::CFontManager(GlyphTextureHost* host, RasterizerFactory factory)
    : mHost(host), mFactory(std::move(factory)) {}

// Releases the fonts explicitly while the descriptors and textures they refer to still exist.
CFontManager::~CFontManager() {
    ReleaseAllFonts();
}

int32_t CFontManager::Initialize() {
    if (!mFactory) {
        std::string error;
        if (!platform::font::StartFonts(error)) {
            klog::Error("CFontManager", "Initialize", "%s", error.c_str());
            return -1;
        }
        mFactory = FILE_LOCAL::RealRasterizer;
    }
    // Every row first maps each style to the descriptor of the same number; the rows in kStyleRows
    // then overwrite theirs, and the others keep the Latin fonts.
    for (auto& row : mStyles) {
        for (int32_t style = 0; style < kStyleCount; ++style) {
            row[static_cast<size_t>(style)] = style;
        }
    }
    for (const FILE_LOCAL::StyleRow& row : FILE_LOCAL::kStyleRows) {
        std::copy(std::begin(row.styles), std::end(row.styles), mStyles[row.row].begin());
    }
    for (Descriptor& descriptor : mDescriptors) {
        // This also blanks the font pointers, so Initialize belongs before the first font is made.
        descriptor = Descriptor{};
    }
    for (int32_t i = 0; i < 9; ++i) {
        Descriptor& d = mDescriptors[static_cast<size_t>(i)];
        d.logical.face = FILE_LOCAL::kFace;
        d.logical.height = FILE_LOCAL::kLatinHeights[i];
        // The last three are bold. Height 18 occurs in both weights, so descriptors 5 and 6 get
        // the same lookup name.
        d.logical.weight = i >= 6 ? 700 : 0;
        (void)WideFormatAppend(d.lookupName, u"%S%d", FILE_LOCAL::kFace, d.logical.height);
    }
    for (int32_t face = 0; face < 4; ++face) {
        for (int32_t size = 0; size < 7; ++size) {
            // Face 2 at size 5 lands on 9 + 14 + 5 = 28, the entry most styles of row 6 use; the
            // last index is 9 + 21 + 6 = 36.
            Descriptor& d = mDescriptors[static_cast<size_t>(9 + face * 7 + size)];
            d.logical.height = FILE_LOCAL::kAsianHeights[size];
            d.logical.charset = FILE_LOCAL::kAsianFaces[face].charset;
            d.textureLimit = 3;
            d.lookupName = FILE_LOCAL::kAsianFaces[face].lookupName;
        }
    }
    mLanguage = 0;
    mReady = true;
    return 0;
}

void CFontManager::SetLanguage(const std::string& language) {
    // A name not in the table selects row 0. The match is exact, including case.
    int32_t row = 0;
    for (const FILE_LOCAL::LanguageRow& entry : FILE_LOCAL::kLanguages) {
        if (language == entry.name) {
            row = entry.row;
        }
    }
    SetLanguageIndex(row);
}

CCachedFont* CFontManager::GetFont(int32_t style) {
    return GetFontFor(mLanguage, style);
}

// A height of 1080 gives 1.40625, and 768 or less gives 1. A changed scale releases the unscaled
// fonts too, so pointers obtained earlier must be fetched again; an unchanged scale keeps
// everything.
void CFontManager::SetScreenHeight(int32_t height) {
    const float scale =
        std::max(1.0f, static_cast<float>(height) / static_cast<float>(kReferenceHeight));
    if (scale != mScale) {
        mScale = scale;
        ReleaseAllFonts();
    }
}

CCachedFont* CFontManager::GetFontFor(int32_t row, int32_t style) {
    if (!mReady || row < 0 || row >= kLanguageCount || style < 0 || style >= kStyleCount) {
        return nullptr;
    }
    return Use(mStyles[static_cast<size_t>(row)][static_cast<size_t>(style)], false);
}

CCachedFont* CFontManager::GetScaledFont(int32_t style) {
    if (!mReady || style < 0 || style >= kStyleCount) {
        return nullptr;
    }
    // At the reference height the scaled font is the font itself.
    return Use(mStyles[static_cast<size_t>(mLanguage)][static_cast<size_t>(style)], mScale > 1.0f);
}

// The first match wins: a name shared by several descriptors gives the one with the lowest index,
// so an Asian face name gives its -10 height.
CCachedFont* CFontManager::GetFontByName(std::u16string_view name) {
    if (!mReady) {
        return nullptr;
    }
    for (int32_t i = 0; i < kDescriptorCount; ++i) {
        if (mDescriptors[static_cast<size_t>(i)].lookupName == name) {
            return Use(i, false);
        }
    }
    return nullptr;
}

int32_t CFontManager::GetDescriptorIndex(const UICachedFont* font) const {
    for (int32_t i = 0; i < kDescriptorCount; ++i) {
        const Descriptor& descriptor = mDescriptors[static_cast<size_t>(i)];
        // Without the null test, a null font would match the first descriptor whose font is not
        // made yet.
        if (font != nullptr && (descriptor.font == font || descriptor.scaledFont == font)) {
            return i;
        }
    }
    return -1;
}

CCachedFont* CFontManager::Use(int32_t index, bool scaled) {
    Descriptor& descriptor = mDescriptors[static_cast<size_t>(index)];
    CCachedFont*& slot = scaled ? descriptor.scaledFont : descriptor.font;
    if (slot != nullptr) {
        // A filled slot means the font is in mFonts, because Release clears the slot before
        // erasing. The splice moves the list node without moving the font, so pointers to it stay
        // valid.
        const auto it = std::find_if(mFonts.begin(), mFonts.end(),
                                     [&](const auto& font) { return font.get() == slot; });
        mFonts.splice(mFonts.end(), mFonts, it);
        return slot;
    }
    auto font = std::make_unique<CCachedFont>(*this, index, descriptor.textureLimit,
                                              descriptor.textureSize);
    // The descriptor keeps its height; a scaled font is made taller by the
    // screen's scale (cell and character heights alike, to the nearest pixel).
    platform::font::FontRequest request = descriptor.logical;
    if (scaled) {
        // The sign survives scaling: at 1.5 (1152 lines), a height of 10 becomes 15 and -12
        // becomes -18.
        request.height =
            static_cast<int32_t>(std::lround(static_cast<float>(request.height) * mScale));
    }
    // On failure the slot stays null and the font is dropped, so the next request tries again.
    if (font->Initialize(mFactory(request)) != 0) {
        return nullptr;
    }
    slot = font.get();
    mFonts.push_back(std::move(font));
    return slot;
}

// The descriptor's pointer must be cleared, or Use would go on returning the destroyed font.
void CFontManager::Release(std::list<std::unique_ptr<CCachedFont>>::iterator it) {
    CCachedFont& font = **it;
    if (font.GetDescriptorIndex() >= 0) {
        Descriptor& descriptor = mDescriptors[static_cast<size_t>(font.GetDescriptorIndex())];
        if (descriptor.font == &font) {
            descriptor.font = nullptr;
        }
        if (descriptor.scaledFont == &font) {
            descriptor.scaledFont = nullptr;
        }
    }
    // Removing the entries from mTextures is what makes room under kMaxGlyphTextures.
    for (CFontGlyphTexture* texture : font.GetTextures()) {
        mTextures.remove_if([&](const auto& entry) { return entry.get() == texture; });
    }
    font.ClearGlyphs();
    // Comes last because font refers to the object this destroys.
    mFonts.erase(it);
}

void CFontManager::ReleaseAllFonts() {
    while (!mFonts.empty()) {
        Release(mFonts.begin());
    }
}

// Edges without a case of their own, 256 among them, share the default kind.
int32_t CFontManager::TextureKindForEdge(int32_t edge) {
    switch (edge) {
        case 64:
            return 25;
        case 128:
            return 26;
        case 512:
            return 28;
        default:
            return 27;
    }
}

CFontGlyphTexture* CFontManager::AllocateGlyphTexture(int32_t edge, const CCachedFont* requester) {
    // Whole fonts give their textures up, least recently used first, but
    // never the font that asks: it is in the middle of rendering a glyph.
    auto victim = mFonts.begin();
    while (mTextures.size() >= static_cast<size_t>(kMaxGlyphTextures) && victim != mFonts.end()) {
        if (victim->get() == requester) {
            ++victim;
            continue;
        }
        // Taken before the release, which invalidates the victim's iterator but leaves the others
        // in the list valid.
        const auto next = std::next(victim);
        Release(victim);
        victim = next;
    }
    const int32_t kind = TextureKindForEdge(edge);
    auto entry = std::make_unique<CFontGlyphTexture>();
    // The counter only rises, so a released texture's name is not used again.
    ++mNameCounter;
    std::u16string wide;
    (void)WideFormatAppend(wide, u"cachedfont%d_mat", mNameCounter);
    // The name holds only ASCII characters, so narrowing each unit loses nothing.
    entry->name.assign(wide.begin(), wide.end());
    if (UIManager* manager = UIManager::Find()) {
        entry->canvas = UIRef<UICanvas>(manager->GetCanvas(wide));
    }
    if (mHost != nullptr) {
        entry->texture = mHost->CreateGlyphTexture(kind, entry->name);
    }
    // Logged once per manager. The entry is still added and returned, with texture 0.
    if (entry->texture == 0 && !mWarnedNoMaterial) {
        mWarnedNoMaterial = true;
        klog::Warning("CFontManager", "AllocateGlyphTexture",
                      "No material %s for a glyph texture; its glyphs are not drawn",
                      entry->name.c_str());
    }
    mTextures.push_back(std::move(entry));
    return mTextures.back().get();
}
