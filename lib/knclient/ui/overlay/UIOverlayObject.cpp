/*
 * Keeps overlay objects in a tree and carries drawing, hit testing, colour and visibility through
 * it. Children form a doubly linked list whose first entry is the front: Draw walks it from the
 * last to the first, so the first child ends up on top, while the hit tests walk it from the
 * front. On the way down, a child gets its own copy of the view, passed through its ApplyTransform
 * before the call. Entry points that start in the middle of a tree build the same view with
 * ComposeTransform and check the ancestors themselves.
 */
#include "knclient/ui/overlay/UIOverlayObject.h"

#include "core/FileLocal.h"

#include <cmath>

#include "ui/UICanvas.h"

const char UIOverlayObject::kClassId[] = "OHI_UIOverlayObject";

namespace {
namespace FILE_LOCAL {

// Shared by every overlay tree: only the outermost call of a pick without
// recursion looks at the children.
int32_t sPickDepth = 0;
// The same for CollectHits, counted apart so that a pick in progress does not alter a collection.
int32_t sCollectDepth = 0;

// Counts the calls in progress and takes its own off again on whichever return is used. Inside the
// outermost call the count is 1.
struct DepthGuard {
    explicit DepthGuard(int32_t& depth) : value(depth) { ++value; }
    ~DepthGuard() { --value; }
    int32_t& value;
};

// A null id stands for no filter.
bool Matches(const UIOverlayObject& object, UIOverlayClassId id) {
    return id == nullptr || object.IsA(id);
}

// Limits the value before converting, since a float outside 0 to 255 does not fit the byte.
uint8_t RoundByte(float value) {
    if (value <= 0.0f) {
        return 0;
    }
    if (value >= 255.0f) {
        return 255;
    }
    return static_cast<uint8_t>(std::lround(value));
}

}  // namespace FILE_LOCAL
}  // namespace

UIOverlayObject::UIOverlayObject(UIOverlayObject* parent, bool enabled) {
    SetFlag(kEnabled, enabled);
    if (parent != nullptr) {
        // At the front, so a new object is drawn over the siblings already there.
        parent->InsertChild(this, kFront, nullptr);
    }
}

UIOverlayObject::~UIOverlayObject() {
    mColorModifiers.clear();
    mHighlightColorModifiers.clear();
    const bool owns = (mFlags & kOwnsChildren) != 0;
    // Both branches unlink the first child, which is what ends the loop. Children that are not
    // owned live on without a parent.
    while (mFirstChild != nullptr) {
        if (owns) {
            delete mFirstChild;  // its destructor unlinks it
        } else {
            RemoveChild(mFirstChild);
        }
    }
    // Comes last and takes this object out of its parent's list, so no sibling or parent keeps a
    // pointer to it.
    Detach();
}

// Closes the gap in the sibling list. Where a neighbour is missing, the parent's first or last
// pointer takes the new value instead.
void UIOverlayObject::Detach() {
    if (mParent == nullptr) {
        return;
    }
    UIOverlayObject& parent = *mParent;
    (mPrevSibling != nullptr ? mPrevSibling->mNextSibling : parent.mFirstChild) = mNextSibling;
    (mNextSibling != nullptr ? mNextSibling->mPrevSibling : parent.mLastChild) = mPrevSibling;
    --parent.mChildCount;
    mParent = nullptr;
    mNextSibling = nullptr;
    mPrevSibling = nullptr;
}

UIOverlayObject* UIOverlayObject::InsertChild(UIOverlayObject* child, int32_t mode,
                                              UIOverlayObject* anchor) {
    // A child that is already here keeps its place, whatever the mode; MoveWithinParent is the way
    // to reorder.
    if (child == nullptr || child == this || child->mParent == this) {
        return child;
    }
    child->Detach();
    // An anchor that is not a child of this object is dropped. Without one, kBefore puts the child
    // at the back and kAfter at the front.
    if (anchor == child || (anchor != nullptr && anchor->mParent != this)) {
        anchor = nullptr;
    }
    // The sibling the child goes before; null: at the back.
    UIOverlayObject* next = mFirstChild;
    // Among A B C, kAfter with A gives A X B C, and kBefore with A gives X A B C.
    switch (mode) {
        case kBack:
            next = nullptr;
            break;
        case kBefore:
            next = anchor;
            break;
        case kAfter:
            next = anchor != nullptr ? anchor->mNextSibling : mFirstChild;
            break;
        default:
            break;
    }
    // With no next sibling the child goes behind the current last one, which is null in an empty
    // list.
    UIOverlayObject* prev = next != nullptr ? next->mPrevSibling : mLastChild;
    child->mNextSibling = next;
    child->mPrevSibling = prev;
    (prev != nullptr ? prev->mNextSibling : mFirstChild) = child;
    (next != nullptr ? next->mPrevSibling : mLastChild) = child;
    child->mParent = this;
    ++mChildCount;
    return child;
}

