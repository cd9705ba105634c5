#include "knclient/hud/ClientChatManager.h"

#include <memory>

#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

// The chat windows keep this many system lines until they show them.
constexpr size_t kKeptLines = 200;

std::unique_ptr<ClientChatManager>& Slot() {
    static std::unique_ptr<ClientChatManager> instance;
    return instance;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientChatManager& ClientChatManager::Instance() {
    std::unique_ptr<ClientChatManager>& slot = FILE_LOCAL::Slot();
    if (!slot) {
        slot = std::make_unique<ClientChatManager>();
    }
    return *slot;
}

void ClientChatManager::DestroyInstance() {
    FILE_LOCAL::Slot().reset();
}

void ClientChatManager::BindChatWindows(UIPage* hudPage) {
    mChat = nullptr;
    mMapChat = nullptr;
    if (hudPage == nullptr) {
        return;
    }
    mChat = static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("Chat", UITypeId::Page));
    mMapChat = static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("MapChat", UITypeId::Page));
}

void ClientChatManager::Update(float seconds) {
    (void)seconds;
    ++mFrameSteps;
}

void ClientChatManager::DeleteChatWindows() {
    mChat = nullptr;
    mMapChat = nullptr;
    mInputOpen = false;
}

void ClientChatManager::OpenChatInput(int32_t mode) {
    mInputOpen = true;
    mInputMode = mode;
    mInputText.clear();
}

void ClientChatManager::OpenChatInputWithText(const std::u16string& text) {
    mInputOpen = true;
    mInputText = text;
}

void ClientChatManager::CloseChatInput() {
    mInputOpen = false;
    mInputText.clear();
}

void ClientChatManager::DisplaySystemText(const std::u16string& text) {
    mSystemLines.push_back(text);
    if (mSystemLines.size() > FILE_LOCAL::kKeptLines) {
        mSystemLines.erase(mSystemLines.begin());
    }
}
