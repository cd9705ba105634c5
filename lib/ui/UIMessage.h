#pragma once
#include <cstdint>

#include "ui/UITypes.h"

class UIWidget;

// UI key codes: keys that make characters are the character; other keys
// are 0x1000 plus the virtual-key code.
struct UIKey {
    enum : uint16_t {
        Enter = 0x000D,
        Escape = 0x001B,
        Space = 0x0020,
        Backspace = 0x1008,
        Tab = 0x1009,
        PageUp = 0x1021,
        PageDown = 0x1022,
        End = 0x1023,
        Home = 0x1024,
        Left = 0x1025,
        Up = 0x1026,
        Right = 0x1027,
        Down = 0x1028,
        Insert = 0x102D,
        Delete = 0x102E,
        Copy = 0x1063,
        Paste = 0x1076,
        Cut = 0x1078,
        Undo = 0x107A,
    };
};

// One input event of the UI: made by the client's input processor (and by the
// manager and the routing code for the kinds they make), handed down the
// widget tree with its location in each receiver's coordinates.
struct UIMessage {
    enum Kind : int32_t {
        KeyDown = 1,
        KeyUp = 2,
        KeyDownRepeat = 3,  // treated like KeyDown; the input processor does not make it
        Character = 4,
        LeftButtonDown = 7,
        LeftButtonUp = 8,
        LeftDoubleClick = 9,
        MiddleButtonDown = 10,
        MiddleButtonUp = 11,
        MiddleDoubleClick = 12,
        RightButtonDown = 13,
        RightButtonUp = 14,
        RightDoubleClick = 15,
        MouseMove = 17,
        MouseEnter = 18,
        MouseExit = 19,
        MouseWheel = 20,
        ContextRequest = 21,
        DragStart = 24,
        DragDrop = 25,
        DragCancel = 26,
        DragOver = 27,
        ImeCompositionChanged = 30,
        ImeCandidatesChanged = 31,
        ImeCandidatesClosed = 32,
        ImeCompositionEnded = 33,
    };
    // Ranges of kinds: pages route the keyboard and input-method ones to the
    // focused child and the mouse ones by position; drag kinds are never
    // routed to children.
    static constexpr int32_t kKeyboardFirst = 0, kKeyboardLast = 5;
    static constexpr int32_t kMouseFirst = 6, kMouseLast = 22;
    static constexpr int32_t kDragFirst = 23, kDragLast = 28;
    static constexpr int32_t kImeFirst = 29, kImeLast = 34;

    int32_t kind = 0;
    uint8_t leftShift = 0;
    uint8_t rightShift = 0;
    uint8_t leftControl = 0;
    uint8_t rightControl = 0;
    uint8_t leftAlt = 0;
    uint8_t rightAlt = 0;
    uint8_t leftButton = 0;
    uint8_t middleButton = 0;
    uint8_t rightButton = 0;
    uint16_t key = 0;
    int16_t wheelDelta = 0;
    UIPoint location;
    uint8_t keyFlag = 0;
    UIWidget* source = nullptr;  // drag messages: the drag source
    UIWidget* object = nullptr;  // drag messages: the dragged object
    UIWidget* target = nullptr;  // DragDrop and DragCancel: the drop target
    uint32_t scanCode = 0;

    void Clear() { *this = UIMessage(); }
    // A cleared message of the kind at the location.
    static UIMessage Make(int32_t kind, UIPoint at) {
        UIMessage message;
        message.kind = kind;
        message.location = at;
        return message;
    }
    uint8_t GetKeyFlag() const { return keyFlag; }
    bool IsCopy() const { return IsControlKey(UIKey::Copy, 'c'); }
    bool IsPaste() const { return IsControlKey(UIKey::Paste, 'v'); }
    bool IsCut() const { return IsControlKey(UIKey::Cut, 'x'); }
    bool IsMouseKind() const { return kind >= kMouseFirst && kind <= kMouseLast; }
    bool IsButtonDown() const {
        return kind == LeftButtonDown || kind == MiddleButtonDown || kind == RightButtonDown;
    }
    bool IsButtonUp() const {
        return kind == LeftButtonUp || kind == MiddleButtonUp || kind == RightButtonUp;
    }

private:
    bool IsControlKey(uint16_t code, char letter) const {
        if (key == code) {
            return true;
        }
        const uint16_t lowered = (key >= 'A' && key <= 'Z') ? uint16_t(key - 'A' + 'a') : key;
        return lowered == uint16_t(letter) && (leftControl != 0 || rightControl != 0);
    }
};
