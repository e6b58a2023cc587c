/*
 * Helpers that turn XML text into XGenericProtocolDefinition objects and turn those objects back
 * into text. Tests use them to load a fixture or library, round-trip one protocol through its
 * writer, and frame several protocols as one library file that xmllint then checks. Loading goes
 * through XloadXML on a fresh definition. Writing goes through a file stream, because the writers
 * take a juce::FileOutputStream. Failures are reported as gtest expectations or assertions, so a
 * caller keeps running and may get an empty or unloaded definition back.
 */
#pragma once
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XUtility.h"
#include "support/FoundationTestSupport.h"

// Loading, writing and checking generic protocol definitions in the description tests.
namespace generictest
{
    inline juce::File fixtureFile()
    {
        // The path is resolved from the directory the STARHARBOR_TEST_SOURCE_DIR macro names, not
        // from the working directory the tests run in.
        return juce::File (STARHARBOR_TEST_SOURCE_DIR).getChildFile ("definitions/data/GenericProtocolFixture.xml");
    }

    // Every DEFINITION of a library text, each loaded into its own protocol definition.
    inline void loadLibraryText (const juce::String& text, juce::OwnedArray<XGenericProtocolDefinition>& protocols)
    {
        auto root = juce::XmlDocument::parse (text);
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // with the array unchanged unless it checks for a fatal failure.
        ASSERT_NE (root, nullptr);
        auto* library = root->getChildByName ("LIBRARY");
        ASSERT_NE (library, nullptr);
        // Only DEFINITION children of LIBRARY are visited. Each one gets its own array-owned
        // definition whatever XloadXML returns, so the array size counts elements, not accepted
        // loads.
        for (auto* element : library->getChildWithTagNameIterator ("DEFINITION"))
        {
            auto* protocol = protocols.add (new XGenericProtocolDefinition());
            protocol->XloadXML (element);
        }
    }

    // A library file with the protocols, written as the export writes it.
    inline bool writeLibraryFile (const juce::File& file, const juce::OwnedArray<XGenericProtocolDefinition>& protocols)
    {
        // juce::FileOutputStream appends to an existing file, so the file is deleted first to keep
        // old content from staying in front of the new library.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // The header, each protocol and the footer are written in that order; the first writer
        // that fails stops the write and leaves a partial file.
        if (! XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&out))
            return false;
        for (auto* protocol : protocols)
            if (! protocol->XupdateXML (&out))
                return false;
        return XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&out);
    }

    inline bool xmllintAccepts (const juce::File& file)
    {
        juce::String output;
        // An exit code of 0 counts as acceptance; anything else fails the test with xmllint's
        // output attached and returns false so the caller can stop early.
        const int code = XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &output);
        EXPECT_EQ (code, 0) << output;
        return code == 0;
    }

    // A protocol definition loaded from the attributes and children of one DEFINITION.
    inline std::unique_ptr<XGenericProtocolDefinition> loadDefinition (const juce::String& attributes, const juce::String& children = {})
    {
        // ID 2500001 and NAME p are fixed, so callers pass only the attributes under test; if the
        // text does not parse, an unloaded definition is returned.
        auto element = juce::XmlDocument::parse ("<DEFINITION ID=\"2500001\" NAME=\"p\" " + attributes + ">" + children + "</DEFINITION>");
        EXPECT_NE (element, nullptr) << attributes << children;
        auto protocol = std::make_unique<XGenericProtocolDefinition>();
        if (element != nullptr)
            protocol->XloadXML (element.get());
        return protocol;
    }

    // The protocol written and read back.
    inline std::unique_ptr<XGenericProtocolDefinition> reloaded (XGenericProtocolDefinition& protocol)
    {
        // writtenText sends the XupdateXML output through a temporary file; parsing it and loading
        // a fresh definition shows which fields survive the writer.
        auto element = juce::XmlDocument::parse (XDefinitionTestData::writtenText (protocol));
        EXPECT_NE (element, nullptr);
        auto copy = std::make_unique<XGenericProtocolDefinition>();
        if (element != nullptr)
            copy->XloadXML (element.get());
        return copy;
    }

    // What an element writer writes.
    inline juce::String writtenBy (const std::function<bool (juce::FileOutputStream*)>& writer)
    {
        juce::TemporaryFile temp;
        {
            // The stream lives in its own block so it is flushed and closed before the file is
            // read back; reading inside the block could miss buffered bytes.
            juce::FileOutputStream out (temp.getFile());
            EXPECT_TRUE (writer (&out));
        }
        return temp.getFile().loadFileAsString();
    }
}
