/*
 * Drags a library leaf onto a recording surface with the real mouse, end to end through JUCE's
 * drag and drop. DropRecorder accepts any drag whose description decodes into XDragAndDropData and
 * keeps each drop's type, payload and local position. The test puts the surface in a host window's
 * viewport, has the host adopt the side panels, and waits for the window, the pointer and the tree
 * rows. It then checks the single drop against the Fader definition.
 */
#include "editors/LibraryTestSupport.h"
#include "support/XEditorHostWindow.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XEditorSidePanels.h"
#include "editors/RealInputSupport.h"

namespace libraryrealdragtest
{

using namespace librarytest;

namespace
{
    // A surface that takes every drag of the application and keeps what was dropped.
    class DropRecorder : public juce::Component, public juce::DragAndDropTarget
    {
    public:
        // Only descriptions that decode to XDragAndDropData are accepted, so other drags are
        // ignored.
        bool isInterestedInDragSource (const SourceDetails& details) override
        {
            return XDragAndDropData::XfromDescription (details.description) != nullptr;
        }
        void itemDropped (const SourceDetails& details) override
        {
            // Not null here, because JUCE drops only on targets that reported interest in the
            // drag.
            auto* data = XDragAndDropData::XfromDescription (details.description);
            kinds.add (data->type);
            payloads.add (data->data);
            where = details.localPosition;
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

        juce::Array<XDragAndDropType> kinds;
        juce::Array<void*> payloads;
        juce::Point<int> where;
    };
}

// A leaf dragged with the real mouse from the library onto a surface beside it.
TEST_F (LibraryFixture, LibraryRealDragOfALeafHandsTheSurfaceItsKindAndDefinition)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto* fader = add ({ VELMAR_DEF_LIB_CONTROL, 112300, "Fader", "SLIDERS", "", 1 });
    add ({ VELMAR_DEF_LIB_CONTROL, 112301, "Knob", "DIALS", "", 2 });
    XEditorSidePanels::XcreatePanels();
    {
        DropRecorder surface;
        surface.setSize (600, 500);
        XEditorHostWindow host;
        host.setSize (900, 520);
        // Passing false keeps ownership with this block: the surface is a local and must not be
        // deleted by the viewport.
        host.editorViewport.setViewedComponent (&surface, false);
        host.XadoptPanels();
        auto& library = *XComponentSelectionPanel::C_Singleton->libraryTree;
        library.XsetSelectionTree (VELMAR_TREE_CONTROL_PANEL);

        realinput::ShownWindow window (host, "Library drag");
        ASSERT_TRUE (window.waitUntilShown());
        // A press sent before the window is mapped would be lost.
        ASSERT_TRUE (window.waitForPointer());

        auto* leaf = find (library.panelControlRoot.get(), "Sliders/Fader");
        ASSERT_NE (leaf, nullptr);
        auto& tree = *library.treeView;
        // The tree builds its row components later; until there is one per row, the leaf's
        // position is not laid out.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] {
            auto* content = tree.getViewport()->getViewedComponent();
            return content != nullptr && content->getNumChildComponents() == tree.getNumRowsInTree();
        }, 10000));
        // The drag starts at x 30 in the tree, on the vertical centre of the Fader row.
        const auto from = tree.localPointToGlobal (leaf->getItemPosition (true).getCentre().withX (30));
        const auto to = surface.localPointToGlobal (juce::Point<int> (200, 150));

        ASSERT_TRUE (realinput::dragWithRealMouse (tree, from, to));

        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return surface.kinds.size() == 1; }, 10000));
        ASSERT_EQ (surface.kinds.size(), 1);
        EXPECT_EQ (surface.kinds[0], 6);
        EXPECT_EQ (surface.payloads[0], static_cast<XObjectDefinition*> (fader));
        // After the round trip through real input, the drop point may differ from 200,150 by a
        // pixel or two.
        EXPECT_LT (surface.where.getDistanceFrom ({ 200, 150 }), 3);
    }
    // Panels are deleted after the block, once the host window that adopted them is gone.
    XEditorSidePanels::XdeletePanels();
}

} // namespace libraryrealdragtest
