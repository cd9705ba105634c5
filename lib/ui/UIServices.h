#pragma once
#include <string>
#include <string_view>

#include "ui/UIRef.h"
#include "ui/script/UIScriptEngine.h"

class UICanvas;
class UIWidget;

// Services the client hands the UI manager; the manager does not own them
// and every call that needs a missing one does nothing.

// Plays UI sounds by name.
class UISoundCanvas {
public:
    virtual ~UISoundCanvas() = default;
    virtual void PlaySound(std::string_view name) = 0;
};

// Makes image canvases by group and name; null when it knows no such image.
class UICanvasFactory {
public:
    virtual ~UICanvasFactory() = default;
    virtual UIRef<UICanvas> CreateCanvas(std::string_view group, std::string_view name) = 0;
};
