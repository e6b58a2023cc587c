#pragma once
#include "modules/ModuleTestSupport.h"
#include "support/XSchematicFixture.h"
#include "support/XImageDecoder.h"
#include "modules/XCompilableComponent.h"

namespace compilertest
{
    using namespace moduletest;
    using namespace schematictest;

    inline juce::var decode (const juce::StringArray& arguments) { return XdecodeImage (arguments); }

    inline bool sequencePointersAreNull()
    {
        return XCompilableComponent::C_audioIOBufferSequencePtr == nullptr
            && XCompilableComponent::C_logicIOBufferSequencePtr == nullptr;
    }

    // Each test: a fresh data folder with the log on, the embedded definitions and the test
    // kinds loaded, and a scripted prompt answering Ok.
    class CompilerTest : public ModuleTest
    {
    protected:
        void SetUp() override
        {
            ModuleTest::SetUp();
            ASSERT_TRUE (XdefineTestKinds());
            XSystemSetting::C_Singleton.superUser = false;
            XSystemSetting::C_Singleton.logDSPDebug = false;
        }

        // The texts of the boxes shown, "icon|title|message|ok|cancel".
        Lines boxes() const { return shownBoxes (prompt); }

        XScriptedUserPrompt prompt;
    };
}
