/*
 * Tests four custom widgets by calling their handlers directly rather than through real input.
 * XClickableLabel must report presses to its listeners without entering edit mode. The rotatable
 * label list must paint one filled row per text, and the rotatable label must apply the right
 * transform. Tree leaf and branch items must give localised tooltips, produce drag descriptions
 * and filter drops by type. XTextEditor must select all its text shortly after gaining focus.
 * Painting goes into an offscreen ARGB image so that single pixels can be inspected.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "gui/widgets/XLabels.h"
#include "gui/widgets/XTreeItems.h"
#include "gui/widgets/XTextEditor.h"
#include "localisation/XTextTables.h"

namespace labelstreeandeditortest
{

namespace
{
    // Counts the press and release reports a clickable label sends.
    struct Clicks : XClickableLabelListener
    {
        void XclickableLabelMouseDown (const juce::MouseEvent&) override { ++downs; }
        void XclickableLabelMouseUp (const juce::MouseEvent&) override { ++ups; }
        int downs = 0, ups = 0;
    };

    // Records each selection as (row, data) and each drop as (insert index, data), in call order.
    struct TreeRecorder : XTreeItemListener
    {
        void XtreeItemSelected (int row, void* data) override { selected.push_back ({ row, data }); }
        void XtreeDropped (int index, void* data) override { dropped.push_back ({ index, data }); }
        std::vector<std::pair<int, void*>> selected, dropped;
    };

    // Records the rectangles a paint routine fills and the text areas it draws into.
    juce::Image paintInto (juce::Component& c)
    {
        // The image is created cleared, so any pixel whose alpha is still 0 afterwards was not
        // painted.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }
}

TEST (LabelsAndTree, ClickableLabelReportsWithoutOpeningItsEditor)
{
    XClickableLabel label;
    Clicks clicks;
    label.XaddClickListener (&clicks);
    // The same listener is added twice, yet each press is reported once, so the duplicate is not
    // registered a second time.
    label.XaddClickListener (&clicks);
    // The label is editable on a single click, yet the press below must not open its editor.
    label.setEditable (true, true);
    label.setSize (100, 20);
    const auto pos = juce::Point<float> (5.0f, 5.0f);
    // A hand-built left-button event at (5, 5) in label coordinates with one click, passed
    // straight to the handlers.
    juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys::leftButtonModifier,
                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label, juce::Time::getCurrentTime(), pos,
                        juce::Time::getCurrentTime(), 1, false);
    label.mouseDown (e);
    label.mouseUp (e);
    EXPECT_EQ (clicks.downs, 1);
    EXPECT_EQ (clicks.ups, 1);
    EXPECT_FALSE (label.isBeingEdited());

    // A label constructed with true gets a multi-line editor in which Return starts a new line.
    XClickableLabel multi (true);
    multi.setSize (100, 40);
    multi.showEditor();
    auto* editor = multi.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_TRUE (editor->getReturnKeyStartsNewLine());
}

TEST (LabelsAndTree, RotatableListRows)
{
    const juce::String texts[] = { "a", "b", "c" };
    const juce::String replacements[] = { "", "B", "" };
    XRotatableLabelList list (juce::Colours::red, juce::Colours::black);
    // The list reads numRows entries from the arrays it points to, so the arrays must outlive the
    // paint.
    list.numRows = 3;
    list.texts = texts;
    list.replacementTexts = replacements;
    list.setSize (100, 60);
    auto image = paintInto (list);
    // Rows filled at (1, 20 i, 98, 19): the gap row 19 and the outer column stay clear.
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (99, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 19).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (98, 18).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (image.getPixelAt (98, 20).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (image.getPixelAt (98, 58).getARGB(), juce::Colours::red.getARGB());

    XRotatableLabel turned;
    // Rotation 1 maps (x, y) on a 40 x 10 label to (y, 40 - x), so (3, 2) becomes (2, 37).
    // Rotation 3 maps it to (40 - y, x), which gives (38, 3).
    turned.rotation = 1;
    turned.setSize (40, 10);
    EXPECT_EQ (juce::Point<float> (3.0f, 2.0f).transformedBy (turned.getTransform()), juce::Point<float> (2.0f, 37.0f));
    XRotatableLabel flipped;
    flipped.rotation = 3;
    flipped.setSize (40, 10);
    EXPECT_EQ (juce::Point<float> (3.0f, 2.0f).transformedBy (flipped.getTransform()), juce::Point<float> (38.0f, 3.0f));
}

TEST (LabelsAndTree, TreeItems)
{
    XTreeLeafItem leaf;
    // A row with no tooltip text gives the fallback message.
    leaf.tooltipRow = 209;
    EXPECT_EQ (leaf.getTooltip(), "*** Unknown Message ***");
    XTooltips::C_Tooltips[9][0] = "English tip";
    // Language 2 has an empty entry for row 9, so the tooltip falls back to the text in column 0.
    XTooltips::C_Tooltips[9][2] = "";
    XTextTables::XsetCurrentLanguage (2);
    leaf.tooltipRow = 9;
    EXPECT_EQ (leaf.getTooltip(), "English tip");
    // The language is reset to 0 so that later tests see the default.
    XTextTables::XsetCurrentLanguage (0);

    int payload = 0;
    leaf.userData = &payload;
    leaf.dragType = 13;
    // A disabled leaf with drag type 13 describes itself with type 0 but keeps its data pointer.
    leaf.enabled = false;
    auto description = leaf.getDragSourceDescription();
    auto* data = XDragAndDropData::XfromDescription (description);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->type, 0);
    EXPECT_EQ (data->data, &payload);

    XTreeBranchItem branch;
    branch.acceptsDrops = true;
    TreeRecorder recorder;
    branch.XaddTreeItemListener (&recorder);
    juce::Component source;
    // Type 10 is accepted, but a drop with a null data pointer notifies no listener.
    juce::DragAndDropTarget::SourceDetails nullDrop (juce::var (new XDragAndDropData (10, nullptr)), &source, {});
    EXPECT_TRUE (branch.isInterestedInDragSource (nullDrop));
    branch.itemDropped (nullDrop, 2);
    EXPECT_TRUE (recorder.dropped.empty());
    juce::DragAndDropTarget::SourceDetails realDrop (juce::var (new XDragAndDropData (10, &payload)), &source, {});
    branch.itemDropped (realDrop, 2);
    ASSERT_EQ (recorder.dropped.size(), 1u);
    EXPECT_EQ (recorder.dropped[0].first, 2);
    // The branch accepts type 10 but not type 13.
    juce::DragAndDropTarget::SourceDetails otherType (juce::var (new XDragAndDropData (13, &payload)), &source, {});
    EXPECT_FALSE (branch.isInterestedInDragSource (otherType));

    juce::TreeView tree;
    auto* root = new XTreeBranchItem();
    auto* child = new XTreeLeafItem();
    root->addSubItem (child);
    tree.setRootItem (root);
    root->setOpen (true);
    child->XaddTreeItemListener (&recorder);
    // Selecting and then deselecting reports only the selection. It is reported at row 1 because
    // the visible root takes row 0.
    child->setSelected (true, true);
    child->setSelected (false, true);
    ASSERT_EQ (recorder.selected.size(), 1u);
    EXPECT_EQ (recorder.selected[0].first, 1);
    // The tree owns the root after setRootItem, and the root owns its child after addSubItem, so
    // this one call frees both.
    tree.deleteRootItem();
}

TEST (LabelsAndTree, TextEditorSelectsAllAfterFocus)
{
    juce::Component parent;
    parent.setSize (200, 100);
    // The parent goes on the desktop so that the editor can take focus and hold a highlighted
    // region.
    parent.addToDesktop (0);
    parent.setVisible (true);
    XTextEditor editor;
    editor.selectAllOnFocus = true;
    editor.setBounds (0, 0, 100, 20);
    parent.addAndMakeVisible (editor);
    editor.setText ("abc", false);
    // focusGained is called directly. The select-all happens later on the message thread, so the
    // loop is pumped until all three characters are highlighted.
    editor.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return editor.getHighlightedRegion() == juce::Range<int> (0, 3); }, 5000));
    // Losing focus clears the highlight.
    editor.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());

    // With empty text there is nothing to select, so the highlight stays empty once the delay has
    // passed.
    editor.setText ({}, false);
    editor.focusGained (juce::Component::focusChangedDirectly);
    XrunUntilTimersDueWithin (100);   // past the editor's 50 ms select-all delay
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
    parent.removeFromDesktop();
}

} // namespace labelstreeandeditortest
