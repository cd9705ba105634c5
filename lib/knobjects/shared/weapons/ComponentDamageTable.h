#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class BitStream;

// One damaged component: its value, the factor its owner applies to the
// number the component stands for (absent components count as 1.0), and a
// flag.
struct ComponentDamage {
    uint16_t value = 0;
    float factor = 1.0f;
    bool flag = false;
};

// The damaged components of a weapon or a battle frame, keyed by component
// number, with their stream form: a 16-bit count, then per entry in
// ascending component order the 16-bit component number, the 16-bit value,
// the 32 bits of the float factor and a 1-bit flag.
class ComponentDamageTable {
public:
    using Entries = std::map<int32_t, ComponentDamage>;
    static constexpr int kCountBits = 16;
    static constexpr int kComponentBits = 16;
    static constexpr int kValueBits = 16;
    static constexpr int kFactorBits = 32;

    // Inserts or overwrites.
    void Set(int32_t component, uint16_t value, float factor, bool flag);
    void Remove(int32_t component);
    void Clear() { mEntries.clear(); }
    bool HasEntries() const { return !mEntries.empty(); }
    size_t GetCount() const { return mEntries.size(); }
    bool AnyFlagged() const;
    bool Contains(int32_t component) const { return mEntries.count(component) != 0; }
    // The entry's fields; value 0, factor 1.0, flag false and false when absent.
    bool Get(int32_t component, uint16_t& value, float& factor, bool& flag) const;
    float GetFactor(int32_t component) const;
    float Scale(float x, int32_t component) const { return x * GetFactor(component); }
    // The integer part of n x factor + 0.01 (the 0.01 keeps exact products
    // such as 10 x 0.3 on the whole number; a negative product takes 0.01
    // off instead, so -10 x 0.3 stays -3); truncated toward zero and kept
    // within the result's range (a streamed factor may be anything; NaN
    // gives 0).  Computed in double, so every 32-bit n times 1.0 is n.
    uint32_t ScaleInteger(uint32_t n, int32_t component) const;
    int32_t ScaleInteger(int32_t n, int32_t component) const;
    // Adds every component number of the table to the set.
    void CollectComponents(std::set<int32_t>& components) const;
    const Entries& GetEntries() const { return mEntries; }

    // The stream form.  Component numbers travel in 16 bits: an entry whose
    // number does not fit is left out (logged) so that the count stays true.
    void Write(BitStream& stream) const;
    // Inserts or overwrites the listed entries and leaves others in place.
    // The entries are taken only once all of them were read: a stream that
    // ends early throws the stream's underflow and changes nothing.
    void Read(BitStream& stream);

private:
    Entries mEntries;
};

// A table that exists only from some moment on (a weapon's first damaged
// component, a battle frame's completion).  Every read answers as an empty
// table while there is none.
class OptionalComponentDamage {
public:
    bool Exists() const { return mTable != nullptr; }
    ComponentDamageTable* GetTable() const { return mTable.get(); }
    // The table, made empty first when there is none.
    ComponentDamageTable& Ensure();
    void Replace(std::unique_ptr<ComponentDamageTable> table) { mTable = std::move(table); }
    void Drop() { mTable.reset(); }

    bool Contains(int32_t component) const { return Exists() && mTable->Contains(component); }
    bool HasEntries() const { return Exists() && mTable->HasEntries(); }
    bool AnyFlagged() const { return Exists() && mTable->AnyFlagged(); }
    bool Get(int32_t component, uint16_t& value, float& factor, bool& flag) const;
    float GetFactor(int32_t component) const {
        return Exists() ? mTable->GetFactor(component) : 1.0f;
    }
    float Scale(float x, int32_t component) const { return x * GetFactor(component); }
    int32_t ScaleInteger(int32_t n, int32_t component) const {
        return Exists() ? mTable->ScaleInteger(n, component) : n;
    }
    void CollectComponents(std::set<int32_t>& components) const;

private:
    std::unique_ptr<ComponentDamageTable> mTable;
};

// The name the object model's services use for the same table.
using ComponentDamageSet = ComponentDamageTable;
