/*
 * Fuzzes project loading by copying a parsed seed project, applying one to six random edits to its
 * XML tree and loading the result into a fresh project each time. allElements flattens the tree,
 * and mutate picks one element from it to change an attribute, drop one, duplicate the element,
 * retag it or strip its children, drawing names and values from the three fixed tables. After each
 * load the project is written to a file and put through a fixed sequence of editing calls, so
 * these paths run whether the load succeeded or not.
 */
#include "containers/ProjectFixture.h"

namespace xprojectfuzztest
{

using namespace projecttest;

namespace
{
    // Values covering empty text, signs, 16-bit and 32-bit limits, numbers past the 64-bit range,
    // non-numeric text and XML special characters, plus numbers used as DEF_ID values in the other
    // tests.
    const char* const C_values[] = {
        "", "-1", "0", "1", "5", "199", "200", "201", "1000", "65535", "65536", "70000", "130001", "130017", "130022",
        "701008", "701003", "78101", "78103", "9999999", "2147483647", "-2147483648", "9223372036854775808",
        "-99999999999999999999", "abc", " 12x", "TRUE", "true", "1 2 3 -1 65536", "&<>\"'",
    };
    // Drawn for the attribute edit: a name the element already has gets its value replaced, and
    // any other name adds a new attribute.
    const char* const C_attributes[] = {
        "DEF_ID", "COMP_ID", "DISPLAY_ORDER", "NAME", "ID", "NOMUTE", "PRESET_ID", "DATETIME", "END_DATE", "TYPE",
        "POWERON_PRESET", "PROJECT_TYPE", "LAST_ONLINE", "LAST_OFFLINE", "MAX_IO_BUF", "GLINTA_ID", "SCHEDULE_OPTION",
        "CONTROLLER_OPTION", "CONTAINER_WIDTH", "X", "WIDTH", "PRECISION",
    };
    // Used by the retag edit, so an inner element can become another element kind seen in the
    // project files of these tests.
    const char* const C_tags[] = {
        "PROJECT_PRESET_LIST", "PROJECT_PRESET", "SCHEDULER", "SCHEDULE_OBJECT", "CTL_SCHEMATIC", "COMPONENT",
        "ORVANE_DSP_DEVICE", "ORVANE_CONTROL_DEVICE", "THIRD_PARTY_DEVICE", "KALIMBRE_SITE_MASTER_DEVICE", "EDIT_ATTR",
    };

    juce::Array<juce::XmlElement*> allElements (juce::XmlElement& root)
    {
        juce::Array<juce::XmlElement*> result { &root };
        // result.size() is read again on every pass, so children appended inside the loop are
        // visited too; this gives breadth-first order with root at index 0.
        for (int i = 0; i < result.size(); ++i)
            for (auto* child : result[i]->getChildIterator())
                result.add (child);
        return result;
    }

    void mutate (juce::XmlElement& root, juce::Random& random)
    {
        auto elements = allElements (root);
        // elements always holds at least the root, so the bound passed to nextInt is never zero.
        auto* element = elements[random.nextInt (elements.size())];
        // Six outcomes, with cases 0 and 1 sharing the attribute edit, so it is picked twice as
        // often as each other edit.
        switch (random.nextInt (6))
        {
            case 0:
            case 1:
                element->setAttribute (C_attributes[random.nextInt ((int) std::size (C_attributes))],
                                       C_values[random.nextInt ((int) std::size (C_values))]);
                break;
            case 2:
                // Elements without attributes are skipped, so the drawn index is always valid.
                if (element->getNumAttributes() > 0)
                    element->removeAttribute (element->getAttributeName (random.nextInt (element->getNumAttributes())));
                break;
            case 3:
                // The root is never copied, and no copy is made once the tree holds 400 elements.
                // The copy is built before addChildElement, so the target may be the element
                // itself or one of its descendants without the copy containing itself.
                if (element != &root && elements.size() < 400)
                    elements[random.nextInt (elements.size())]->addChildElement (new juce::XmlElement (*element));
                break;
            case 4:
                // The root keeps its tag; only inner elements are renamed.
                if (element != &root)
                    element->setTagName (C_tags[random.nextInt ((int) std::size (C_tags))]);
                break;
            default:
                if (element != &root)
                    element->deleteAllChildElements();
                break;
        }
    }
}

// Mutated project files are read, written, edited and cleared without a crash or a leak (run
// under AddressSanitizer by the sanitizer script).
TEST (XProjectFuzz, MutatedProjectsLoadWriteAndClear)
{
    LogCapture log;
    auto seedProject = buildRichProject();
    const auto seedText = elementText (*seedProject, "seed.xml");
    const auto seed = juce::parseXML (seedText);
    ASSERT_NE (seed, nullptr);
    // Fixed seed, so every run makes the same 600 mutated files.
    juce::Random random (31415);
    const auto file = testFile ("fuzz.xml");
    int loaded = 0;

    for (int iteration = 0; iteration < 600; ++iteration)
    {
        // A fresh copy of the seed each iteration, so edits never pile up across iterations.
        juce::XmlElement element (*seed);
        const int mutations = 1 + random.nextInt (6);
        for (int m = 0; m < mutations; ++m)
            mutate (element, random);

        auto project = makeProject();
        ASSERT_NE (project, nullptr);
        // The load result is counted but not required: the calls below also run on projects whose
        // load failed part way.
        if (project->XloadXML (&element))
            ++loaded;
        writeFile (*project, file);

        // What a design tool does next with a project read from a file.
        project->XregenerateMissingPresetEntry();
        juce::String presetName ("Fuzz preset");
        // IDs 0 to 255 include both accepted IDs and the 200 and 201 that XaddProjectPresetData
        // refuses.
        project->presetList->XaddProjectPresetData ((juce::uint16) random.nextInt (256), presetName, random.nextBool());
        juce::Array<XProjectScheduleComponent*> entries;
        project->scheduler->XfillScheduleList (entries, random.nextBool());
        XPropertyDataList properties;
        project->XloadPropertyAttributes (properties, true, true);
        if (! project->children.isEmpty())
            project->XremoveChild (project->children[random.nextInt (project->children.size())]);
        if (random.nextBool())
            project->XperformUndoAction();
        if (random.nextBool())
        {
            project->XclearContainer();
            project->presetList->XclearContainer();
        }
    }
    // Over 100 of the 600 loads must succeed, so the edits do not merely produce files the loader
    // rejects outright.
    EXPECT_GT (loaded, 100);
}

} // namespace xprojectfuzztest
