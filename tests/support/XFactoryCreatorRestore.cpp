/*
 * Builds the start-up creator of each class, a later subsystem table overriding an earlier one,
 * adds a null creator for every class the ID table names that no table builds, then registers
 * every entry again.
 */
#include "support/XFactoryCreatorRestore.h"
#include "model/XObjectFactory.h"
#include "model/XObjectIDTable.h"
#include <map>

void XrestoreFactoryCreators()
{
    // The start-up creators, the later table winning as the factory reads them.
    std::map<juce::String, XObjectCreator> original;
    for (int t = 0; t < XObjectFactory::C_numSubsystemTables; ++t)
    {
        const auto* table = XObjectFactory::C_subsystemTables[t];
        for (int i = 0; i < table->numRows; ++i)
            original[table->rows[i].className] = table->rows[i].create;
    }
    // emplace keeps a creator already taken from a table.
    for (const auto& row : XObjectIDTable::XgetRows())
        if (row.className != nullptr)
            original.emplace (row.className, nullptr);
    for (const auto& entry : original)
        XObjectFactory::XregisterCreator (entry.first, entry.second);
}
