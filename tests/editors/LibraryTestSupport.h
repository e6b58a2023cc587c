/*
 * Shared helpers for the library display tests. Def and makeDefinition turn a row of test data
 * into a definition of the class its library expects. LibraryFixture resets process-wide state,
 * puts definitions into the singleton library manager and builds the display with make(). The tree
 * helpers walk items by their texts: find follows a slash path, children and leafPaths flatten
 * items to strings for comparison, and dragOf reads a leaf's drag data. Tests call add() before
 * make(), and TearDown drops the display and then clears every listed library, so no definition
 * reaches the next test.
 */
#pragma once
#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "support/TestEnvironment.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "editors/XComponentSelectionDisplay.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

namespace librarytest
{
    // The libraries the object library reads.
    constexpr int C_libraries[] = { VELMAR_DEF_LIB_ORVANE_DEVICE, VELMAR_DEF_LIB_SYSTEM_COMPONENT, VELMAR_DEF_LIB_DSP,
                                    VELMAR_DEF_LIB_CTL, VELMAR_DEF_LIB_CONTROL, VELMAR_DEF_LIB_3RD_PARTY_CONTROL,
                                    VELMAR_DEF_LIB_GENERIC_CONTROL };

    // One definition of the fixture library.
    struct Def
    {
        // Fields follow the order the tests' brace lists use, so a new field belongs at the end.
        int library = VELMAR_DEF_LIB_SYSTEM_COMPONENT;
        juce::uint32 id = 0;
        juce::String desc {};
        juce::String cat1 {};
        juce::String cat2 {};
        // Signed, so a test can give -1, which the tree sorts as an unsigned value.
        int order = 0;
        juce::String manufacturer {};
        // Space-separated edition names, or the keyword for all editions.
        juce::String oem {};
        // Space-separated region names, or "All".
        juce::String region {};
        bool hidden = false;
        // Read only for DSP and logic module definitions; the other classes ignore it.
        bool obsolete = false;
    };

    // Picks the class by library. Any library not listed, the system component library included,
    // gets a system component definition. The name comes from the ID, so ID 70800 gives
    // "DEF_70800". The object is not tracked here: a library or the caller has to own it.
    inline XDragableDefinition* makeDefinition (const Def& d)
    {
        XDragableDefinition* definition = nullptr;
        switch (d.library)
        {
            case VELMAR_DEF_LIB_ORVANE_DEVICE: definition = new XOrvaneDeviceDefinition(); break;
            case VELMAR_DEF_LIB_DSP:
            case VELMAR_DEF_LIB_CTL:
            {
                auto* module = new XDSPModuleDefinition();
                module->obsolete = d.obsolete;
                definition = module;
                break;
            }
            case VELMAR_DEF_LIB_CONTROL:
            case VELMAR_DEF_LIB_3RD_PARTY_CONTROL:
            case VELMAR_DEF_LIB_GENERIC_CONTROL: definition = new XControlDefinition(); break;
            default: definition = new XSystemComponentDefinition(); break;
        }
        definition->definitionID = d.id;
        definition->name = "DEF_" + juce::String (d.id);
        definition->description = d.desc;
        definition->category1 = d.cat1;
        definition->category2 = d.cat2;
        definition->displayOrder = d.order;
        definition->manufacturer = d.manufacturer;
        definition->oem = d.oem;
        definition->region = d.region;
        definition->hidden = d.hidden;
        return definition;
    }

    // Path of texts below an item ("Devices/Speakers/Amplifiers"), the item or null.
    inline juce::TreeViewItem* find (juce::TreeViewItem* item, const juce::String& path)
    {
        auto texts = juce::StringArray::fromTokens (path, "/", "");
        for (const auto& text : texts)
        {
            juce::TreeViewItem* next = nullptr;
            // Branches and leaves both match by text, and the first match wins. Once item is null,
            // every later step stays null and null is returned.
            for (int i = 0; item != nullptr && i < item->getNumSubItems() && next == nullptr; ++i)
            {
                auto* sub = item->getSubItem (i);
                if (auto* branch = dynamic_cast<XTreeBranchItem*> (sub); branch != nullptr && branch->text == text)
                    next = sub;
                else if (auto* leaf = dynamic_cast<XTreeLeafItem*> (sub); leaf != nullptr && leaf->text == text)
                    next = sub;
            }
            item = next;
        }
        return item;
    }

