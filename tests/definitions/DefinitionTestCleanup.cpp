#include <gtest/gtest.h>
#include "definitions/XDefinitionLibraryManager.h"

namespace definitiontestcleanup
{

namespace
{
    // Empties the process-wide libraries after the tests, as the runtime does on exit, so that
    // no definition outlives the framework's leak checks at static destruction.
    class XDefinitionCleanupEnvironment : public ::testing::Environment
    {
    public:
        void TearDown() override { XDefinitionLibraryManager::C_Singleton.XcleanupLibraries(); }
    };

    [[maybe_unused]] auto* const cleanupEnvironment = ::testing::AddGlobalTestEnvironment (new XDefinitionCleanupEnvironment());
}

} // namespace definitiontestcleanup
