#pragma once
#include <vector>

// The view of a UI object that the image preload walks.  The UI object model
// implements it.
class UIPreloadNode {
public:
    // UI type ids the walk tests.
    static constexpr int kImageFragmentType = 2;
    static constexpr int kWidgetType = 11;
    static constexpr int kImageType = 20;

    virtual ~UIPreloadNode() = default;
    virtual bool IsA(int typeId) const = 0;
    virtual int GetChildCount() const = 0;
    virtual std::vector<const UIPreloadNode*> GetChildren() const = 0;
    // A widget's style, or null.
    virtual const UIPreloadNode* GetStyle() const { return nullptr; }
    // An image's image style, or null.
    virtual const UIPreloadNode* GetImageStyle() const { return nullptr; }
    // The name of the canvas or texture an image or image fragment draws
    // from, or null.
    virtual const char* GetSourceName() const { return nullptr; }
};

// The engine operation the walk uses.
class TexturePreloadInterface {
public:
    virtual ~TexturePreloadInterface() = default;
    // Loads the named texture and the named material; the result is not used.
    virtual void PreloadTexture(const char* name) = 0;
};

// Asks the engine to load every texture the images below `object` draw, depth
// first: an object's own source, then its children in order, then (for a
// widget) its style.  A null object does nothing.
void PreloadUIImages(const UIPreloadNode* object, TexturePreloadInterface& engine);
