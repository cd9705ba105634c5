/*
 * Keeps one process-wide table of numbered colours, each entry stored twice: as a UIColor and as a
 * text code built from it. The data lives in file-level arrays rather than in the ColorManager
 * object, which serves only as the way in. Instance makes the object and runs Initialize, which
 * sends the defaults through SetColor; SetColor checks the index and hands over to Store, which
 * writes both forms and then tells the callback. The two getters read the arrays and answer an
 * index outside the table with an empty value.
 */
#include "knclient/ui/ColorManager.h"

#include <memory>

#include "core/FileLocal.h"
#include "core/text/WideFormat.h"

namespace {
namespace FILE_LOCAL {

// Indexed like gCodes. Store is the one writer of both, which keeps a colour and its code in step.
UIColor gValues[ColorManager::kNumColors];
std::u16string gCodes[ColorManager::kNumColors];
// Set once the defaults are in and never cleared, so the fixed colours keep
// their values even when the manager is made again.
bool gInitialized = false;
std::unique_ptr<ColorManager> gInstance;
ColorManager::ChangeCallback gCallback;

constexpr UIColor kDefaults[ColorManager::kNumColors] = {
    {255, 255, 255, 0},
    {255, 255, 255, 0},
    {192, 192, 255, 0},
    {102, 204, 255, 0},
    {255, 220, 0, 0},
    {255, 212, 154, 0},
    {64, 255, 64, 0},
    {128, 255, 212, 0},
    {255, 138, 0, 0},
    {204, 150, 122, 0},
    {255, 128, 128, 0},
    {255, 0, 0, 0},
    {255, 255, 255, 0},
    {0, 0, 0, 0},
    {64, 255, 64, 255},
    {112, 219, 133, 255},
    {255, 64, 64, 255},
    {255, 119, 0, 255},
    {255, 220, 0, 255},
    {150, 64, 255, 255},
    {255, 130, 0, 255},
    {255, 220, 0, 255},
    {255, 0, 0, 255},
    {128, 64, 0, 255},
    {128, 0, 0, 255},
    {128, 128, 128, 255},
    {0, 255, 0, 255},
    {0, 255, 0, 255},
    {255, 255, 255, 255},
    {255, 255, 255, 255},
    {255, 0, 0, 255},
    {128, 128, 128, 255},
    {255, 255, 255, 255},
    {0, 255, 0, 255},
    {255, 220, 0, 255},
    {255, 220, 0, 255},
    // 36-51: the sixteen chat text colours of "\#0" to "\#F".
    {255, 255, 255, 0},
    {0, 0, 0, 0},
    {102, 204, 255, 0},
    {255, 220, 0, 0},
    {64, 255, 64, 0},
    {128, 255, 212, 0},
    {204, 150, 122, 0},
    {192, 192, 255, 0},
    {244, 64, 255, 0},
    {150, 64, 255, 0},
    {64, 253, 255, 0},
    {223, 255, 127, 0},
    {46, 76, 230, 0},
    {255, 191, 255, 0},
    {202, 255, 191, 0},
    {255, 204, 178, 0},
    // 52-58: crosshair hit flashes, list rows.
    {124, 252, 0, 255},
    {255, 32, 32, 255},
    {32, 32, 229, 255},
    {192, 32, 192, 255},
    {255, 255, 255, 255},
    {255, 255, 255, 0},
    {119, 119, 119, 0},
    // 59-63: the framework's named colours.
    UIColor::Green,
    UIColor::Yellow,
    UIColor::Red,
    UIColor::Green,
    UIColor::Red,
    // 64-83.
    {0, 255, 0, 255},
    {255, 220, 0, 255},
    {0, 242, 201, 255},
    {99, 115, 214, 255},
    {170, 170, 170, 255},
    {255, 255, 255, 255},
    {255, 127, 0, 255},
    {255, 255, 0, 255},
    {229, 195, 161, 255},
    {0, 255, 255, 255},
    {0, 255, 0, 255},
    {0, 127, 255, 255},
    {114, 201, 209, 0},
    {119, 119, 119, 0},
    {255, 255, 255, 255},
    {248, 248, 16, 255},
    {0, 136, 0, 255},
    {248, 248, 16, 255},
    {170, 170, 170, 255},
    {255, 255, 255, 255},
};

}  // namespace FILE_LOCAL
}  // namespace

ColorManager::~ColorManager() = default;

ColorManager& ColorManager::Instance() {
    // The pointer is set before Initialize runs, so a change callback that calls Instance during
    // the first fill gets this object and doesn't start a second one.
    if (!FILE_LOCAL::gInstance) {
        FILE_LOCAL::gInstance.reset(new ColorManager());
        (void)FILE_LOCAL::gInstance->Initialize();
    }
    return *FILE_LOCAL::gInstance;
}

ColorManager* ColorManager::PeekInstance() {
    return FILE_LOCAL::gInstance.get();
}

// The first run fills all 84 entries because gInitialized is still false. A later run puts only
// 0-35 back to their defaults; for 36 and up SetColor returns false, which is ignored here.
bool ColorManager::Initialize() {
    for (int32_t index = 0; index < kNumColors; ++index) {
        // Once filled, the fixed colours are refused and keep their values.
        (void)SetColor(index, FILE_LOCAL::kDefaults[index]);
    }
    FILE_LOCAL::gInitialized = true;
    return true;
}

// Expects an index already checked by SetColor. Alpha is left out of the code: the default of
// entry 8, (255, 138, 0, 0), becomes "#FF8A00". The old code is cleared first because the
// formatter appends.
void ColorManager::Store(int32_t index, UIColor color) {
    FILE_LOCAL::gValues[index] = color;
    FILE_LOCAL::gCodes[index].clear();
    (void)WideFormatAppend(FILE_LOCAL::gCodes[index], u"#%02X%02X%02X", uint32_t{color.r},
                           uint32_t{color.g}, uint32_t{color.b});
    // Called last, so a callback that reads the entry back gets the new colour and the new code.
    if (FILE_LOCAL::gCallback) {
        FILE_LOCAL::gCallback(index);
    }
}

bool ColorManager::SetColor(int32_t index, UIColor color) {
    if (index < 0 || index >= kNumColors) {
        return false;
    }
    if (index >= kNumUserColors && FILE_LOCAL::gInitialized) {
        return false;
    }
    Store(index, color);
    return true;
}

UIColor ColorManager::GetColor(int32_t index) const {
    return index >= 0 && index < kNumColors ? FILE_LOCAL::gValues[index] : UIColor{};
}

std::u16string ColorManager::GetColorString(int32_t index) const {
    return index >= 0 && index < kNumColors ? FILE_LOCAL::gCodes[index] : std::u16string();
}

// Replaces the previous callback; an empty one stops the notices. Colours stored earlier are not
// reported again.
void ColorManager::SetChangeCallback(ChangeCallback callback) {
    FILE_LOCAL::gCallback = std::move(callback);
}