// Only unlinks. The child is not deleted, and from here on it is up to the caller.
UIOverlayObject* UIOverlayObject::RemoveChild(UIOverlayObject* child) {
    if (child != nullptr && child != this) {
        child->Detach();
    }
    return child;
}

void UIOverlayObject::SetParent(UIOverlayObject* parent, int32_t mode, UIOverlayObject* anchor) {
    // The same parent leaves the order untouched, even when mode and anchor ask for another place.
    if (parent == mParent) {
        return;
    }
    Detach();
    if (parent != nullptr) {
        parent->InsertChild(this, mode, anchor);
    }
}

void UIOverlayObject::MoveWithinParent(int32_t mode, UIOverlayObject* anchor) {
    if (UIOverlayObject* parent = mParent) {
        // Needed first, because InsertChild ignores an object that is already its child.
        Detach();
        parent->InsertChild(this, mode, anchor);
    }
}

void UIOverlayObject::MoveChildrenTo(UIOverlayObject* newParent, int32_t mode,
                                     UIOverlayObject* anchor) {
    if (newParent == this || newParent == nullptr) {
        return;
    }
    // Taking them in this order keeps their order in the new parent.
    const bool fromFirst = mode == kBack || mode == kBefore;
    // InsertChild unlinks the child from here, so the loop runs until the list is empty. For A B
    // C, kBack takes A first and appends in turn; kFront takes C first and puts B and then A
    // before it.
    while (UIOverlayObject* child = fromFirst ? mFirstChild : mLastChild) {
        newParent->InsertChild(child, mode, anchor);
    }
}

// Deletes the children whether or not kOwnsChildren is set, unlike the destructor.
void UIOverlayObject::DestroyChildren() {
    while (mFirstChild != nullptr) {
        delete mFirstChild;
    }
}

