/*
 * Checks that destroying the test control runs the editors' shut-down cleanup while JUCE is still
 * up. A destroyed-listener is attached to two objects put straight into the static copy buffer,
 * and both side panels are created. After `control.reset()`, the listener count and the singleton
 * pointers show what was cleaned up.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "app/ControlTestSupport.h"
#include "editors/XBaseEditor.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyPanel.h"
#include "model/ModelTestSupport.h"

namespace copybuffershutdowntest
{

using EditorShutdown = XControlFixture;

// The runtime's shut-down deletes what the editors' copy buffer holds and both side panels,
// while the framework is still there.
TEST_F (EditorShutdown, TheRuntimesShutDownEmptiesTheCopyBufferAndDeletesTheSidePanels)
{
    // Counts destruction callbacks, so the test can tell that the buffered objects were deleted
    // and not just dropped from the list.
    struct Watch : XComponentDestroyedListener
    {
        void XcomponentDestroyedHandler (XBaseObject*) override { ++destroyed; }
        int destroyed = 0;
    } watch;
    hosts.ips = { "10.77.0.1" };
    make();
    for (int i = 0; i < 2; ++i)
    {
        auto* copy = new modeltest::TestNamed();
        copy->XaddComponentDestroyedListener (&watch);
        XBaseEditor::C_globalCopyBuffer.add (copy);
    }
    XEditorSidePanels::XcreatePanels();
    // Resetting control runs the shut-down; every check below looks at state it must have left
    // behind.
    control.reset();
    EXPECT_EQ (XObjectPropertyPanel::C_Singleton, nullptr);
    EXPECT_EQ (XComponentSelectionPanel::C_Singleton, nullptr);
    EXPECT_TRUE (XBaseEditor::C_globalCopyBuffer.isEmpty());
    EXPECT_EQ (watch.destroyed, 2);
    // The message manager still exists, which shows the cleanup ran before the framework was torn
    // down.
    EXPECT_NE (juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}

} // namespace copybuffershutdowntest
