/*
 * Checks that a project survives a file: a rich project is written, read back and written again,
 * and the two files must match byte for byte. The loaded copy is then compared field by field with
 * the source, covering child order, presets, schedule entries, the control schematic and links
 * between devices. Two tests load layouts lacking parts of the current one, presets placed
 * directly under the project and a bare project, and expect the missing sections to be written and
 * stay the same on a second write. A last test covers the control schematic's buffer count.
 */
#include "containers/ProjectFixture.h"

namespace xprojectroundtriptest
{

using namespace projecttest;

namespace
{
    std::unique_ptr<XProjectContainer> readProject (const juce::String& fileText)
    {
        auto element = firstElement (fileText);
        // EXPECT rather than ASSERT because googletest's ASSERT needs a void function; a parse
        // failure is recorded and an empty project returned.
        EXPECT_NE (element, nullptr);
        auto project = makeProject();
        if (element != nullptr)
        {
            EXPECT_TRUE (project->XloadXML (element.get()));
        }
        return project;
    }
}

TEST (XProjectRoundTrip, EveryKindOfChildPresetAndEntryIsWrittenReadAndWrittenIdentically)
{
    LogCapture log;
    auto original = buildRichProject();
    const auto firstFile = testFile ("project1.xml");
    // Written in the full file form, which begins with an XML declaration and a header element.
    const auto first = writeFile (*original, firstFile, VELMAR_XML_SCHEMATIC);
    ASSERT_TRUE (first.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER"));
    EXPECT_TRUE (xmllintAccepts (firstFile));

    auto loaded = readProject (first);
    const auto second = writeFile (*loaded, testFile ("project2.xml"), VELMAR_XML_SCHEMATIC);
    // The loaded copy must write exactly the same text, so a load followed by a write drops and
    // reorders nothing.
    EXPECT_EQ (second, first);

    // What the file held is in the loaded project.
    ASSERT_EQ (loaded->children.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (loaded->children[i]->objectID, original->children[i]->objectID) << i;
    auto* thirdParty = dynamic_cast<TestDesignDevice*> (loaded->children[12]);
    ASSERT_NE (thirdParty, nullptr);
    // The device keeps the tag it was read from.
    EXPECT_EQ (thirdParty->elementName, "THIRD_PARTY_DEVICE");
    EXPECT_EQ (thirdParty->name, "third party " + C_hardText);
    EXPECT_EQ (loaded->companyName, C_hardText);
    EXPECT_EQ (loaded->key, "k&k");
    EXPECT_EQ (loaded->powerOnPreset, 5);
    EXPECT_EQ (loaded->presetList->children.size(), 5);
    EXPECT_EQ (loaded->presetList->XgetPresetSlotName (5), C_hardText);
    EXPECT_EQ (loaded->presetList->lastOfflinePreset, 200);
    // Options follow the fixed 201 entry with preset ID plus one, so the slot presets loaded here
    // have IDs 0 and 5.
    EXPECT_EQ (loaded->presetList->optionIDs, juce::Array<int> ({ 201, 1, 6 }));
    EXPECT_EQ (loaded->scheduler->children.size(), 5);
    // The smallest int64 time survives being written as text and parsed back.
    EXPECT_EQ (dynamic_cast<XProjectScheduleComponent*> (loaded->scheduler->children[4])->dateTime,
               std::numeric_limits<juce::int64>::min());
    EXPECT_EQ (loaded->controlSchematic->maxIOBuffer, 12);
    EXPECT_EQ (loaded->controlSchematic->children.size(), 1);
    auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (loaded->children[9]);
    ASSERT_NE (dsp, nullptr);
    // Links resolve to the loaded child at index 10, and the null entry stays null.
    EXPECT_EQ (dsp->associatedDevices, juce::Array<XBaseDevice*> ({ dynamic_cast<XBaseDevice*> (loaded->children[10]), nullptr }));
    EXPECT_TRUE (dsp->webOption);
    // Loading does not mark the project modified.
    EXPECT_FALSE (loaded->modified);
}

TEST (XProjectRoundTrip, AnOlderLayoutIsWrittenInTheCurrentOne)
{
    auto older = makeProject();
    // Presets sit directly under the project with no list element; one has no ID, so it reads 200,
    // and one has ID 300, which has no slot.
    auto element = juce::parseXML ("<PROJECT DEF_ID=\"130001\" NAME=\"old\" POWERON_PRESET=\"4\">"
                                   "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"4\" NAME=\"Four\" NOMUTE=\"TRUE\"/>"
                                   "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Two hundred\"/>"
                                   "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"300\" NAME=\"Far\"/>"
                                   "</PROJECT>");
    ASSERT_TRUE (older->XloadXML (element.get()));
    const auto file = testFile ("older.xml");
    const auto first = writeFile (*older, file, VELMAR_XML_SCHEMATIC);
    EXPECT_TRUE (xmllintAccepts (file));
    // The written file gathers them into a preset list element.
    EXPECT_TRUE (first.contains ("<PROJECT_PRESET_LIST")) << first;
    auto loaded = readProject (first);
    EXPECT_EQ (writeFile (*loaded, testFile ("older2.xml"), VELMAR_XML_SCHEMATIC), first);
    EXPECT_EQ (loaded->powerOnPreset, 4);
    // All three presets are kept, including the two without a slot.
    EXPECT_EQ (loaded->presetList->children.size(), 3);
}

TEST (XProjectRoundTrip, ALoadedProjectWithoutItsDocumentsStillWritesThem)
{
    auto project = makeProject();
    auto element = juce::parseXML ("<PROJECT DEF_ID=\"130001\" NAME=\"bare\"/>");
    ASSERT_TRUE (project->XloadXML (element.get()));
    const auto text = elementText (*project);
    EXPECT_TRUE (text.contains ("<PROJECT_PRESET_LIST")) << text;
    EXPECT_TRUE (text.contains ("<SCHEDULER")) << text;
    // All three sections are written although the loaded element held none of them.
    EXPECT_TRUE (text.contains ("<CTL_SCHEMATIC")) << text;
    auto again = makeProject();
    ASSERT_TRUE (again->XloadXML (juce::parseXML (text).get()));
    // Reloading that text and writing again gives it back unchanged.
    EXPECT_EQ (elementText (*again), text);
}

TEST (XProjectRoundTrip, TheControlSchematicKeepsItsBufferCount)
{
    registerProjectTestKinds();
    auto schematic = make<XControlSchematicContainer> (130022);
    // A load without MAX_IO_BUF sets the count to 0, which is still written.
    ASSERT_TRUE (schematic->XloadXML (juce::parseXML ("<CTL_SCHEMATIC DEF_ID=\"130022\" DOC_TITLE=\"t\"/>").get()));
    EXPECT_EQ (schematic->maxIOBuffer, 0);
    EXPECT_TRUE (elementText (*schematic).contains (" DOC_TITLE=\"t\" MAX_IO_BUF=\"0\">")) << elementText (*schematic);
    // Spaces around the number are accepted, and the reload needs no DEF_ID.
    ASSERT_TRUE (schematic->XloadXML (juce::parseXML ("<CTL_SCHEMATIC MAX_IO_BUF=\" -3 \"/>").get()));
    EXPECT_EQ (schematic->maxIOBuffer, -3);
    // The loading state is cleared by the time XloadXML returns.
    EXPECT_FALSE (schematic->XisLoading());
}

} // namespace xprojectroundtriptest