// Looks at direct children only, front to back. IsA decides, so a class that also answers to a
// base id is found by that id. Null when there is none.
UIOverlayObject* UIOverlayObject::FindChildByClass(UIOverlayClassId id) const {
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if (c->IsA(id)) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindLastChildByClass(UIOverlayClassId id) const {
    for (UIOverlayObject* c = mLastChild; c != nullptr; c = c->mPrevSibling) {
        if (c->IsA(id)) {
            return c;
        }
    }
    return nullptr;
}

// Starts behind this object, so together with FindChildByClass it visits all the matching children
// one after another.
UIOverlayObject* UIOverlayObject::FindNextSiblingByClass(UIOverlayClassId id) const {
    for (UIOverlayObject* c = mNextSibling; c != nullptr; c = c->mNextSibling) {
        if (c->IsA(id)) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindPreviousSiblingByClass(UIOverlayClassId id) const {
    for (UIOverlayObject* c = mPrevSibling; c != nullptr; c = c->mPrevSibling) {
        if (c->IsA(id)) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindChildByName(StringRef name) const {
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if (c->mName == name) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindNextSiblingByName(StringRef name) const {
    for (UIOverlayObject* c = mNextSibling; c != nullptr; c = c->mNextSibling) {
        if (c->mName == name) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindChildByKey(uint32_t key) const {
    return FindChildByMaskedKey(key, 0xFFFFFFFFu);
}

// Only the key is masked, not the value. With mask 0xFF00, value 0x1200 finds key 0x1234, while
// value 0x1234 finds nothing.
UIOverlayObject* UIOverlayObject::FindChildByMaskedKey(uint32_t value, uint32_t mask) const {
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if ((c->mKey & mask) == value) {
            return c;
        }
    }
    return nullptr;
}

UIOverlayObject* UIOverlayObject::FindLastChildByKey(uint32_t key) const {
    for (UIOverlayObject* c = mLastChild; c != nullptr; c = c->mPrevSibling) {
        if (c->mKey == key) {
            return c;
        }
    }
    return nullptr;
}

void UIOverlayObject::SetColor(uint32_t color, bool highlight) {
    ColorOf(highlight).SetValue(color);
}

// Starts from the base colour and folds the modifiers of the same set in, one by one. Normal and
// highlight colour have separate modifier lists.
uint32_t UIOverlayObject::GetColor(bool highlight) const {
    uint32_t value = (highlight ? mHighlightColor : mColor).GetValue();
    for (const auto& modifier : highlight ? mHighlightColorModifiers : mColorModifiers) {
        value = ModulateArgb(value, modifier->GetValue());
    }
    return value;
}

void UIOverlayObject::SetVisible(bool visible) {
    SetFlag(kVisible, visible);
}

void UIOverlayObject::SetEnabled(bool enabled) {
    // Setting the present state again keeps the highlights; a real change, in either direction,
    // drops them here and in the whole subtree.
    if (((mFlags & kEnabled) != 0) == enabled) {
        return;
    }
    SetFlag(kEnabled, enabled);
    SetFlag(kHighlighted, false);
    ClearHighlightBelow();
}

void UIOverlayObject::ClearHighlightBelow() {
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        c->SetFlag(kHighlighted, false);
        c->ClearHighlightBelow();
    }
}

// Hidden ancestors count here, disabled ones do not. IsEnabledInTree is the test that asks the
// ancestors for both.
bool UIOverlayObject::IsEnabled() const {
    return (mFlags & kEnabled) != 0 && (mParent == nullptr || mParent->IsVisibleInTree(true)) &&
           IsVisible();
}

void UIOverlayObject::SetHighlighted(bool highlighted) {
    SetFlag(kHighlighted, highlighted);
}

// With ancestors, one hidden object anywhere up to the root makes the result false.
bool UIOverlayObject::IsVisibleInTree(bool withAncestors) const {
    if (withAncestors && mParent != nullptr && !mParent->IsVisibleInTree(true)) {
        return false;
    }
    return IsVisible();
}

bool UIOverlayObject::IsEnabledInTree(bool withAncestors) const {
    if (withAncestors && mParent != nullptr && !mParent->IsEnabledInTree(true)) {
        return false;
    }
    return IsEnabled();
}

void UIOverlayObject::HighlightChildren(bool recursive, UIOverlayClassId id) {
    // Worked out anew for the object at hand on each level of the recursion, so nothing below a
    // disabled object is highlighted although the walk goes on through it.
    const bool enabledHere = IsEnabledInTree(true);
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if (FILE_LOCAL::Matches(*c, id) && c->IsEnabled() && enabledHere) {
            c->SetHighlighted(true);
        }
        if (recursive) {
            c->HighlightChildren(true, id);
        }
    }
}

// No test for enabled objects here, so a highlight also goes from those disabled since it was set.
void UIOverlayObject::UnhighlightChildren(bool recursive, UIOverlayClassId id) {
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if (FILE_LOCAL::Matches(*c, id)) {
            c->SetHighlighted(false);
        }
        if (recursive) {
            c->UnhighlightChildren(true, id);
        }
    }
}

// The highlight colour needs the flag and an enabled, visible path to the root. Otherwise the
// normal colour is used and the flag stays set.
uint32_t UIOverlayObject::GetEffectiveColor() const {
    const bool highlight =
        IsHighlighted() && (mParent == nullptr || mParent->IsEnabledInTree(true)) && IsEnabled();
    return GetColor(highlight);
}

void UIOverlayObject::SetColorFlash(const UIOverlayFlashColor::Keyframe* keyframes, size_t count,
                                    int32_t loops, bool highlight) {
    ColorOf(highlight).SetFlash(keyframes, count, loops);
}

void UIOverlayObject::SetColorBlink(uint32_t colorA, uint32_t holdA, uint32_t colorB,
                                    uint32_t holdB, int32_t loops, bool highlight) {
    // Two keys of the same colour hold it. The 0 at the third key makes the change to colorB a
    // jump, not a fade.
    const UIOverlayFlashColor::Keyframe keys[4] = {
        {0, colorA}, {holdA, colorA}, {0, colorB}, {holdB, colorB}};
    SetColorFlash(keys, 4, loops, highlight);
}

void UIOverlayObject::SetColorPulse(uint32_t peak, uint32_t rise, uint32_t base, uint32_t fall,
                                    int32_t loops, bool highlight) {
    // Starts and ends on the base colour, so repeated loops join without a step.
    const UIOverlayFlashColor::Keyframe keys[3] = {{0, base}, {rise, peak}, {fall, base}};
    SetColorFlash(keys, 3, loops, highlight);
}

// Stores a copy, so later changes to the caller's object do not reach this one. Null adds nothing.
void UIOverlayObject::AddColorModifier(const UIOverlayFlashColor* color, bool highlight) {
    if (color != nullptr) {
        (highlight ? mHighlightColorModifiers : mColorModifiers)
            .push_back(std::make_unique<UIOverlayFlashColor>(*color));
    }
}

void UIOverlayObject::ClearColorModifiers(bool highlight) {
    (highlight ? mHighlightColorModifiers : mColorModifiers).clear();
}

// Works on the canvas state left by the parent, so colour and opacity multiply down the tree.
// kReplaceColor and kReplaceOpacity break that chain, each for its own part.
void UIOverlayObject::ApplyColor(UICanvas& canvas) {
    const uint32_t c = GetEffectiveColor();
    UICanvasState& state = canvas.GetState();
    const float a = static_cast<float>(c >> 24) / 255.0f;
    const uint8_t rgb[3] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                            static_cast<uint8_t>(c)};
    uint8_t* target[3] = {&state.color.r, &state.color.g, &state.color.b};
    // Channels are scaled as fractions of 255: 128 over 128 gives 64.25, stored as 64.
    for (int i = 0; i < 3; ++i) {
        *target[i] = (mFlags & kReplaceColor) != 0
                         ? rgb[i]
                         : FILE_LOCAL::RoundByte(static_cast<float>(*target[i]) *
                                                 static_cast<float>(rgb[i]) * (1.0f / 255.0f));
    }
    // Opacity is carried on as a float and the alpha byte is derived from it, so rounding does not
    // build up with depth. 0.5 under 0.5 gives 0.25 and an alpha of 64.
    state.opacity = (mFlags & kReplaceOpacity) != 0 ? a : state.opacity * a;
    state.color.a = state.opacity >= 1.0f   ? 255
                    : state.opacity <= 0.0f ? 0
                                            : FILE_LOCAL::RoundByte(state.opacity * 255.0f);
}

void UIOverlayObject::Draw(UICanvas& canvas, const UIOverlayView& view) {
    if ((mParent != nullptr && !mParent->IsVisibleInTree(true)) || !IsVisible()) {
        return;
    }
    // Asked once, so Render and RenderAfterChildren run as a pair even if the answer would change
    // in between. The children are drawn either way.
    const bool wanted = WantsDraw();
    // Pushed before ApplyColor and popped at the end, so the colour reaches the children but not
    // the siblings.
    canvas.PushState();
    ApplyColor(canvas);
    if (wanted) {
        Render(canvas, view);
    }
    for (UIOverlayObject* c = mLastChild; c != nullptr;) {
        // Fetched before the child draws, so a child that unlinks itself meanwhile does not cut
        // the walk short.
        UIOverlayObject* next = c->mPrevSibling;
        if (c->IsVisible()) {
            // A copy, so that one child's transform does not leak into the next.
            UIOverlayView copy = view;
            c->ApplyTransform(copy);
            c->Draw(canvas, copy);
        }
        c = next;
    }
    if (wanted) {
        RenderAfterChildren(canvas, view);
    }
    canvas.PopState();
}

void UIOverlayObject::Pick(const UIOverlayView& view, UIFloatPoint point, bool enabledOnly,
                           bool recursive, UIOverlayClassId classId, UIOverlayObject*& best,
                           float& bestDistance) {
    FILE_LOCAL::DepthGuard depth(FILE_LOCAL::sPickDepth);
    if (IsVisible() && (!enabledOnly || IsEnabled()) && FILE_LOCAL::Matches(*this, classId)) {
        float distance = 0.0f;
        // A later hit must be strictly nearer. With distances 3, 1 and 1 the second wins, so on a
        // tie the object met first stays: a parent before its children, front children before
        // those behind.
        if (HitTestPoint(view, point, distance) && (best == nullptr || distance < bestDistance)) {
            best = this;
            bestDistance = distance;
        }
    }
    // Without recursion the outermost object and its direct children are tested, and the children
    // stop here.
    if (!recursive && FILE_LOCAL::sPickDepth > 1) {
        return;
    }
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        // A hidden child takes its whole subtree out of the pick.
        if (c->IsVisible()) {
            UIOverlayView copy = view;
            c->ApplyTransform(copy);
            c->Pick(copy, point, enabledOnly, recursive, classId, best, bestDistance);
        }
    }
}

// Appends without clearing, an object before its children and the front ones first. CollectAt does
// the clearing.
void UIOverlayObject::CollectHits(const UIOverlayView& view, const float rect[4],
                                  std::vector<UIOverlayObject*>& hits, bool enabledOnly,
                                  bool recursive, UIOverlayClassId classId) {
    FILE_LOCAL::DepthGuard depth(FILE_LOCAL::sCollectDepth);
    if (IsVisible() && (!enabledOnly || IsEnabled()) && FILE_LOCAL::Matches(*this, classId) &&
        HitTestRect(view, rect)) {
        hits.push_back(this);
    }
    if (!recursive && FILE_LOCAL::sCollectDepth > 1) {
        return;
    }
    for (UIOverlayObject* c = mFirstChild; c != nullptr; c = c->mNextSibling) {
        if (c->IsVisible()) {
            UIOverlayView copy = view;
            c->ApplyTransform(copy);
            c->CollectHits(copy, rect, hits, enabledOnly, recursive, classId);
        }
    }
}

// Ancestors go first, from the root down, in the order Draw applies them.
void UIOverlayObject::ComposeTransform(UIOverlayView& view) {
    if (mParent != nullptr) {
        mParent->ComposeTransform(view);
    }
    ApplyTransform(view);
}

UIOverlayObject* UIOverlayObject::PickAt(UIFloatPoint point, bool enabledOnly,
                                         UIOverlayClassId classId) {
    if ((mParent != nullptr && !mParent->IsVisibleInTree(true)) || !IsVisible()) {
        return nullptr;
    }
    // Pick tests objects from this one down, so disabled ancestors have to be ruled out here.
    if (enabledOnly && ((mParent != nullptr && !mParent->IsEnabledInTree(true)) || !IsEnabled())) {
        return nullptr;
    }
    UIOverlayView view;
    ComposeTransform(view);
    UIOverlayObject* best = nullptr;
    // The starting value is not compared with anything: while best is null, the first hit is taken
    // at any distance.
    float distance = 0.0f;
    Pick(view, point, enabledOnly, true, classId, best, distance);
    return best;
}

size_t UIOverlayObject::CollectAt(const float rect[4], std::vector<UIOverlayObject*>& hits,
                                  bool enabledOnly, UIOverlayClassId classId) {
    // Cleared ahead of the checks, so an early return does not leave old hits with the caller.
    hits.clear();
    if ((mParent != nullptr && !mParent->IsVisibleInTree(true)) || !IsVisible()) {
        return 0;
    }
    if (enabledOnly && ((mParent != nullptr && !mParent->IsEnabledInTree(true)) || !IsEnabled())) {
        return 0;
    }
    UIOverlayView view;
    ComposeTransform(view);
    CollectHits(view, rect, hits, enabledOnly, true, classId);
    return hits.size();
}

// Tests this object's own shape, not its children, and does not ask whether it is enabled.
bool UIOverlayObject::IsPointOver(UIFloatPoint point) {
    if ((mParent != nullptr && !mParent->IsVisibleInTree(true)) || !IsVisible()) {
        return false;
    }
    UIOverlayView view;
    ComposeTransform(view);
    float distance = 0.0f;
    return HitTestPoint(view, point, distance);
}

UIFloatPoint UIOverlayObject::WorldToCanvas(UIFloatPoint world) {
    UIOverlayView view;
    ComposeTransform(view);
    // Projection first, then the transform; CanvasToWorld undoes the two in the opposite order.
    UIFloatPoint p = view.WorldToLocal(world.x, world.y);
    view.transform.Apply(p.x, p.y);
    return p;
}

UIFloatPoint UIOverlayObject::CanvasToWorld(UIFloatPoint canvas) {
    UIOverlayView view;
    ComposeTransform(view);
    UIOverlayTransform inverse;
    // When the transform cannot be inverted, the point is used as it came.
    if (view.transform.Invert(inverse)) {
        inverse.Apply(canvas.x, canvas.y);
    }
    const float width = view.ScreenWidth();
    const float height = view.ScreenHeight();
    // A view without width or height gives a fraction of 0 instead of a division by zero.
    const float fx = width != 0.0f ? canvas.x / width : 0.0f;
    const float fy = height != 0.0f ? canvas.y / height : 0.0f;
    // Canvas y grows downwards and world y upwards, hence 1 - fy. With a world rectangle from 0 to
    // 100, a point a quarter of the way down lies at y = 75.
    return {view.worldRect[0] + fx * (view.worldRect[2] - view.worldRect[0]),
            (1.0f - fy) * (view.worldRect[3] - view.worldRect[1]) + view.worldRect[1]};
}

// The zoom after all ancestors and this object have applied their transforms, composed anew on
// each call.
float UIOverlayObject::GetViewZoom() {
    UIOverlayView view;
    ComposeTransform(view);
    return view.zoom;
}
