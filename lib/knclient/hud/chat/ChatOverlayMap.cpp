/*
 * Runs the map window's chat with the same pane and text box helpers as ChatOverlay, but with the
 * fixed mask kShowAll and no open flag. AttachWidget finds the panes and the box and adds
 * callbacks before the layout is loaded; DetachWidget saves the layout before undoing this.
 * Incoming lines go through AddLine to a pane, and keys go through OnMessage to the input box
 * helper together with the current channel.
 */
#include "knclient/hud/chat/ChatOverlayMap.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

ChatOverlayMap::ChatOverlayMap(ChatManagerLink& manager) : mManager(manager) {}

ChatOverlayMap::~ChatOverlayMap() {
    // The qualified name makes plain that this class's version runs, as virtual dispatch in a
    // destructor goes no further down.
    ChatOverlayMap::DetachWidget();
}

bool ChatOverlayMap::AttachWidget(UIWidget* widget) {
    if (widget != nullptr) {
        if (!HUDWindow::AttachWidget(widget)) {
            return false;
        }
        (void)widget->SetProperty("WantsInput", u"true");
        mPanes.Find(widget, this);
        // The lookup asks for the textbox type, which is what the static cast relies on. The
        // result may be null, so the other methods test mInput.
        mInput =
            static_cast<UITextbox*>(widget->GetObjectFromPathTyped("Input", UITypeId::Textbox));
        if (mInput != nullptr) {
            // The test keeps a repeated attach from registering the window twice.
            if (!mInput->HasCallback(this)) {
                mInput->AddCallback(this);
            }
            // A hidden box is the closed state here, because IsInputOpen looks at nothing but its
            // visibility.
            mInput->SetVisible(false);
        }
        if (!widget->HasCallback(this)) {
            widget->AddCallback(this);
        }
        SetKeyboardMode(kKeyboardWhileActive);
        UpdateInputMode();
        SetFlag(kWholeScreenBounds | kActivateOnHover, true);
        SetFlag(kHideOnCancelKey, false);
        SetNormalOpacity(0.2f);
    }
    (void)LoadLayout();
    return true;
}

void ChatOverlayMap::DetachWidget() {
    UIWidget* page = GetWidget();
    // With no page there is nothing to save or unhook, which lets the destructor call this in any
    // state.
    if (page == nullptr) {
        return;
    }
    (void)SaveLayout();
    if (mInput != nullptr) {
        mInput->RemoveCallback(this);
    }
    page->RemoveCallback(this);
    // The panes and callbacks are released before the base class detaches the page.
    mPanes.Forget(this);
    mInput = nullptr;
    HUDWindow::DetachWidget();
}

bool ChatOverlayMap::IsInputOpen() const {
    return mInput != nullptr && mInput->IsVisible();
}

void ChatOverlayMap::OpenInput(bool slash) {
    // Unlike ChatOverlay::OpenInput, this does not bring up a hidden window.
    if (!IsVisible() || mInput == nullptr) {
        return;
    }
    // A box already in view is not focused again, so the slash argument has no effect on it.
    if (!mInput->IsVisible()) {
        ChatInputBox::Focus(mInput, slash);
    }
    SetActive(true, false);
}

void ChatOverlayMap::CloseInput() {
    if (mInput == nullptr) {
        return;
    }
    ChatInputBox::Unfocus(mInput);
    SetActive(false, false);
}

void ChatOverlayMap::OnActiveChanged(bool active) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(active);
    }
    if (active) {
        OpenInput(false);
    } else {
        CloseInput();
    }
}

void ChatOverlayMap::OpenTellReply(const std::u16string& name) {
    if (!IsVisible() || mInput == nullptr) {
        return;
    }
    // The input is requested before the box is filled, the same order as in ChatOverlay.
    mManager.RequestChatInput();
    ChatInputBox::FillTellReply(mInput, mManager, mGameMaster, name);
    if (HUD* hud = GameHudOf(GetHUD())) {
        hud->SetWantsInput("Keyboard");
    }
}

void ChatOverlayMap::OnTextLinkClicked(UIWidget* text, const std::u16string& link) {
    (void)text;
    std::u16string name;
    if (mManager.ParseTextLink(link, name) == ChatInputBox::kPlayerLink && mInput != nullptr) {
        OpenTellReply(name);
    }
}

bool ChatOverlayMap::OnMessage(UIWidget* widget, const UIMessage& message) {
    // The map window sends on the primary window's channel, never as a tell.
    if (message.kind == UIMessage::KeyDown &&
        mInputBox.HandleKey(widget, message.key, mInput, mManager, std::u16string(), mChannel)) {
        // A key the input box has handled ends here and does not reach the base class.
        return false;
    }
    if (message.kind == UIMessage::LeftButtonDown && widget == mInput && mInput != nullptr) {
        mManager.RequestChatInput();
    }
    // A mouse message handled by the panes marks the window persistent but still goes on to the
    // base class.
    if (mPanes.OnMouse(widget, message, mInput, GetWidget())) {
        SetPersistent(true);
    }
    return HUDWindow::OnMessage(widget, message);
}

void ChatOverlayMap::OnPagePacked(UIWidget* page) {
    // No input bar here: the chat pane ends above the text box.
    if (page == nullptr || page != GetWidget() || mInput == nullptr) {
        return;
    }
    // With a page 400 high and a text box 24 high, the limit passed to the panes is 376.
    mPanes.OnPagePacked(page->GetSize().y - mInput->GetSize().y);
}

bool ChatOverlayMap::MoveDivider(int32_t x, int32_t y, bool keepScroll) {
    // A move the panes refuse leaves the persistent mark as it was.
    if (!mPanes.MoveDivider(x, y, keepScroll)) {
        return false;
    }
    SetPersistent(true);
    return true;
}

void ChatOverlayMap::AddMessage(const ChatMsg& message, bool store) {
    AddLine(message.mChatType, ChatWideText(message), message.mName, store);
}

void ChatOverlayMap::AddLine(uint32_t chatType, const std::u16string& text,
                             const std::u16string& name, bool store) {
    // System lines are never stored, so they return before the chat pane's mask and store are
    // reached.
    if (chatType == kChatTypeSystem) {
        if ((kShowAll & kTellsFlag) != 0) {
            AppendLine(GetStatusPane(), text);
        }
        return;
    }
    if (!ChatPanes::IsShown(kShowAll, chatType)) {
        return;
    }
    if (store) {
        // The copy is what RebuildChatPane draws from; a line added with store false is lost at
        // the next rebuild.
        mPanes.Store(chatType, name, text);
    }
    AppendLine(GetChatPane(), text);
}

void ChatOverlayMap::AppendLine(UIText* pane, const std::u16string& text) {
    ChatPanes::AppendLine(pane, text, ChatPanes::kLineLimit);
}

void ChatOverlayMap::RebuildChatPane() {
    mPanes.Rebuild(GetChatPane(), kShowAll, ChatPanes::kLineLimit);
}

void ChatOverlayMap::ClearPane(UIText* pane) {
    ChatPanes::ClearPane(pane);
}

void ChatOverlayMap::ClearMessages() {
    // Clearing the pane alone would let the next rebuild bring the lines back.
    mPanes.ClearStored();
    ClearPane(GetChatPane());
}

void ChatOverlayMap::SetChannel(int32_t channel) {
    if (channel == mChannel) {
        return;
    }
    // The value is taken as given: 0 is not turned into a default, as it is in
    // ChatOverlay::SetChannel. No filter message is sent from here.
    mChannel = channel;
    RebuildChatPane();
}
