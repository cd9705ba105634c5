/*
 * Turns command lines, whether from the console or replayed from the section's database, into
 * linked records. HandleCommand passes each line to the resource that is loading, and
 * "add_resource" selects the current record that later parent and property lines fill. FindRecord
 * and SetResourceParent start a load when a name is unknown, and its lines come back through
 * HandleCommand, so loads can nest. The loading depth keeps replayed lines from counting as
 * changes.
 */
#include "core/files/Resource.h"

#include <vector>

Resource::Resource(StringRef name, std::string rootDirectory)
    : name_(name), reader_(std::make_unique<AsciiDatabaseReader>(name, std::move(rootDirectory))) {
    RegisterCommand("add_resource", kAddResource);
    RegisterCommand("set_resource_parent", kSetResourceParent);
    RegisterCommand("add_property", kAddProperty);
}

Resource::~Resource() {
    current_ = nullptr;
    records_.clear();
    reader_.reset();
}

ResourceRecord* Resource::Lookup(StringRef name) const {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : it->second.get();
}

ResourceRecord* Resource::FindRecord(StringRef name) {
    if (ResourceRecord* record = Lookup(name)) {
        return record;
    }
    (void)Loading([&] { return reader_->LoadRecord(name); });
    // The load's own result is ignored; a second lookup shows whether its lines created the
    // record.
    return Lookup(name);
}

int Resource::LoadAllRecords() {
    return Loading([&] { return reader_->LoadAllRecords(); });
}

void Resource::ClaimCommands() {
    CommandParser* parser = CommandParser::GetGlobal();
    // One name stands for the three because they are registered together.
    if (parser != nullptr && !parser->IsRegistered(InternName("add_resource"))) {
        RegisterCommand("add_resource", kAddResource);
        RegisterCommand("set_resource_parent", kSetResourceParent);
        RegisterCommand("add_property", kAddProperty);
    }
}

bool Resource::HandleCommand(int id, const ArgList& args) {
    // A record loaded by another resource belongs to that resource: without
    // this hand-on a second "game_objects" database stays empty while the
    // first collects its records.
    Resource& target = sLoadingResource != nullptr ? *sLoadingResource : *this;
    switch (id) {
        case kAddResource:
            target.AddResource(args);
            return true;
        case kSetResourceParent:
            target.SetResourceParent(args);
            return true;
        case kAddProperty:
            target.AddProperty(args);
            return true;
        default:
            return false;
    }
}

void Resource::AddResource(const ArgList& args) {
    if (args.size() != 2) {
        return;
    }
    const StringRef name = InternName(args[1].c_str());
    if (ResourceRecord* existing = Lookup(name)) {
        // Clearing in place keeps the record's address, so children that point to it as their
        // parent stay valid.
        existing->Clear();
        changed_ = changed_ || loading_ == 0;
        current_ = existing;
        return;
    }
    auto record = std::make_unique<ResourceRecord>(name);
    current_ = record.get();
    records_.emplace(name, std::move(record));
}

void Resource::SetResourceParent(const ArgList& args) {
    if (args.size() != 4 || current_ == nullptr) {
        return;
    }
    InternName(args[1].c_str());
    InternName(args[2].c_str());
    // A nested load moves current_ to the parent, so the child is kept here and restored before
    // its remaining property lines arrive. Parents that name each other don't load forever, since
    // "add_resource" has already stored the child and Lookup finds it.
    ResourceRecord* child = current_;
    const StringRef parentName = InternName(args[3].c_str());
    ResourceRecord* parent = Lookup(parentName);
    if (!parent) {
        // Runs the parent's lines; moves current_.
        (void)Loading([&] { return reader_->LoadRecord(parentName); });
        parent = Lookup(parentName);
    }
    current_ = child;
    child->SetParent(parent);
    changed_ = changed_ || loading_ == 0;
}

void Resource::AddProperty(const ArgList& args) {
    // The key is word 2 and the values start at word 3. Fewer than three words would make the
    // unsigned size() - 3 below wrap around.
    if (args.size() < 3 || current_ == nullptr) {
        return;
    }
    const StringRef key = InternName(args[2].c_str());
    std::vector<StringRef> values;
    values.reserve(args.size() - 3);
    for (size_t i = 3; i < args.size(); ++i) {
        values.push_back(InternName(args[i].c_str()));
    }
    current_->SetProperty(key, std::move(values));
    changed_ = changed_ || loading_ == 0;
}
