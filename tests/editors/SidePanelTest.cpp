/*
 * Tests the two shared side panels that editors refresh: a property sheet panel and a component
 * library panel. Both are singletons that the first refresh creates and later refreshes reuse.
 * XEditorSidePanels::XupdateForEditor hands an editor's selection, editing flag, drag-and-drop
 * flag and container to the sheet, and picks the library's tree kind. The Publisher template logs
 * each property request, so the tests can see which selection reached the sheet. Other tests drive
 * the panels through button clicks, sizing and simulated border drags, then check how
 * XEditorHostWindow places the panels beside an editor.
 */
#include "editors/LibraryTestSupport.h"
#include "support/XEditorHostWindow.h"
#include "containers/XDocumentContainer.h"
#include "containers/XUndoableContainer.h"
#include "editors/XBaseEditor.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XSelectableDisplay.h"
#include "gui/widgets/XWindows.h"

namespace sidepaneltest
{

using namespace librarytest;

namespace
{
    // The one property every Publisher reports; the tests look up its slot and its widget by this
    // id.
    constexpr VelmarPropertyID C_property = VELMAR_PROP_WIDTH;

    // A GUI object of a kind that publishes one property and notes what it was asked.
    template <typename Base>
    class Publisher : public Base
    {
    public:
        // Keeps a reference to the caller's log, so the log must outlive the publisher; Base is
        // built with a null argument.
        Publisher (juce::StringArray& log, juce::String tag, juce::var value)
            : Base (nullptr), calls (log), name (std::move (tag)), shown (std::move (value)) {}

        // Adds one log entry per call, made of the tag and the flags, e.g. "block A editing" or
        // "pin viewing dnd". It then adds C_property with the stored value and returns true.
        bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override
        {
            calls.add (name + (editing ? " editing" : " viewing") + (dragAndDrop ? " dnd" : ""));
            list.XaddPropertyData (C_property, false, shown);
            return true;
        }

        juce::StringArray& calls;
        juce::String name;
        juce::var shown;
    };

    // Builds a left-button event on the component at position, with down as the press point; it
    // counts as a drag only when the two points differ.
    juce::MouseEvent mouse (juce::Component& component, juce::Point<float> position, juce::Point<float> down)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, juce::Time::getCurrentTime(), down,
                                 juce::Time::getCurrentTime(), 1, position != down);
    }

    // Drags a panel's resize border from a point by a distance, in the border's coordinates.
    void dragBorder (juce::ResizableBorderComponent& border, juce::Point<float> from, float dx)
    {
        // The mouse handlers are called through a juce::Component reference, where they are
        // public; ResizableBorderComponent declares its overrides protected.
        juce::Component& target = border;
        // Press, drag and release use the same offset, so the border applies dx once, measured
        // from the press point.
        target.mouseDown (mouse (border, from, from));
        target.mouseDrag (mouse (border, from.translated (dx, 0.0f), from));
        target.mouseUp (mouse (border, from.translated (dx, 0.0f), from));
    }

    // Creates two objects from type codes and keeps them as project and page; the tests reach
    // their containers through containerOf.
    struct SidePanelFixture : LibraryFixture
    {
        void SetUp() override
        {
            LibraryFixture::SetUp();
            // The factory returns a raw pointer, and reset takes ownership of it.
            project.reset (XBaseObject::XcreateObject (130001, nullptr, nullptr));
            page.reset (XBaseObject::XcreateObject (130020, nullptr, nullptr));
            ASSERT_NE (project, nullptr);
            ASSERT_NE (page, nullptr);
        }

        void TearDown() override
        {
            // Deleting the panels resets both singletons, which the first test expects to be null.
            // This runs before the objects go because the sheet still refers to the last editor
            // and its undo container.
            XEditorSidePanels::XdeletePanels();
            page.reset();
            project.reset();
            LibraryFixture::TearDown();
        }

        static XBaseContainer* containerOf (const std::unique_ptr<XBaseObject>& object)
        {
            // Yields null when the object is not a container.
            return dynamic_cast<XBaseContainer*> (object.get());
        }

        // Both accessors dereference the singletons, so call them only after a refresh or
        // XcreatePanels has made the panels.
        XObjectPropertyDisplay& sheet() { return *XObjectPropertyPanel::C_Singleton->sheet; }
        XComponentSelectionDisplay& library() { return *XComponentSelectionPanel::C_Singleton->libraryTree; }

        std::unique_ptr<XBaseObject> project;
        std::unique_ptr<XBaseObject> page;
    };
}

