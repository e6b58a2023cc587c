/*
 * Loads randomly damaged pages to check that loading and the steps after it cope with bad input.
 * Each iteration copies a fixed seed page and mutates it one to six times. A newly made page then
 * loads the copy, writes it to a file, reloads its background from the image name, and runs an
 * undo sequence around removing a child and adding one. Some iterations also clear the page. The
 * helpers allElements and mutate share only the element tree and the Random object, so a fixed
 * Random seed makes every run replay the same pages.
 */
#include "containers/ContainerTestSupport.h"

namespace xcontainerfuzztest
{

using namespace containertest;

namespace
{
    // The seed holds a nested page component and an EDIT_ATTR element, so mutations can reach tags
    // and attributes at several depths. The nested child reuses COMP_ID 1 under a different
    // parent.
    const char* const C_seed = R"XML(<ORVANE_PANEL DEF_ID="130020" COMP_ID="1" DISPLAY_ORDER="0" NAME="Seed" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="480" PASSWORD="1" AUTO_LOGOUT="TRUE" TIMEOUT_LOGOUT="TRUE" BG_COLOR="navy" BG_IMAGE="bg.png" BG_IMAGE_DATA="12.AAAABBBBCCCCDDDD" SYS="TRUE">
<COMPONENT DEF_ID="112000" COMP_ID="1" DISPLAY_ORDER="0" X="10" Y="10" WIDTH="50" HEIGHT="50" NAME="A"/>
<COMPONENT DEF_ID="112100" COMP_ID="2" DISPLAY_ORDER="1" NAME="B"/>
<COMPONENT DEF_ID="112000" COMP_ID="3" DISPLAY_ORDER="2" NAME="C"/>
<COMPONENT DEF_ID="130024" COMP_ID="4" DISPLAY_ORDER="3" NAME="Inner" BUS_ID="7">
<COMPONENT DEF_ID="112000" COMP_ID="1" NAME="D"/>
</COMPONENT>
<EDIT_ATTR DEF_ID="231001" X="1" SCALE="0.5"/>
</ORVANE_PANEL>)XML";

    // The values mix numeric edge cases (sign, 16-bit and 32-bit bounds, overflow past 64 bits),
    // text that is not a number, both cases of TRUE, count-dot-payload strings with bad counts,
    // and XML special characters that the writer must escape.
    const char* const C_values[] = {
        "", "-1", "0", "1", "3", "65535", "65536", "70015", "112000", "112100", "130020", "130024", "231001", "9999999",
        "2147483647", "-2147483648", "99999999999999999999", "abc", " 12x", "TRUE", "true",
        "-7.AAAA", "2147483647.AB", "5.", "2097152.AB", ".", "3.ABCD", "&<>\"'",
    };
    const char* const C_attributes[] = {
        "DEF_ID", "COMP_ID", "DISPLAY_ORDER", "X", "Y", "WIDTH", "HEIGHT", "NAME", "PASSWORD", "AUTO_LOGOUT", "BG_COLOR",
        "BG_IMAGE", "BG_IMAGE_DATA", "SYS", "CONTAINER_WIDTH", "CONTAINER_HEIGHT", "BUS_ID", "RESOURCE", "DEF_NAME", "SCALE",
    };

    // This is a breadth-first walk. The array grows while it is iterated, so index i reaches
    // children added in earlier rounds. The root is always at index 0.
    juce::Array<juce::XmlElement*> allElements (juce::XmlElement& root)
    {
        juce::Array<juce::XmlElement*> result { &root };
        for (int i = 0; i < result.size(); ++i)
            for (auto* child : result[i]->getChildIterator())
                result.add (child);
        return result;
    }

