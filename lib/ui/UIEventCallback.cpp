#include "ui/UIEventCallback.h"

#include <vector>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIWidget.h"

UIEventCallback::~UIEventCallback() {
    UIManager* manager = UIManager::Find();
    UIBaseObject* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    if (root == nullptr) {
        return;
    }
    // Depth first over the root page's tree with an explicit stack.
    std::vector<UIBaseObject*> pending{root};
    UIObjectList children;
    while (!pending.empty()) {
        UIBaseObject* object = pending.back();
        pending.pop_back();
        if (object->IsA(UITypeId::Widget)) {
            auto* widget = static_cast<UIWidget*>(object);
            while (widget->HasCallback(this)) {
                widget->RemoveCallback(this);
            }
        }
        children.clear();
        object->GetChildren(children);
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

bool UIEventCallback::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    (void)message;
    return true;
}
