#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "support/TempFolder.h"
#include "ui/UIBaseObject.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIEffector.h"
#include "ui/UILocalizedStringFactory.h"
#include "ui/UILog.h"
#include "ui/UIManager.h"
#include "ui/UINamespace.h"
#include "ui/UINotification.h"

// The headless kit of the UI tests: recording stand-ins for the services the
// toolkit calls, an object class that counts its lifetimes, tree builders,
// and a fixture that gives each test a fresh manager and a UI log of its own.
namespace uitest {

// One notification as an observer heard it.
struct Heard {
    UINotificationServer* server;
    UIBaseObject* context;
    int32_t code;
};

// Records every notification; an optional action runs inside Notify.
class RecordingObserver : public UINotification {
public:
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override {
        heard.push_back({server, context, code});
        if (onNotify) {
            onNotify(server, context, code);
        }
    }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (const Heard& h : heard) {
            codes.push_back(h.code);
        }
        return codes;
    }

    std::vector<Heard> heard;
    std::function<void(UINotificationServer*, UIBaseObject*, int32_t)> onNotify;
};

// Knows the keys of its table and records every key it was asked for.
class RecordingStringFactory : public UILocalizedStringFactory {
public:
    bool CreateLocalizedString(std::string_view key, std::u16string& out) override {
        asked.emplace_back(key);
        auto found = texts.find(std::string(key));
        if (found == texts.end()) {
            return false;
        }
        out = found->second;
        return true;
    }

    std::map<std::string, std::u16string> texts;
    std::vector<std::string> asked;
};

// Lifetime counters shared by the counting classes of one test.
struct Lifetimes {
    int32_t made = 0;
    int32_t destroyed = 0;
    int32_t Alive() const { return made - destroyed; }
};

// A plain UI object that counts its lifetimes.  Its one built-in property,
// "Target", names another object by path: an unresolved path is kept as text
// through the base until Link applies it again, as the style and cursor
// references of the real classes do.
class CountingObject : public UIBaseObject {
public:
    explicit CountingObject(Lifetimes* lifetimes = nullptr) : mLifetimes(lifetimes) {
        if (mLifetimes != nullptr) {
            ++mLifetimes->made;
        }
    }
    ~CountingObject() override {
        if (mLifetimes != nullptr) {
            ++mLifetimes->destroyed;
        }
    }

    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingObject>(mLifetimes); }
    void GetPropertyNames(UIPropertyNameSet& names) const override {
        names.insert("Target");
        UIBaseObject::GetPropertyNames(names);
    }
    bool SetProperty(std::string_view name, const std::u16string& value) override {
        if (UIUtils::EqualsNoCase(name, "Target")) {
            if (value.empty()) {
                mTarget = nullptr;
                return true;
            }
            UIBaseObject* found = GetObjectFromPath(UIUtils::WideToNarrow(value));
            if (found == nullptr) {
                return UIBaseObject::SetProperty(name, value);
            }
            mTarget = found;
            return true;
        }
        return UIBaseObject::SetProperty(name, value);
    }
    bool GetProperty(std::string_view name, std::u16string& out) const override {
        if (UIUtils::EqualsNoCase(name, "Target") && mTarget != nullptr) {
            std::string path;
            GetPathTo(mTarget, path);
            out = UIUtils::NarrowToWide(path);
            return true;
        }
        return UIBaseObject::GetProperty(name, out);
    }

    UIBaseObject* GetTarget() const { return mTarget; }

private:
    Lifetimes* mLifetimes;
    UIBaseObject* mTarget = nullptr;
};

// A record that counts its lifetimes.
class CountingData : public UIData {
public:
    explicit CountingData(Lifetimes* lifetimes) : mLifetimes(lifetimes) { ++mLifetimes->made; }
    ~CountingData() override { ++mLifetimes->destroyed; }

private:
    Lifetimes* mLifetimes;
};

// Records each step per target and finishes after a set number of steps.
class RecordingEffector : public UIEffector {
public:
    explicit RecordingEffector(int32_t stepsToFinish = 1000000, Lifetimes* lifetimes = nullptr)
        : mStepsToFinish(stepsToFinish), mLifetimes(lifetimes) {
        if (mLifetimes != nullptr) {
            ++mLifetimes->made;
        }
    }
    ~RecordingEffector() override {
        if (mLifetimes != nullptr) {
            ++mLifetimes->destroyed;
        }
    }
    UIRef<UIBaseObject> Clone() const override {
        return MakeUIRef<RecordingEffector>(mStepsToFinish, mLifetimes);
    }
    bool Operate(UIBaseObject* target) override {
        steps.push_back(target);
        if (onOperate) {
            onOperate(target);
        }
        return ++mCounts[target] >= mStepsToFinish;
    }

    std::vector<UIBaseObject*> steps;
    std::function<void(UIBaseObject*)> onOperate;

private:
    int32_t mStepsToFinish;
    Lifetimes* mLifetimes;
    std::map<UIBaseObject*, int32_t> mCounts;
};

// Tree builders.
UIRef<UINamespace> MakeNamespace(std::string_view name);
// A new namespace added to the parent (which holds it).
UINamespace* AddNamespace(UIBaseObject& parent, std::string_view name);
// A new counting object added to the parent.
CountingObject* AddObject(UIBaseObject& parent, std::string_view name,
                          Lifetimes* lifetimes = nullptr);
// A record with a name and properties, given as name and value pairs.
UIRef<UIData> MakeRecord(
    std::string_view name,
    std::initializer_list<std::pair<const char*, const char16_t*>> properties = {});
// The names of a container's children, in order.
std::vector<std::string> ChildNames(const UIBaseObject& container);

// Each test gets a fresh manager (destroyed after it, with the global
// clock) and a UI log in a temp folder.
class UITest : public ::testing::Test {
protected:
    UITest();
    ~UITest() override;

    // The lines written to the UI log so far.
    std::vector<std::string> LogLines();

    TempFolder mFolder;
    UILog mLog;

private:
    ScopedService<UILog> mLogSlot;
};

}  // namespace uitest
