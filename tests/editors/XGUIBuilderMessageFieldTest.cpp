/*
 * Checks the three name tables of XGUIBuilderMessageField: each must have its expected length,
 * hold no empty or repeated name, and have known names at sampled indexes.
 */
#include "editors/XGUIBuilderMessageField.h"
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace xguibuildermessagefieldtest
{

TEST (XGUIBuilderMessageField, TablesHoldTheirNamesOnceEachInTheirOrder)
{
    struct Table
    {
        const juce::String* names;
        size_t size;
        // Pairs of index and expected name, sampled from the table.
        std::vector<std::pair<size_t, const char*>> probes;
    };
    const Table tables[] = {
        { XGUIBuilderMessageField::C_valueDataTypeName, std::size (XGUIBuilderMessageField::C_valueDataTypeName),
          { { 0, "Binary Data" }, { 4, "uint64" }, { 8, "int64" }, { 10, "float" }, { 13, "boolean (On/off)" },
            { 16, "Double Quoted ASCII" }, { 19, "ASCII (int32)" } } },
        { XGUIBuilderMessageField::C_checksumDataTypeName, std::size (XGUIBuilderMessageField::C_checksumDataTypeName),
          { { 0, "CheckSum" } } },
        { XGUIBuilderMessageField::C_hardcodeDataTypeName, std::size (XGUIBuilderMessageField::C_hardcodeDataTypeName),
          { { 0, "Binary Data" }, { 1, "ASCII" } } },
    };
    // Expected lengths, in the same order as tables.
    const size_t sizes[] = { 20, 1, 2 };
    for (size_t t = 0; t < std::size (tables); ++t)
    {
        const auto& table = tables[t];
        EXPECT_EQ (table.size, sizes[t]);
        std::set<juce::String> distinct;
        for (size_t i = 0; i < table.size; ++i)
        {
            EXPECT_TRUE (table.names[i].isNotEmpty());
            distinct.insert (table.names[i]);
        }
        // A set keeps one copy of each name, so equal sizes mean no name appears twice.
        EXPECT_EQ (distinct.size(), table.size);
        for (const auto& [index, name] : table.probes)
            EXPECT_EQ (table.names[index], juce::String (name)) << "table " << t << " entry " << index;
    }
}

} // namespace xguibuildermessagefieldtest