    inline juce::String textOf (juce::TreeViewItem* item)
    {
        // "?" marks an item of neither class, so an unexpected item shows up in a compared string.
        if (auto* branch = dynamic_cast<XTreeBranchItem*> (item))
            return branch->text;
        if (auto* leaf = dynamic_cast<XTreeLeafItem*> (item))
            return leaf->text;
        return "?";
    }

    // The texts of an item's sub-items, in order, joined by "|".
    inline juce::String children (juce::TreeViewItem* item)
    {
        juce::StringArray texts;
        // A null item gives no texts and so an empty string.
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
            texts.add (textOf (item->getSubItem (i)));
        return texts.joinIntoString ("|");
    }

    // Every leaf below an item, by path ("Devices/Speakers/leaf"), depth first.
    inline void leafPaths (juce::TreeViewItem* item, const juce::String& prefix, juce::StringArray& out)
    {
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        {
            auto* sub = item->getSubItem (i);
            // Top-level items get no leading slash because the first call passes an empty prefix.
            const auto path = prefix.isEmpty() ? textOf (sub) : prefix + "/" + textOf (sub);
            // Only leaves are recorded, so an empty branch adds no path at all.
            if (dynamic_cast<XTreeLeafItem*> (sub) != nullptr)
                out.add (path);
            else
                leafPaths (sub, path, out);
        }
    }

    inline juce::StringArray leafPaths (juce::TreeViewItem* item)
    {
        juce::StringArray out;
        leafPaths (item, {}, out);
        return out;
    }

    inline XDragAndDropData* dragOf (juce::TreeViewItem* item, juce::var& keep)
    {
        // The var is kept in the caller's keep, so the returned pointer is read while the
        // description it came from still exists. A null item decodes an empty var.
        keep = item != nullptr ? item->getDragSourceDescription() : juce::var();
        return XDragAndDropData::XfromDescription (keep);
    }

    // A fresh setting state, edition 0, English texts, the look constants, and empty libraries
    // that the test fills before it makes the display.
    struct LibraryFixture : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            // Every test starts in edition 0 and in language 0, whose texts the expected strings
            // are written in.
            XOem::C_CurrentOEM = 0;
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            auto& settings = XSystemSetting::C_Singleton;
            settings.superUser = false;
            // Region 1 keeps the region filter on unless a case changes it. Super user off keeps
            // the super user categories hidden.
            settings.region = 1;
            for (int library : C_libraries)
                manager().XgetLibrary (library)->XcleanupLibraries();
        }

        void TearDown() override
        {
            // The display goes first, before the libraries its leaves point at are cleared.
            display.reset();
            for (int library : C_libraries)
                manager().XgetLibrary (library)->XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        static XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }

        XDragableDefinition* add (const Def& d)
        {
            auto* definition = makeDefinition (d);
            // A rejected definition fails the test with its ID, but the pointer is still returned.
            EXPECT_TRUE (manager().XgetLibrary (d.library)->xaddDefinition (definition)) << d.id;
            return definition;
        }

        void add (std::initializer_list<Def> defs)
        {
            for (const auto& d : defs)
                add (d);
        }

        XComponentSelectionDisplay& make()
        {
            // Replaces any earlier display. The 250 by 500 size gives the layout a real area.
            display = std::make_unique<XComponentSelectionDisplay>();
            display->setBounds (0, 0, 250, 500);
            return *display;
        }

        // Raw pointers into the display's tree, valid only while the display lives.
        juce::TreeViewItem* devices() { return display->devicesBranch; }
        juce::TreeViewItem* others() { return display->otherSystemComponentsBranch; }

        std::unique_ptr<XComponentSelectionDisplay> display;
    };
}
