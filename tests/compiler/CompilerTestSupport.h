#pragma once
#include "modules/ModuleTestSupport.h"
#include "support/XSchematicFixture.h"
#include "support/XProcessRunner.h"
#include "modules/XCompilableComponent.h"

namespace compilertest
{
    using namespace moduletest;
    using namespace schematictest;

    // Runs the independent image decoder and parses its JSON answer.
    inline juce::var decode (const juce::StringArray& arguments)
    {
        juce::StringArray command { XdebianPython(), juce::String (STARHARBOR_TEST_SOURCE_DIR) + "/images/image_decoder.py" };
        command.addArray (arguments);
        int exitCode = -1;
        const auto output = XrunProcess (command, exitCode);
        EXPECT_EQ (exitCode, 0) << output.toString();
        return juce::JSON::parse (output.toString());
    }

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
