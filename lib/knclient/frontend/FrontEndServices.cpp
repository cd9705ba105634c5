/*
 * Supplies the default answers that need code, and lets go of the engine textures behind a widget
 * tree. ReleaseImageTextures walks the tree and passes each name found by MaterialOf to the
 * virtual UnloadTexture. The derived services thus decide what unloading does; the default does
 * nothing.
 */
#include "knclient/frontend/FrontEndServices.h"

#include <cstdlib>

#include "core/diagnostics/Log.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIImageFrame.h"

std::string FrontEndServices::GetLanguage() const {
    return ClientSettings::Get().language;
}

void FrontEndServices::RunConsoleLine(const char* line) {
    // Without a global parser the line is dropped.
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        (void)parser->ExecuteText(line);
    }
}

void FrontEndServices::EndProgram(int status) {
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    std::exit(status);
}

void FrontEndServices::ShowHelpTopic(const std::string& topic) {
    klog::Info("FrontEndServices", "ShowHelpTopic", "No help page for \"%s\" in this build",
               topic.c_str());
}

std::string FrontEndServices::MaterialOf(UIWidget* widget) {
    auto* image = As<UIImage>(widget);
    if (image == nullptr) {
        return {};
    }
    UICanvas* canvas = image->GetTexture();
    if (canvas == nullptr) {
        if (auto* style = dynamic_cast<const UIImageStyle*>(image->GetStyle())) {
            UIImageFrame* frame = nullptr;
            if (style->GetFrameAt(0, frame) && frame != nullptr) {
                canvas = frame->GetTexture();
            }
        }
    }
    // A null canvas also ends here, since dynamic_cast of null gives null.
    auto* texture = dynamic_cast<SkelTextureCanvas*>(canvas);
    if (texture == nullptr) {
        return {};
    }
    return texture->GetMaterialName().c_str();
}

void FrontEndServices::ReleaseImageTextures(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    // A widget that is no image gives an empty name, so it unloads nothing itself but its children
    // are still visited.
    if (std::string material = MaterialOf(widget); !material.empty()) {
        UnloadTexture(material);
    }
    UIObjectList children;
    widget->GetChildren(children);
    for (UIBaseObject* child : children) {
        if (auto* childWidget = As<UIWidget>(child)) {
            ReleaseImageTextures(childWidget);
        }
    }
}
