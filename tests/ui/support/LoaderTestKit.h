#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "ui/markup/UILoader.h"
#include "ui/support/CountingObject.h"
#include "ui/support/UITest.h"

namespace uitest {

// A creator of counting objects, for tags a test registers.
class CountingCreator : public UILoaderExtension {
public:
    explicit CountingCreator(Lifetimes* lifetimes) : mLifetimes(lifetimes) {}
    UIRef<UIBaseObject> Create() const override { return MakeUIRef<CountingObject>(mLifetimes); }

private:
    Lifetimes* mLifetimes;
};

// A creator that makes nothing (an allocation that failed).
class FailingCreator : public UILoaderExtension {
public:
    UIRef<UIBaseObject> Create() const override { return UIRef<UIBaseObject>(); }
};

// A counting object that records the order its properties are set in.
class OrderProbe : public CountingObject {
public:
    OrderProbe(Lifetimes* lifetimes, std::vector<std::string>* order)
        : CountingObject(lifetimes), mOrder(order) {}
    bool SetProperty(std::string_view name, const std::u16string& value) override {
        mOrder->emplace_back(name);
        return CountingObject::SetProperty(name, value);
    }

private:
    std::vector<std::string>* mOrder;
};

class OrderProbeCreator : public UILoaderExtension {
public:
    OrderProbeCreator(Lifetimes* lifetimes, std::vector<std::string>* order)
        : mLifetimes(lifetimes), mOrder(order) {}
    UIRef<UIBaseObject> Create() const override {
        return MakeUIRef<OrderProbe>(mLifetimes, mOrder);
    }

private:
    Lifetimes* mLifetimes;
    std::vector<std::string>* mOrder;
};

// A loader that records every resource it is asked to read.
class RecordingLoader : public UILoader {
public:
    using UILoader::UILoader;
    bool ReadResource(const std::string& name, std::string& text) override {
        reads.push_back(name);
        return UILoader::ReadResource(name, text);
    }
    std::vector<std::string> reads;
};

// Markup files in a content folder of the test's temp folder (the UI log
// lies outside it).
class LoaderTest : public UITest {
protected:
    LoaderTest() { std::filesystem::create_directories(ContentRoot()); }

    std::string ContentRoot() const { return mFolder.Join("content"); }
    void WriteContent(const std::string& name, const std::string& text) const {
        mFolder.Write("content/" + name, text);
    }
    // True when some line of the UI log equals `line`.
    bool Logged(const std::string& line) {
        for (const std::string& logged : LogLines()) {
            if (logged == line) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace uitest
