#pragma once
#include "foundation/XJuceHeaders.h"
#include <vector>

// The integer-keyed map of the generic protocol descriptions. Its iteration order is part of
// what the descriptions write, so it is fixed here: a key lives in slot (uint32) key modulo the
// slot count (101 at first), a new entry goes to the front of its slot, and order is slot 0
// first, most recently added first within a slot. An insertion that finds at least one and a
// half entries per slot (151 at 101 slots) doubles the slots first, taking the old slots from
// the last to the first and each slot's entries from front to back, each to the front of its
// new slot.
template <typename ValueType>
class XGenericIntegerMap
{
public:
    explicit XGenericIntegerMap (int initialSlots = C_initialSlots)
        : slots ((size_t) juce::jmax (1, initialSlots))
    {
    }

    XGenericIntegerMap (XGenericIntegerMap&&) noexcept = default;
    XGenericIntegerMap& operator= (XGenericIntegerMap&&) noexcept = default;

    int size() const noexcept { return numEntries; }
    bool isEmpty() const noexcept { return numEntries == 0; }
    int getNumSlots() const noexcept { return (int) slots.size(); }

    bool contains (juce::int32 key) const { return find (key) != nullptr; }

    // The value of the key; null when there is none.
    ValueType* find (juce::int32 key)
    {
        auto& slot = slots[slotOf (key, slots.size())];
        for (auto& entry : slot)
            if (entry.key == key)
                return &entry.value;
        return nullptr;
    }

    const ValueType* find (juce::int32 key) const
    {
        return const_cast<XGenericIntegerMap*> (this)->find (key);
    }

    // Replaces the value of a key that is there (its place stays); adds a new key otherwise.
    void set (juce::int32 key, ValueType value)
    {
        if (auto* existing = find (key))
        {
            *existing = std::move (value);
            return;
        }
        if ((juce::int64) numEntries >= (juce::int64) slots.size() * 3 / 2)
            xgrow();
        slots[slotOf (key, slots.size())].push_back ({ key, std::move (value) });
        ++numEntries;
    }

    // Every entry in map order: visitor (key, value).
    template <typename Visitor>
    void forEach (Visitor&& visitor)
    {
        for (auto& slot : slots)
            for (auto it = slot.rbegin(); it != slot.rend(); ++it)
                visitor (it->key, it->value);
    }

    template <typename Visitor>
    void forEach (Visitor&& visitor) const
    {
        for (const auto& slot : slots)
            for (auto it = slot.rbegin(); it != slot.rend(); ++it)
                visitor (it->key, it->value);
    }

    juce::Array<juce::int32> getKeysInOrder() const
    {
        juce::Array<juce::int32> keys;
        forEach ([&keys] (juce::int32 key, const ValueType&) { keys.add (key); });
        return keys;
    }

    // No entries; the slot count stays.
    void clear()
    {
        for (auto& slot : slots)
            slot.clear();
        numEntries = 0;
    }

    static constexpr int C_initialSlots = 101;

private:
    struct Entry
    {
        juce::int32 key;
        ValueType value;
    };

    // The back of a slot's vector is the front of the slot.
    using Slot = std::vector<Entry>;

    static size_t slotOf (juce::int32 key, size_t numSlots) { return (size_t) ((juce::uint32) key % (juce::uint32) numSlots); }

    void xgrow()
    {
        std::vector<Slot> grown (slots.size() * 2);
        for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
            for (auto entry = slot->rbegin(); entry != slot->rend(); ++entry)
                grown[slotOf (entry->key, grown.size())].push_back (std::move (*entry));
        slots = std::move (grown);
    }

    std::vector<Slot> slots;
    int numEntries = 0;
};