// The first refresh creates both panels unparented, and for the project the library shows the tree
// rooted at systemByManufacturerRoot.
TEST_F (SidePanelFixture, SidePanelFirstRefreshMakesBothPanelsAndLaterEditorsReuseThem)
{
    EXPECT_EQ (XObjectPropertyPanel::C_Singleton, nullptr);
    EXPECT_EQ (XComponentSelectionPanel::C_Singleton, nullptr);
    XSelectableDisplay projectEditor (containerOf (project));
    XEditorSidePanels::XupdateForEditor (projectEditor, true);
    auto* propertyPanel = XObjectPropertyPanel::C_Singleton;
    auto* libraryPanel = XComponentSelectionPanel::C_Singleton;
    ASSERT_NE (propertyPanel, nullptr);
    ASSERT_NE (libraryPanel, nullptr);
    // Created panels have no parent until a host window adopts them.
    EXPECT_EQ (propertyPanel->getParentComponent(), nullptr);
    EXPECT_EQ (libraryPanel->getParentComponent(), nullptr);
    EXPECT_EQ (library().shownTreeKind, VELMAR_TREE_PROJECT);
    EXPECT_EQ (library().treeView->getRootItem(), library().systemByManufacturerRoot.get());

    XSelectableDisplay pageEditor (containerOf (page));
    // A page editor reuses the same panels and switches the tree to the control panel kind. With
    // nothing selected, the sheet shows the editor itself.
    XEditorSidePanels::XupdateForEditor (pageEditor, false);
    EXPECT_EQ (XObjectPropertyPanel::C_Singleton, propertyPanel);
    EXPECT_EQ (XComponentSelectionPanel::C_Singleton, libraryPanel);
    EXPECT_EQ (library().shownTreeKind, VELMAR_TREE_CONTROL_PANEL);
    EXPECT_EQ (sheet().ownPropertiesObject.get(), static_cast<XComponent*> (&pageEditor));

    // An editor without a container refreshes the sheet and leaves the tree.
    XSelectableDisplay bare (nullptr);
    XEditorSidePanels::XupdateForEditor (bare, true);
    EXPECT_EQ (library().shownTreeKind, VELMAR_TREE_CONTROL_PANEL);
    EXPECT_EQ (sheet().ownPropertiesObject.get(), static_cast<XComponent*> (&bare));
    // Without a container there is no undo container for edits made in the sheet.
    EXPECT_EQ (sheet().undoContainer, nullptr);
}

