/*
 * Fills the object library with seven definitions, hosts an editor for a newly made project object
 * beside the side panels, and saves snapshots of the library tree, a search and the minimised
 * panel as test artefacts. After each snapshot it checks row counts, panel geometry and the
 * colours of sample pixels. The editor and host window live in an inner block, so both are
 * destroyed before the side panels are deleted.
 */
#include "editors/LibraryTestSupport.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/surface/XSelectableDisplay.h"

namespace sidepanelscreenshottest
{

using namespace librarytest;

namespace
{
    // Short aliases that keep each definition row below on one line.
    constexpr int S = VELMAR_DEF_LIB_SYSTEM_COMPONENT;
    constexpr int O = VELMAR_DEF_LIB_ORVANE_DEVICE;

    // Waits until the tree view shows a row component for every row its items give (the view
    // builds them asynchronously).
    bool rowsShown (juce::TreeView& tree)
    {
        // True once the viewed content has exactly one child component per tree row; false if the
        // wait runs out first.
        return XpumpMessageLoopUntil ([&tree] {
            auto* content = tree.getViewport()->getViewedComponent();
            return content != nullptr && tree.getNumRowsInTree() > 0
                   && content->getNumChildComponents() == tree.getNumRowsInTree();
        }, 10000);
    }

    // Compares only the red, green and blue channels, ignoring alpha: 100 and 107 count as near,
    // while 100 and 108 do not.
    bool near (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) < 8 && std::abs (a.getGreen() - b.getGreen()) < 8
               && std::abs (a.getBlue() - b.getBlue()) < 8;
    }
}

// The library searching, then minimised, beside a project editor and the property panel.
TEST_F (LibraryFixture, SidePanelScreenshotOfTheLibrarySearchingAndMinimisedBesideAnEditor)
{
    // Three entries name Acme in their last field (71101, 71103 and 71104), which is where the
    // three search results expected below come from.
    add ({ { O, 71100, "Orvane 16x16", "ORVANE", "", 1, "Velmar" },
           { S, 71101, "Wedge 12", "SPEAKER", "", 30, "Acme" },
           { S, 71102, "Wedge 8", "SPEAKER", "", 5, "Other" },
           { S, 71103, "Amp 2x400", "AMPLIFIER", "", 10, "Acme" },
           { S, 71104, "Ceiling mic", "MIC", "", 3, "Acme" },
           { S, 71105, "Rack", "Velmar", "", 2, "Velmar" },
           { S, 71106, "Text label", "DRAWING_ELEMENTS", "", 1 } });
    // ASSERT_NE ends the test here if the factory returns no object for this type.
    std::unique_ptr<XBaseObject> project (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    ASSERT_NE (project, nullptr);
    {
        XSelectableDisplay editor (dynamic_cast<XBaseContainer*> (project.get()));
        editor.editorTiles = true;
        editor.setSize (1200, 900);
        XEditorHostWindow host;
        host.setSize (900, 520);
        host.XsetEditor (&editor);
        auto& panel = *XComponentSelectionPanel::C_Singleton;
        auto& library = *panel.libraryTree;
        ASSERT_EQ (library.shownTreeKind, VELMAR_TREE_PROJECT);

        // The tree itself first, then a search.
        ASSERT_TRUE (rowsShown (*library.treeView));
        auto tree = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (tree, "editors", "library-tree.png"));
        library.searchBox->setText ("acme", false);
        // setText is called without a change notification, so the search handler is invoked
        // directly to run the search.
        library.textEditorTextChanged (*library.searchBox);
        // Asserting the result count first means the row wait below waits for the filtered tree
        // rather than the full one.
        ASSERT_EQ (library.searchResultBranch->getNumSubItems(), 3);
        ASSERT_TRUE (rowsShown (*library.treeView));
        EXPECT_EQ (library.treeView->getNumRowsInTree(), 3);
        auto searching = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (searching, "editors", "library-searching.png"));
        // Title row, library background below the search row, property title on the right.
        EXPECT_TRUE (near (searching.getPixelAt (60, 3), XGUIConstant::C_objectSelectionTitleBackgroundColour));
        EXPECT_TRUE (near (searching.getPixelAt (5, 500), XGUIConstant::C_objectSelectionBackgroundColour));
        EXPECT_TRUE (near (searching.getPixelAt (host.getWidth() - 15, 3), XGUIConstant::C_propertyPanelTitleBackgroundColour));
        // Some dark text in the result rows.
        EXPECT_GT (testpictures::countWhere (searching, { 0, 50, 200, 60 }, [] (juce::Colour c) { return c.getBrightness() < 0.4f; }), 20);

        // Minimising shrinks the panel to the strip width that the host window defines.
        panel.xminimizePanel (true);
        auto minimised = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (minimised, "editors", "library-minimised.png"));
        EXPECT_EQ (panel.getWidth(), XEditorHostWindow::C_minimisedWidth);
        // The strip shows the turned title; the editor starts right after it.
        EXPECT_TRUE (near (minimised.getPixelAt (10, 400), XGUIConstant::C_objectSelectionTitleBackgroundColour));
        // The editor viewport begins at x 20, and the pixel at x 40 is expected to show editor
        // content rather than library background.
        EXPECT_EQ (host.editorViewport.getX(), 20);
        EXPECT_FALSE (near (minimised.getPixelAt (40, 300), XGUIConstant::C_objectSelectionBackgroundColour));
    }
    // The side panels are deleted only after the inner block has destroyed the host and editor.
    XEditorSidePanels::XdeletePanels();
}

} // namespace sidepanelscreenshottest
