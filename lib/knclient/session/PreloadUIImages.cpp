/*
 * Walks a UI tree recursively and passes each source name it finds to the engine; a name met twice
 * is requested twice. The null check also ends the branch of a widget without a style.
 */
#include "knclient/session/PreloadUIImages.h"

void PreloadUIImages(const UIPreloadNode* object, TexturePreloadInterface& engine) {
    if (object == nullptr) {
        return;
    }
    const char* source = nullptr;
    if (object->IsA(UIPreloadNode::kImageFragmentType)) {
        source = object->GetSourceName();
    } else if (object->IsA(UIPreloadNode::kImageType)) {
        // A style replaces the image's own source, which then is not requested.
        if (const UIPreloadNode* style = object->GetImageStyle()) {
            PreloadUIImages(style, engine);
        } else {
            source = object->GetSourceName();
        }
    }
    if (source != nullptr) {
        engine.PreloadTexture(source);
    }
    if (object->GetChildCount() > 0) {
        for (const UIPreloadNode* child : object->GetChildren()) {
            PreloadUIImages(child, engine);
        }
    }
    if (object->IsA(UIPreloadNode::kWidgetType)) {
        PreloadUIImages(object->GetStyle(), engine);
    }
}
