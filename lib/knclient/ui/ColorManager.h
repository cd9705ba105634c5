#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/UITypes.h"

// The client's table of numbered interface colours: 0-35 the user's (the
// options file and the options page change them), 36-83 fixed entries that
// single windows read.  Each is kept as a UIColor and as a "#RRGGBB" code
// for coloured text.
class ColorManager {
public:
    static constexpr int32_t kNumColors = 84;
    static constexpr int32_t kNumUserColors = 36;
    // Told the index after every store; the program installs the game
    // session's OnColorChanged here (the session lies above this library).
    using ChangeCallback = std::function<void(int32_t index)>;

    virtual ~ColorManager();

    // The one table; made and filled with the defaults on first use.
    static ColorManager& Instance();
    static ColorManager* PeekInstance();

    virtual bool Initialize();

    // False, and nothing changed, for an index outside 0-83 or, once the
    // table is filled, a fixed colour (36 and up).
    [[nodiscard]] bool SetColor(int32_t index, UIColor color);
    // (0, 0, 0, 0) and "" outside 0-83.
    UIColor GetColor(int32_t index) const;
    std::u16string GetColorString(int32_t index) const;

    static void SetChangeCallback(ChangeCallback callback);

private:
    ColorManager() = default;
    void Store(int32_t index, UIColor color);
};