// Which selection the sheet edits: components before links before IO points, else the editor.
TEST_F (SidePanelFixture, SidePanelTheSheetEditsTheFirstNonEmptySelection)
{
    juce::StringArray calls;
    Publisher<XGUISizableComponent> blockA (calls, "block A", 1), blockB (calls, "block B", 1);
    Publisher<XGUILink> link (calls, "link", 2);
    Publisher<XGUIIO> pin (calls, "pin", 3);
    XSelectableDisplay editor (containerOf (project));
    // Turned off so that the sheet's copy of the flag can be checked below.
    editor.supportDragAndDrop = false;

    // Each case sets the three selection lists and expects the joined call log, plus whether the
    // sheet falls back to the editor's own properties.
    struct Case
    {
        const char* name;
        juce::Array<XGUISizableComponent*> components;
        juce::Array<XGUILink*> links;
        juce::Array<XGUIIO*> pins;
        const char* calls;
        bool own;
    };
    // In the second case both components are asked in selection order and the null entry is
    // skipped. The pin list is ignored because components win.
    const Case cases[] = {
        { "component and link", { &blockA }, { &link }, {}, "block A editing", false },
        { "two components, a null entry skipped", { &blockB, nullptr, &blockA }, {}, { &pin }, "block B editing|block A editing", false },
        { "links only", {}, { &link }, { &pin }, "link editing", false },
        { "pins only", {}, {}, { &pin }, "pin editing", false },
        { "nothing", {}, {}, {}, "", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared per case, so the log holds only this refresh's requests.
        calls.clear();
        editor.selectedComponents = c.components;
        editor.selectedLinks = c.links;
        editor.selectedIOs = c.pins;
        XEditorSidePanels::XupdateForEditor (editor, true);
        EXPECT_EQ (calls.joinIntoString ("|"), c.calls);
        auto& s = sheet();
        // own is true only when all three lists are empty; the sheet then shows the editor's own
        // properties.
        EXPECT_EQ (s.ownPropertiesObject.get() != nullptr, c.own);
        // At most one list is filled.
        EXPECT_LE ((int) ! s.selectedComponents.isEmpty() + (int) ! s.selectedLinks.isEmpty()
                       + (int) ! s.selectedIOPoints.isEmpty() + (int) c.own, 1);
        EXPECT_TRUE (s.editingState);
        EXPECT_FALSE (s.supportDragAndDrop);
        // The sheet's undo container is the project container, whatever is selected.
        EXPECT_EQ (s.undoContainer, dynamic_cast<XUndoableContainer*> (containerOf (project)));
    }
    // A non-null value proves the project container is undoable, so the per-case equality did not
    // just compare null with null.
    EXPECT_NE (sheet().undoContainer, nullptr);

    // The flags reach the objects; the record starts empty at each hand-over.
    calls.clear();
    // Switching to viewing with drag-and-drop on shows that both flags reach the publisher.
    editor.supportDragAndDrop = true;
    editor.selectedComponents = { &blockA };
    editor.selectedLinks.clear();
    editor.selectedIOs.clear();
    XEditorSidePanels::XupdateForEditor (editor, false);
    EXPECT_EQ (calls.joinIntoString ("|"), "block A viewing dnd");
    // With only one object selected, its value is not marked as multiple.
    EXPECT_FALSE (sheet().propertyList.slots[C_property].multiple);
    // Only the published property is shown after this hand-over, so nothing from the earlier cases
    // lingers in propertyShown.
    for (int p = 0; p < VELMAR_PROPERTY_ID_COUNT; ++p)
        EXPECT_EQ (sheet().propertyShown[p], p == (int) C_property) << p;
}

// Equal values across a selection show that value, while differing values show the placeholder
// "<-->".
TEST_F (SidePanelFixture, SidePanelTheSheetMarksValuesThatDiffer)
{
    juce::StringArray calls;
    Publisher<XGUISizableComponent> a (calls, "a", 7), b (calls, "b", 7), c (calls, "c", 8);
    XSelectableDisplay editor (containerOf (page));
    struct Case { juce::Array<XGUISizableComponent*> selection; const char* shown; };
    // a and b both publish 7 and c publishes 8, so only the last case differs.
    const Case cases[] = { { { &a }, "7" }, { { &a, &b }, "7" }, { { &a, &c }, "<-->" } };
    for (const auto& item : cases)
    {
        editor.selectedComponents = item.selection;
        XEditorSidePanels::XupdateForEditor (editor, true);
        // The property's widget must be a text box, and its inner editor holds the shown text.
        auto* box = dynamic_cast<XBaseInputTextBox*> (sheet().XgetPropertyWidget (C_property));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->editor.getText(), item.shown);
    }
}

// ---- the panels themselves ----