    void mutate (juce::XmlElement& root, juce::Random& random)
    {
        auto elements = allElements (root);
        // Any element can be picked, the root included. The snapshot is taken before the change,
        // so cases 3 and 4 choose their targets from the tree as it was.
        auto* element = elements[random.nextInt (elements.size())];
        // Cases 0 and 1 share a branch, so setting an attribute is twice as likely as each of the
        // other changes. Default covers only 5.
        switch (random.nextInt (6))
        {
            case 0:
            case 1:
                element->setAttribute (C_attributes[random.nextInt ((int) std::size (C_attributes))],
                                       C_values[random.nextInt ((int) std::size (C_values))]);
                break;
            case 2:
                // This check keeps nextInt from being called with a range of 0.
                if (element->getNumAttributes() > 0)
                    element->removeAttribute (element->getAttributeName (random.nextInt (element->getNumAttributes())));
                break;
            case 3:   // a copy of an element, somewhere
                // The root is never copied. The 400-element cap limits how far repeated deep
                // copies can grow the tree. A fresh copy is added, so the target may be the
                // element itself or one of its descendants without forming a cycle.
                if (element != &root && elements.size() < 400)
                    elements[random.nextInt (elements.size())]->addChildElement (new juce::XmlElement (*element));
                break;
            case 4:   // nesting: the element moves into a new page component
                if (element != &root && elements.size() < 400)
                {
                    auto* wrapper = new juce::XmlElement ("COMPONENT");
                    wrapper->setAttribute ("DEF_ID", random.nextBool() ? "130020" : "130023");
                    // The original stays where it was. Only its copy goes into the wrapper, which
                    // gets one of two page-kind DEF_IDs.
                    wrapper->addChildElement (new juce::XmlElement (*element));
                    elements[random.nextInt (elements.size())]->addChildElement (wrapper);
                }
                break;
            default:
                // Renaming tags, the root's included, makes elements whose tag does not match what
                // the page or its parent accepts.
                element->setTagName (random.nextBool() ? "COMPONENT" : "EDIT_ATTR");
                break;
        }
    }
}

// Mutated page elements are loaded, written, edited, undone and cleared without a crash or
// a leak (run under AddressSanitizer by the sanitizer script).
TEST (XContainerFuzz, MutatedPagesLoadWriteAndClear)
{
    registerContainerTestKinds();
    // Reloading the background resolves names against the data folder, so the folder points at a
    // test folder before the loop.
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.dataFolder = XmakeTestFolder ("data").getFullPathName();
    const auto seed = juce::parseXML (C_seed);
    ASSERT_NE (seed, nullptr);
    juce::Random random (20240917);
    const auto file = testFile ("fuzz.xml");
    int loaded = 0;

    for (int iteration = 0; iteration < 1500; ++iteration)
    {
        // A fresh copy each iteration keeps damage from piling up across iterations.
        juce::XmlElement element (*seed);
        const int mutations = 1 + random.nextInt (6);
        for (int m = 0; m < mutations; ++m)
            mutate (element, random);

        // The page kind is chosen independently of the element's DEF_ID, so a page is often asked
        // to load another family's element.
        auto page = makePage (random.nextBool() ? 130020 : 130024);
        ASSERT_NE (page, nullptr);
        if (page->XloadXML (&element))
            ++loaded;

        // The rest of the iteration runs whether or not the load succeeded, so it also works on
        // pages that stopped loading part-way.
        writeFile (*page, file);
        juce::String message;
        page->XloadBackgroundImageDataFromImageName (message);

        if (! page->children.isEmpty())
        {
            auto* child = page->children[random.nextInt (page->children.size())];
            // The child is recorded for undo before the group removes it. Two undo actions then
            // run after a new control has been added outside the group.
            page->XpushUndoBufferStart();
            page->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);
            {
                const XUndoableContainer::ScopedGroup group (page.get());
                page->XremoveChild (child);
            }
            addChild<TestControl> (*page, C_controlID);
            page->XperformUndoAction();
            page->XperformUndoAction();
        }
        if (random.nextBool())
            page->XclearContainer();
    }
    // At least 150 of the 1500 loads must succeed, so a mutation mix that always breaks loading
    // fails the test instead of leaving it with nothing to check.
    EXPECT_GT (loaded, 150);
}

} // namespace xcontainerfuzztest
