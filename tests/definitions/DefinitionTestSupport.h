#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "foundation/XSystemSetting.h"

// A data folder under the test HOME with logging to file on, and readers for the log and
// for XML written inline.
struct XDefinitionTestData
{
    static juce::File dataFolder()
    {
        auto folder = XTestEnvironment::home().getChildFile ("data");
        folder.createDirectory();
        return folder;
    }

    // Points the settings at the test data folder and switches the log file on.
    static void useDataFolder()
    {
        XSystemSetting::XguardInitialized();
        XSystemSetting::C_Singleton.dataFolder = dataFolder().getFullPathName();
        XSystemSetting::C_Singleton.logToFile = true;
    }

    static juce::StringArray logLines()
    {
        juce::StringArray lines;
        lines.addLines (dataFolder().getChildFile ("OrvaneSystem.log").loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    static int countLogLines (const juce::String& fragment)
    {
        int n = 0;
        for (const auto& line : logLines())
            if (line.contains (fragment))
                ++n;
        return n;
    }

    static std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
    {
        auto element = juce::XmlDocument::parse (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    // What a definition writes, as text (written through a file, as the writers expect).
    template <typename Writable>
    static juce::String writtenText (Writable& object)
    {
        juce::TemporaryFile temp;
        {
            juce::FileOutputStream out (temp.getFile());
            EXPECT_TRUE (object.XupdateXML (&out));
        }
        return temp.getFile().loadFileAsString();
    }

    static juce::File userProtocolFile()
    {
        return dataFolder().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
    }

    // A library file around the given DEFINITION elements.
    static juce::String libraryText (const juce::String& definitions, int xmlType = 4)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\""
             + juce::String (xmlType) + "\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\">\n</VELMAR_HEADER>\n<LIBRARY>\n"
             + definitions + "\n</LIBRARY>\n</VELMAR>\n";
    }
};