TEST_F (SidePanelFixture, SidePanelMinimisingTwiceIsOneClickAndTheStripExpands)
{
    // Two clicks on minimise leave the panel minimised, so the button does not toggle. A click on
    // the strip or the expand button restores it, and a repeated expand stays expanded.
    XEditorSidePanels::XcreatePanels();
    auto& library = *XComponentSelectionPanel::C_Singleton;
    auto& property = *XObjectPropertyPanel::C_Singleton;

    // Encodes the state as min or exp, then a letter for each visible child in a fixed order; for
    // example "exp m t tree" means the minimise button, title and tree are visible.
    auto libraryState = [&] {
        return juce::String (library.minimised ? "min" : "exp") + (library.minimiseButton.isVisible() ? " m" : "")
               + (library.expandButton.isVisible() ? " e" : "") + (library.rotatedTitle.isVisible() ? " r" : "")
               + (library.minimisedStrip.isVisible() ? " s" : "") + (library.title.isVisible() ? " t" : "")
               + (library.libraryTree->isVisible() ? " tree" : "");
    };
    EXPECT_EQ (libraryState(), "exp m t tree");
    library.buttonClicked (&library.minimiseButton);
    library.buttonClicked (&library.minimiseButton);
    EXPECT_EQ (libraryState(), "min e r s t tree");
    // A mouse-up on the strip with no movement expands the panel.
    library.XclickableLabelMouseUp (mouse (library.minimisedStrip, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    EXPECT_EQ (libraryState(), "exp m t tree");
    library.buttonClicked (&library.minimiseButton);
    library.buttonClicked (&library.expandButton);
    library.buttonClicked (&library.expandButton);
    EXPECT_EQ (libraryState(), "exp m t tree");

    // Same encoding for the property panel, whose restore button and restore area take the place
    // of the expand button and strip.
    auto propertyState = [&] {
        return juce::String (property.minimised ? "min" : "exp") + (property.minimiseButton.isVisible() ? " m" : "")
               + (property.restoreButton.isVisible() ? " e" : "") + (property.sideTitle.isVisible() ? " r" : "")
               + (property.restoreArea.isVisible() ? " s" : "") + (property.titleLabel.isVisible() ? " t" : "");
    };
    EXPECT_EQ (propertyState(), "exp m t");
    property.buttonClicked (&property.minimiseButton);
    property.buttonClicked (&property.minimiseButton);
    EXPECT_EQ (propertyState(), "min e r s t");
    property.XclickableLabelMouseUp (mouse (property.restoreArea, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    EXPECT_EQ (propertyState(), "exp m t");
}

TEST_F (SidePanelFixture, SidePanelPanelsLayTheirChildrenOut)
{
    XEditorSidePanels::XcreatePanels();
    auto& library = *XComponentSelectionPanel::C_Singleton;
    // At 240 by 600 the title row is 20 tall, and the tree fills the 580 below it. The two buttons
    // share the top-right 20 by 20 square, and the title takes the remaining 220.
    library.setSize (240, 600);
    EXPECT_EQ (library.libraryTree->getBounds(), juce::Rectangle<int> (0, 20, 240, 580));
    EXPECT_EQ (library.resizeBorder->getBounds(), juce::Rectangle<int> (0, 0, 240, 600));
    EXPECT_EQ (library.minimiseButton.getBounds(), juce::Rectangle<int> (220, 0, 20, 20));
    EXPECT_EQ (library.expandButton.getBounds(), juce::Rectangle<int> (220, 0, 20, 20));
    // The rotated title's own bounds are the tree area's size swapped, at x -20; its transform
    // places it on the panel.
    EXPECT_EQ (library.rotatedTitle.getBounds(), juce::Rectangle<int> (-20, 0, 580, 240));
    EXPECT_EQ (library.minimisedStrip.getBounds(), juce::Rectangle<int> (0, 20, 240, 580));
    EXPECT_EQ (library.title.getBounds(), juce::Rectangle<int> (0, 0, 220, 20));
    EXPECT_EQ (library.title.getText(), "Component Library");
    EXPECT_TRUE (library.title.getTooltip().startsWith ("This panel is a context sensitive panel"));
    // The library's border is 3 pixels wide, on its right edge only.
    EXPECT_EQ (library.resizeBorder->getBorderThickness(), juce::BorderSize<int> (0, 0, 0, 3));

    auto& property = *XObjectPropertyPanel::C_Singleton;
    // At 150 by 500 the minimise button sits top-left and the 130-wide title sits to its right.
    property.setSize (150, 500);
    EXPECT_EQ (property.scrollWindow->getBounds(), juce::Rectangle<int> (0, 20, 150, 480));
    EXPECT_EQ (property.minimiseButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (property.titleLabel.getBounds(), juce::Rectangle<int> (20, 0, 130, 20));
    // Unrotated, the side title is 480 by 20; rotated, it becomes the 20-wide strip at the left
    // below the title row.
    EXPECT_EQ (property.sideTitle.getBounds(), juce::Rectangle<int> (-20, 0, 480, 20));
    // Turned on its side, the title covers the strip below the title row.
    EXPECT_EQ (property.sideTitle.getBoundsInParent(), juce::Rectangle<int> (0, 20, 20, 480));
    EXPECT_EQ (property.restoreArea.getBounds(), juce::Rectangle<int> (0, 20, 150, 480));
    // A narrow panel still lays its sheet out 200 wide.
    EXPECT_EQ (property.sheet->getWidth(), 200);
    EXPECT_EQ (property.titleLabel.getText(), "Object Property");
    // The property panel's 3-pixel border is on its left edge, mirroring the library's.
    EXPECT_EQ (property.resizeBorder->getBorderThickness(), juce::BorderSize<int> (0, 3, 0, 0));
}

// The border drags resize the panels between 100 and 350: the library by its right edge, the
// property panel by its left edge.
TEST_F (SidePanelFixture, SidePanelBordersResizeWithinTheLimits)
{
    XEditorSidePanels::XcreatePanels();
    juce::Component parent;
    parent.setSize (1000, 700);
    auto& library = *XComponentSelectionPanel::C_Singleton;
    auto& property = *XObjectPropertyPanel::C_Singleton;
    parent.addAndMakeVisible (library);
    parent.addAndMakeVisible (property);

    struct Case { float dx; int width; };
    // From a width of 200, +80 gives 280, +300 would give 500 and stops at 350, and -190 would
    // give 10 and stops at 100. The property panel gets the mirrored drag and keeps its right edge
    // at 1000.
    for (const auto& c : { Case { 80.0f, 280 }, Case { 300.0f, 350 }, Case { -190.0f, 100 } })
    {
        library.setBounds (0, 0, 200, 700);
        // 198.5 lies inside the library's 3-pixel right border.
        dragBorder (*library.resizeBorder, { 198.5f, 300.0f }, c.dx);
        EXPECT_EQ (library.getBounds(), juce::Rectangle<int> (0, 0, c.width, 700)) << c.dx;

        property.setBounds (800, 0, 200, 700);
        // 1.5 lies inside the property panel's left border, and dragging left widens the panel.
        dragBorder (*property.resizeBorder, { 1.5f, 300.0f }, -c.dx);
        EXPECT_EQ (property.getBounds(), juce::Rectangle<int> (1000 - c.width, 0, c.width, 700)) << c.dx;
    }
    // Only the outer edge takes the mouse; the rest of the border lets clicks through.
    library.setBounds (0, 0, 200, 700);
    property.setBounds (800, 0, 200, 700);
    // True when the topmost child at the point is a resize border.
    auto border = [] (juce::Component& panel, int x, int y) {
        auto* hit = panel.getComponentAt (x, y);
        return hit != nullptr && dynamic_cast<juce::ResizableBorderComponent*> (hit) != nullptr;
    };
    EXPECT_TRUE (border (library, 198, 300));
    // Points at the library's left side and top lie outside its 3-pixel border.
    EXPECT_FALSE (border (library, 1, 300));
    EXPECT_FALSE (border (library, 100, 1));
    EXPECT_TRUE (border (property, 1, 300));
    EXPECT_FALSE (border (property, 198, 300));
    // Detaches the panels before the local parent is destroyed; the singletons live on until
    // TearDown.
    parent.removeAllChildren();
}

// ---- the host window ----

TEST_F (SidePanelFixture, SidePanelHostPlacesThePanelsBesideTheEditorAndNarrowsMinimisedOnes)
{
    // The editor is larger than the 580 by 700 viewport that the host leaves it.
    XSelectableDisplay editor (containerOf (project));
    editor.setSize (2000, 1500);
    {
        // Scoped, so that the host's destructor runs before the checks that it released the
        // panels.
        XEditorHostWindow host;
        host.setSize (1000, 700);
        host.XsetEditor (&editor);
        auto& library = *XComponentSelectionPanel::C_Singleton;
        auto& property = *XObjectPropertyPanel::C_Singleton;
        EXPECT_EQ (library.getBounds(), juce::Rectangle<int> (0, 0, 200, 700));
        // The library gets 200 at the left and the property panel 220 at the right, and the
        // viewport takes the 580 between them.
        EXPECT_EQ (property.getBounds(), juce::Rectangle<int> (780, 0, 220, 700));
        EXPECT_EQ (host.editorViewport.getBounds(), juce::Rectangle<int> (200, 0, 580, 700));
        EXPECT_EQ (host.editorViewport.getViewedComponent(), &editor);

        // Minimising narrows a panel to 20 and moves the viewport in; the property panel keeps its
        // right edge at 1000.
        library.xminimizePanel (true);
        EXPECT_EQ (library.getWidth(), 20);
        EXPECT_EQ (host.editorViewport.getX(), 20);
        property.xminimizePanel (true);
        EXPECT_EQ (property.getBounds(), juce::Rectangle<int> (980, 0, 20, 700));
        library.xminimizePanel (false);
        property.xminimizePanel (false);
        EXPECT_EQ (library.getWidth(), 200);

        // A border drag is kept as the panel's width.
        dragBorder (*library.resizeBorder, { 198.5f, 300.0f }, 50.0f);
        // The width is the 200 before the drag plus the 50 dragged, and the viewport follows it.
        EXPECT_EQ (host.libraryWidth, 250);
        EXPECT_EQ (host.editorViewport.getX(), 250);
    }
    // The host gives the panels back.
    EXPECT_EQ (XComponentSelectionPanel::C_Singleton->getParentComponent(), nullptr);
    EXPECT_EQ (XObjectPropertyPanel::C_Singleton->getParentComponent(), nullptr);
}

// With nothing selected the sheet shows the edited container's own properties, and an edit
// made there reaches the container through the editor.
TEST_F (SidePanelFixture, SidePanelAnEditorWithNothingSelectedShowsAndEditsItsContainer)
{
    constexpr auto title = VELMAR_PROP_TITLE;
    auto* document = dynamic_cast<XDocumentContainer*> (containerOf (project));
    ASSERT_NE (document, nullptr);
    // Set directly on the document, so the sheet's value can be traced back to it.
    document->title = "Before";
    XBaseEditor editor (containerOf (project));
    // Creates and fills the shared panels; with nothing selected, the sheet shows the editor
    // itself.
    editor.xupdatePropertyEditor (true);
    auto& s = sheet();
    EXPECT_EQ (s.ownPropertiesObject.get(), static_cast<XBaseObject*> (&editor));
    ASSERT_TRUE (s.propertyList.slots[title].present);
    EXPECT_EQ (s.propertyList.slots[title].value.toString(), "Before");
    EXPECT_TRUE (s.propertyShown[title]);
    EXPECT_EQ (library().shownTreeKind, VELMAR_TREE_PROJECT);

    juce::var value ("After");
    // The edit goes through the editor, which writes it to the document's title. The sheet only
    // shows the new value after another refresh.
    EXPECT_TRUE (editor.XupdatePropertyAttributes (title, value));
    EXPECT_EQ (document->title, "After");
    editor.xupdatePropertyEditor (true);
    EXPECT_EQ (s.propertyList.slots[title].value.toString(), "After");

    // A second editor's refresh reuses the panels and switches the library to its kind.
    auto* sheetPanel = XObjectPropertyPanel::C_Singleton;
    XBaseEditor pageEditor (containerOf (page));
    // A refresh with false turns the sheet's editing state off for every editor, because the sheet
    // is shared.
    pageEditor.xupdatePropertyEditor (false);
    EXPECT_EQ (XObjectPropertyPanel::C_Singleton, sheetPanel);
    EXPECT_EQ (library().shownTreeKind, VELMAR_TREE_CONTROL_PANEL);
    EXPECT_FALSE (s.editingState);
}

} // namespace sidepaneltest
