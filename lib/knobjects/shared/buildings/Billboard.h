#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed billboard that shows a text.
class Billboard : public GameObjectKind<MapObject, ObjectClassId::Billboard> {
public:
    using GameObjectKind::GameObjectKind;
    // Keeps a copy of the text; a null text leaves the shown one.
    void SetText(const char* text) override;
    bool IsDamageableSelf() const override { return false; }

    const std::string& GetText() const { return mText; }

private:
    std::string mText;
};
