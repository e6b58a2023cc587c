/*
 * Shared helpers and a base fixture for the generic-protocol dialog tests. The helpers drain the
 * message queue, build parameter descriptions, render and compare attribute lists byte by byte,
 * and list the prompt's messages. The fixture resets foundation state and initialises the GUI
 * constants before each test.
 */
#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "definitions/XGenericParameterIDDescription.h"
#include "ids/XGenericAttributeList.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

// What the tests of the generic-protocol dialogs share.
namespace genericdialogtest
{
    // Runs every message posted so far (the lists' asynchronous change notices among them).
    inline void drainMessages()
    {
        // A marker is posted behind everything already queued, so once it runs every earlier
        // message has run. The shared flag stays alive even if the wait gives up before the
        // callback fires.
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        EXPECT_TRUE (XpumpMessageLoopUntil ([done] { return *done; }, 10000));
    }

    inline std::unique_ptr<XGenericParameterIDDescription> description (juce::int32 type, const juce::String& name,
                                                                       const juce::String& defaultText = {})
    {
        auto d = std::make_unique<XGenericParameterIDDescription>();
        d->dataType = type;
        d->name = name;
        d->defaultValue = defaultText;
        return d;
    }

    // The bytes of an attribute as blank-separated hexadecimal pairs.
    inline juce::String bytesOf (const XGenericAttributeList& list, juce::uint32 index)
    {
        const auto* data = list.XgetAttributeData (index);
        // Group size 1 separates every byte with a blank, so the bytes 0x0a and 0x0b read "0a 0b".
        // A null attribute gives an empty string.
        return data == nullptr ? juce::String() : juce::String::toHexString (data, (int) list.lengths[(int) index], 1);
    }

    // Whether two lists are the same: types, lengths, positions and used bytes.
    inline void expectSameAttributes (const XGenericAttributeList& a, const XGenericAttributeList& b)
    {
        EXPECT_EQ (a.count, b.count);
        EXPECT_EQ (a.used, b.used);
        EXPECT_EQ (a.types, b.types);
        EXPECT_EQ (a.lengths, b.lengths);
        EXPECT_EQ (a.positions, b.positions);
        // Only the first used bytes of each buffer are compared, so capacity beyond them cannot
        // make two lists differ.
        EXPECT_EQ (juce::String::toHexString (a.buffer.get(), (int) a.used, 1),
                   juce::String::toHexString (b.buffer.get(), (int) b.used, 1));
    }

    inline juce::StringArray messagesShown (const XScriptedUserPrompt& prompt)
    {
        juce::StringArray texts;
        for (auto& s : prompt.shown)
            texts.add (s.message);
        return texts;
    }

    struct GenericDialogTest : ::testing::Test
    {
        void SetUp() override
        {
            // Foundation state is reset so singletons filled by earlier tests do not leak into
            // this one.
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
        }

        XScriptedUserPrompt prompt;
    };
}
