/*
 * Keeps the UI's shared run-time state: canvases and texts obtained from registered factories, and
 * the list of running (effector, target) pairs. Factories are asked in turn until one answers;
 * canvases are cached, resolved texts are not. Pairs enter through ExecuteEffector and, until the
 * manager is destroyed, leave through TakePairs, whether finished, cancelled or forgotten. Removed
 * pairs are released only once the list is consistent, since a release may destroy objects that
 * call back here.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "core/Services.h"
#include "ui/UIBaseObject.h"
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIEffector.h"
#include "ui/UILocalizedStringFactory.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"

UIManager::UIManager() {
    mStringKeyCache.reserve(100);
}

UIManager::~UIManager() {
    // Set first, because the objects released below may call back: from here on pairs are neither
    // added, cancelled nor forgotten, and no new global clock is made.
    mDestroying = true;
    SetRootPage(nullptr);
    mContextPage.Reset();
    // Moved to a local so that the member is already empty while the canvases are released; the
    // running pairs below get the same treatment.
    auto canvases = std::move(mCanvasCache);
    mCanvasCache.clear();
    canvases.clear();
    RunningList running = std::move(mRunningEffectors);
    mRunningEffectors.clear();
    running.clear();
    mGlobalClock.reset();
    mClocks.clear();
}

void UIManager::PlaySound(std::string_view name) {
    if (mSoundCanvas != nullptr && !name.empty()) {
        mSoundCanvas->PlaySound(name);
    }
}

void UIManager::ExecuteScript(const std::u16string& script, UIWidget* widget) {
    if (mScriptEngine == nullptr) {
        return;
    }
    std::string error;
    (void)mScriptEngine->Execute(UIUtils::WideToNarrow(script), widget, error);
}

void UIManager::AddCanvasFactory(UICanvasFactory* factory) {
    if (factory != nullptr) {
        mCanvasFactories.push_back(factory);
    }
}

void UIManager::RemoveCanvasFactory(UICanvasFactory* factory) {
    std::erase(mCanvasFactories, factory);
}

UICanvas* UIManager::GetCanvas(const std::u16string& name) {
    const std::string narrow = UIUtils::WideToNarrow(name);
    // Splits at the first colon only: "a:b:c" gives group "a" and name "b:c".
    const size_t colon = narrow.find(':');
    if (colon == std::string::npos) {
        return GetCanvas(std::string_view(), narrow);
    }
    return GetCanvas(std::string_view(narrow).substr(0, colon),
                     std::string_view(narrow).substr(colon + 1));
}

UICanvas* UIManager::GetCanvas(std::string_view group, std::string_view name) {
    // Creates the group's map when it is new. References into a std::map survive later insertions,
    // so byName stays valid if a factory asks for other canvases meanwhile.
    auto& byName = mCanvasCache[std::string(group)];
    auto cached = byName.find(std::string(name));
    if (cached != byName.end() && cached->second) {
        return cached->second.Get();
    }
    for (UICanvasFactory* factory : mCanvasFactories) {
        UIRef<UICanvas> made = factory->CreateCanvas(group, name);
        if (!made) {
            continue;
        }
        made->SetName(group.empty() ? std::string(name)
                                    : std::string(group) + ":" + std::string(name));
        UIRef<UICanvas>& slot = byName[std::string(name)];
        slot = made;
        return slot.Get();
    }
    // A miss is not remembered, so the factories are asked again next time and one added later can
    // still supply the canvas.
    return nullptr;
}

UIManager* UIManager::GetInstance() {
    return &Services::Require<UIManager>();
}

UIManager* UIManager::Find() {
    return Services::Get<UIManager>();
}

void UIManager::DestroyInstance() {
    Services::Destroy<UIManager>();
}

void UIManager::AddClock(UIClock* clock) {
    if (clock != nullptr) {
        mClocks.insert(clock);
    }
}

void UIManager::RemoveClock(UIClock* clock) {
    mClocks.erase(clock);
}

UIClock* UIManager::GetGlobalClock() {
    // During destruction this returns null instead of making a clock, so callers reached from
    // there must expect null.
    if (!mGlobalClock && !mDestroying) {
        mGlobalClock = std::make_unique<UIClock>();
    }
    return mGlobalClock.get();
}

void UIManager::AddLocalizedStringFactory(UILocalizedStringFactory* factory) {
    if (factory != nullptr) {
        mStringFactories.push_back(factory);
    }
}

void UIManager::RemoveLocalizedStringFactory(UILocalizedStringFactory* factory) {
    std::erase(mStringFactories, factory);
}

void UIManager::CreateLocalizedString(const std::u16string& text, std::u16string& out) {
    if (text.empty() || text[0] != u'@') {
        out = text;
        return;
    }
    const std::u16string_view key = std::u16string_view(text).substr(1);
    auto cached = mStringKeyCache.find(key);
    if (cached == mStringKeyCache.end()) {
        // Caches just the narrowed key. The factories are asked on every call, so a changed string
        // table takes effect at once.
        cached = mStringKeyCache.emplace(std::u16string(key), UIUtils::WideToNarrow(key)).first;
    }
    for (UILocalizedStringFactory* factory : mStringFactories) {
        if (factory->CreateLocalizedString(cached->second, out)) {
            return;
        }
    }
    // Replaces anything a factory wrote to out before it reported failure.
    out = u"[" + text + u"]";
}

std::u16string UIManager::CreateLocalizedString(const std::u16string& text) {
    std::u16string out;
    CreateLocalizedString(text, out);
    return out;
}

void UIManager::ExecuteEffector(UIEffector* effector, UIBaseObject* target) {
    if (effector == nullptr || target == nullptr || mDestroying) {
        return;
    }
    // Duplicates are not filtered: a pair started twice is stepped twice per tick, and one
    // CancelEffector call removes one of the entries.
    mRunningEffectors.push_back({UIRef<UIEffector>(effector), UIRef<UIBaseObject>(target)});
}

template <class Predicate>
UIManager::RunningList UIManager::TakePairs(Predicate selects, bool firstOnly) {
    RunningList taken;
    for (size_t i = 0; i < mRunningEffectors.size();) {
        if (selects(mRunningEffectors[i])) {
            taken.push_back(std::move(mRunningEffectors[i]));
            // The erase shifts later pairs down, so i stays put: after taking index 1 of three,
            // the former index 2 is tested next at index 1.
            mRunningEffectors.erase(mRunningEffectors.begin() + static_cast<ptrdiff_t>(i));
            if (firstOnly) {
                break;
            }
        } else {
            ++i;
        }
    }
    return taken;
}

void UIManager::CancelEffector(UIEffector* effector, UIBaseObject* target) {
    if (mDestroying) {
        return;
    }
    // The references in taken are dropped on return, after the list is whole again.
    RunningList taken = TakePairs(
        [&](const RunningEffector& pair) {
            return pair.effector.Get() == effector &&
                   (target == nullptr || pair.target.Get() == target);
        },
        true);
}

void UIManager::CancelEffectorsForTarget(UIBaseObject* target) {
    if (mDestroying) {
        return;
    }
    RunningList taken =
        TakePairs([&](const RunningEffector& pair) { return pair.target.Get() == target; }, false);
}

void UIManager::ForgetObject(UIBaseObject* dying) {
    if (mDestroying) {
        return;
    }
    RunningList taken = TakePairs(
        [&](const RunningEffector& pair) {
            return pair.target.Get() == dying || pair.effector.Get() == dying;
        },
        false);
    // Has to run before taken is destroyed, so that its destructor releases just the surviving
    // partner. The two tests are separate because the dying object may be on either side.
    for (RunningEffector& pair : taken) {
        if (pair.target.Get() == dying) {
            pair.target.Leave();
        }
        if (pair.effector.Get() == dying) {
            pair.effector.Leave();
        }
    }
}

bool UIManager::IsEffectorRunning(const UIEffector* effector, const UIBaseObject* target) const {
    // A null target matches the effector on any target.
    return std::any_of(mRunningEffectors.begin(), mRunningEffectors.end(),
                       [&](const RunningEffector& pair) {
                           return pair.effector.Get() == effector &&
                                  (target == nullptr || pair.target.Get() == target);
                       });
}

void UIManager::StepEffectors() {
    // The size is read again on each pass, so a pair appended by a running step gets its first
    // step in this same tick.
    for (size_t i = 0; i < mRunningEffectors.size();) {
        // Held for the step: the effector may cancel pairs, its own included.
        RunningEffector pair = mRunningEffectors[i];
        if (!pair.effector->Operate(pair.target.Get())) {
            ++i;
            continue;
        }
        // The finished pair leaves; the pair that moves into its place (or
        // the next one, when the step cancelled pairs before it) is next.
        pair.effector->SetFinished(true);
        // Searched by identity instead of by index, since Operate may have shifted the list. If
        // the step already cancelled the pair, nothing may be left to take.
        RunningList taken = TakePairs(
            [&](const RunningEffector& other) {
                return other.effector.Get() == pair.effector.Get() &&
                       other.target.Get() == pair.target.Get();
            },
            true);
    }
}
