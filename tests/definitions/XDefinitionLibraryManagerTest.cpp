#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"

using D = XDefinitionTestData;

namespace
{
    XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }

    const int controlModeTypes[] = { 2, 5, 6, 9, 10, 11, 13, 14, 15 };
}

TEST (XDefinitionLibraryManager, ControlModeLoadsTheEmbeddedSetAndNoUserFile)
{
    D::useDataFolder();
    EXPECT_FALSE (manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    EXPECT_EQ (manager().XgetLibraryMode(), 1);

    for (auto type : controlModeTypes)
        EXPECT_GT (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << "library type " << type;
    for (auto type : { 0, 1, 3, 4, 7, 8, 12, 16 })
        EXPECT_EQ (manager().XgetLibrary (type)->XgetNumDefinitions(), 0) << "library type " << type;

    // Every embedded definition loads cleanly: no refusal and no duplicate.
    for (const auto& line : D::logLines())
        ADD_FAILURE() << line;
}
