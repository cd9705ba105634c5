#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/ResourceRecord.h"
#include "core/text/CommandParser.h"

// A named database of records with properties and parents (the program's
// "game_objects"), filled by the console commands "add_resource",
// "set_resource_parent" and "add_property". Unknown records are loaded on
// demand from the section's text database, whose lines run those commands.
class Resource : public CommandParserInterface {
public:
    enum CommandId { kAddResource = 0, kSetResourceParent = 1, kAddProperty = 2 };

    // Creates the section's reader (loose folders below rootDirectory, the
    // current directory when empty) and registers the three commands; only
    // the first resource to register them receives console lines. Lines that
    // a resource's own load replays always reach that resource, whichever
    // resource owns the commands (tests and tools may keep more than one).
    explicit Resource(StringRef name, std::string rootDirectory = {});
    ~Resource() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // The record, loaded through the reader when not known yet; null when the
    // section doesn't hold it.
    ResourceRecord* FindRecord(StringRef name);
    // Loads every record of the section; returns their number.
    int LoadAllRecords();

    StringRef GetName() const { return name_; }
    ResourceRecord* GetCurrentRecord() const { return current_; }
    size_t GetRecordCount() const { return records_.size(); }
    // The records held so far, in the resource's order.
    const std::map<StringRef, std::unique_ptr<ResourceRecord>>& GetRecords() const {
        return records_;
    }
    AsciiDatabaseReader& GetReader() { return *reader_; }

    // Set when a line from outside this resource's own loads (the console or
    // a batch file) restarts a known record with "add_resource" or gives the
    // current record a property or a parent. Loads through FindRecord and
    // LoadAllRecords (which replays records known already) leave it alone.
    // The client object manager reads and clears it once per frame.
    bool IsChanged() const { return changed_; }
    void ClearChanged() { changed_ = false; }

private:
    ResourceRecord* Lookup(StringRef name) const;
    // Runs a load through the reader; lines it replays are a load, not a change.
    template <typename Load>
    auto Loading(Load&& load) {
        ClaimCommands();
        ++loading_;
        struct Done {
            int& depth;
            Resource*& loadingResource;
            Resource* previous;
            ~Done() {
                --depth;
                loadingResource = previous;
            }
        } done{loading_, sLoadingResource, sLoadingResource};
        sLoadingResource = this;
        return load();
    }
    // Registers the three commands again when their owner has gone.
    void ClaimCommands();
    // The resource whose load is replaying lines right now; the commands'
    // owner hands those lines on to it.
    inline static Resource* sLoadingResource = nullptr;
    void AddResource(const ArgList& args);
    void SetResourceParent(const ArgList& args);
    void AddProperty(const ArgList& args);

    StringRef name_;
    std::map<StringRef, std::unique_ptr<ResourceRecord>> records_;
    ResourceRecord* current_ = nullptr;
    std::unique_ptr<AsciiDatabaseReader> reader_;
    bool changed_ = false;
    int loading_ = 0;
};
