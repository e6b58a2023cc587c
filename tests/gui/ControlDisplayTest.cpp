/*
 * Tests a control display built from a control-panel page: background colour names, loading and
 * scaling of the background image, page buttons reaching page-change listeners, staying in control
 * mode, and which controls are asked for remote reads. PageFixture makes TestPageButton the
 * creator for "XGUIDrawingLabelComponent" and creates a 400×300 page. makeDisplay builds a new
 * display for it on each call, replacing the last one. Tests change page fields, then either
 * rebuild the display or call its background-changed handler so it reads them again.
 */
#include "gui/CanvasTestSupport.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XPanelControlPageRequests.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"

namespace controldisplaytest
{

using namespace canvastest;

namespace
{
    // A page button: tells its listeners the page name when pressed.
    struct TestPageButton : GUIItem, XGUIDrawingPageButtonSource
    {
        using GUIItem::GUIItem;
        void XaddPageButtonListener (XGUIDrawingPageButtonListener* l) override { pageListeners.add (l); }
        void XremovePageButtonListener (XGUIDrawingPageButtonListener* l) override { pageListeners.remove (l); }
        // Calls every registered listener with the given page name.
        void press (const juce::String& page)
        {
            pageListeners.call ([&page] (XGUIDrawingPageButtonListener& l) { l.XpageButtonPressedHandler (page); });
        }
        juce::ListenerList<XGUIDrawingPageButtonListener> pageListeners;
    };

    // A panel control as a page sees it: a binding and a counter of re-reads.
    struct TestControl : XSizableComponent, XPanelControlPageRequests
    {
        void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&) override {}
        // kind is set per test so the display can pick which controls to ask for reads.
        juce::int32 XgetControlTargetType() const override { return kind; }
        int XgetNumParameterIDs() const override { return ids.size(); }
        XDSPParameterID* XgetParameterID (int i) const override { return ids[i]; }
        // reads counts how often the display asked this control to re-read its remote value.
        void XsynchronizeWithRemoteDSPValue() override { ++reads; }
        bool XisPeriodicBroadcast() const override { return false; }
        bool XisOnline() const override { return true; }
        bool XgetSubscribedState() const override { return false; }
        void XsetSubscribedState (bool) override {}
        int XgetNumAttachedProxies() const override { return 0; }
        XDSPProxy* XgetAttachedProxy (int) const override { return nullptr; }

        juce::int32 kind = XTARGET_3RD_PARTY;
        // The OwnedArray owns the parameter IDs, so addresses created with new in a test are freed
        // with the control.
        juce::OwnedArray<XDSPParameterID> ids;
        int reads = 0;
    };

    // The creator's extra pointer is an XBaseObject; this gives it as an XComponent, or null if it
    // is not one.
    XComponent* xmodel (const void* extra)
    {
        return dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
    }

    // Left half red, right half blue, written as PNG bytes. For width 40 the blue rectangle starts
    // at x 20 and is 20 wide; for 41 it is 21 wide.
    juce::MemoryBlock twoColourPNG (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
        g.fillRect (width / 2, 0, width - width / 2, height);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    struct PageFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            // Items of that class made by the display become TestPageButtons, which the
            // page-button test relies on.
            XObjectFactory::XregisterCreator ("XGUIDrawingLabelComponent",
                                              [] (const void* e) -> XBaseObject* { return new TestPageButton (xmodel (e)); });
            pageObject.reset (XBaseObject::XcreateObject (C_pageID, nullptr, nullptr));
            page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
            ASSERT_NE (page, nullptr);
            // The page size matches the bounds makeDisplay gives, so snapshots map one to one
            // until a test resizes.
            page->XsetContainerSize (400, 300);
        }

        void TearDown() override
        {
            display.reset();
            pageObject.reset();
            CanvasFixture::TearDown();
        }

        XControlDisplay& makeDisplay()
        {
            // Resetting first destroys any previous display before the new one is stored.
            display.reset (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
            display->setBounds (0, 0, 400, 300);
            display->XinstantiateContainerGUIComponent();
            return *display;
        }

        std::unique_ptr<XBaseObject> pageObject;
        XControlPanelContainer* page = nullptr;
        std::unique_ptr<XControlDisplay> display;
    };
}

TEST_F (PageFixture, BackgroundColourNames)
{
    struct Case { const char* name; bool used; juce::uint32 argb; };
    // Empty and "transparentBlack" leave no colour. Other casings and unknown names give one with
    // ARGB 0, and "navy" gives 0xff000080.
    const Case cases[] = {
        { "", false, 0 }, { "transparentBlack", false, 0 }, { "TransparentBlack", true, 0 }, { "transparent", true, 0 },
        { "TRANSPARENTWHITE", true, 0 }, { "navy", true, 0xff000080 }, { "notAColour", true, 0 },
    };
    for (const auto& c : cases)
    {
        page->backgroundColour = c.name;
        // The colour is read when the display is built, so each case makes a new display.
        auto& d = makeDisplay();
        EXPECT_EQ (d.hasBackgroundColour, c.used) << c.name;
        if (c.used)
        {
            EXPECT_EQ (d.backgroundColour.getARGB(), c.argb) << c.name;
        }
    }
}

TEST_F (PageFixture, AnImageHidesTheColourAndIsDrawnScaledWithThePage)
{
    page->backgroundColour = "navy";
    page->backgroundImageName = "bg.png";
    page->backgroundImageData = twoColourPNG (40, 30);
    auto& d = makeDisplay();
    EXPECT_FALSE (d.hasBackgroundColour);
    // The image's size is reported as the page's 400×300, not its own 40×30.
    EXPECT_EQ (d.backgroundImageWidth, 400);
    EXPECT_EQ (d.backgroundImageHeight, 300);
    // x 390 maps to image x 39, in the blue half.
    EXPECT_EQ (d.createComponentSnapshot ({ 0, 0, 400, 300 }).getPixelAt (390, 150), juce::Colours::blue);

    // Shown at twice its size: the clip's half coordinates are read from the image.
    d.setBounds (0, 0, 800, 600);
    // Pixel (10,10) here is display (610,10), page x 305, image x 30: blue. The left clip's
    // (10,410) is page x 5, image x 1: red.
    const auto right = d.createComponentSnapshot ({ 600, 0, 200, 200 });
    EXPECT_EQ (right.getPixelAt (10, 10), juce::Colours::blue);
    const auto left = d.createComponentSnapshot ({ 0, 400, 200, 200 });
    EXPECT_EQ (left.getPixelAt (10, 10), juce::Colours::red);

    // Without the image name the colour comes back with the next background change.
    page->backgroundImageName = {};
    juce::String colour ("navy"), image;
    // With no image name, the handler drops the image and uses the colour passed to it again.
    d.XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_FALSE (d.backgroundImage.isValid());
    EXPECT_TRUE (d.hasBackgroundColour);
}

TEST_F (PageFixture, AnImageThatCannotBeLoadedKeepsThePreviousOne)
{
    page->backgroundImageName = "missing.png";
    auto& d = makeDisplay();
    EXPECT_FALSE (d.backgroundImage.isValid());
    // An embedded picture found by name can be loaded without page data.
    page->backgroundImageName = "Tile.png";   // an embedded picture of that name
    juce::String colour, image;
    d.XcontainerBackgroundChangedHandler (colour, image);
    ASSERT_TRUE (d.backgroundImage.isValid());
    page->backgroundImageName = "missing.png";
    // With imageReload set, a name that cannot be loaded keeps the image already shown.
    page->imageReload = true;
    d.XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_TRUE (d.backgroundImage.isValid());

    // Bytes that are no picture give no image.
    page->backgroundImageData = juce::MemoryBlock ("not a picture", 13);
    page->imageReload = false;
    page->backgroundImageName = "broken.png";
    d.XcontainerBackgroundChangedHandler (colour, image);
    // A failed decode under a new name leaves no image and a width of 0.
    EXPECT_FALSE (d.backgroundImage.isValid());
    EXPECT_EQ (d.backgroundImageWidth, 0);
}

TEST_F (PageFixture, PageButtonsReachThePageChangeListeners)
{
    auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, page, nullptr));
    page->XaddChild (model);
    auto& d = makeDisplay();
    auto* button = dynamic_cast<TestPageButton*> (d.XgetChildComponent (model->componentID));
    ASSERT_NE (button, nullptr);
    // The one listener is the display itself, so presses reach the display's page-change
    // listeners.
    EXPECT_EQ (button->pageListeners.size(), 1);
    EXPECT_EQ (button->operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_FALSE (button->supportDragAndDrop);

    DisplayOwner first, second;
    d.XaddPageChangeListener (&first);
    d.XaddPageChangeListener (&second);
    // first is added twice, yet one press gives it one call: duplicates are not delivered twice.
    d.XaddPageChangeListener (&first);
    button->press ("Nowhere");
    EXPECT_EQ (first.calls, juce::StringArray ("page Nowhere"));
    EXPECT_EQ (second.calls, juce::StringArray ("page Nowhere"));
    d.XremovePageChangeListener (&second);
    // Removing an absent listener is harmless; second stays at one call while first reaches two.
    d.XremovePageChangeListener (&second);
    button->press ("Main");
    EXPECT_EQ (second.calls.size(), 1);
    EXPECT_EQ (first.calls.size(), 2);

    // Taken off the page, the button no longer knows the display.
    page->XremoveChild (model);
    EXPECT_EQ (d.XgetChildComponent (model->componentID), nullptr);
}

TEST_F (PageFixture, ThePageStaysInControlModeAndOffersNoPopup)
{
    auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, page, nullptr));
    page->XaddChild (model);
    auto& d = makeDisplay();
    // The request for edit mode is ignored for the display and its children alike.
    d.XsetGUIContainerMode (VELMAR_GUI_EDIT_MODE);
    EXPECT_EQ (d.operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_EQ (dynamic_cast<XGUIComponent*> (d.children[0])->operatingMode, VELMAR_GUI_CONTROL_MODE);
    juce::PopupMenu menu;
    // Returning false means the display adds nothing to the menu.
    EXPECT_FALSE (d.XprepareDisplayPopup (&menu));

    // Focus requests of its objects reach the page's listeners.
    DisplayOwner owner;
    d.XaddSelectableDisplayListener (&owner);
    auto* item = dynamic_cast<GUIItem*> (d.children[0]);
    // The press reaches the item's own handler, then the selectable listener as a selection.
    item->mouseDown (mouse (*item, { 2.0f, 2.0f }, left()));
    EXPECT_EQ (item->calls, juce::StringArray ("control down"));
    EXPECT_EQ (owner.calls, juce::StringArray ("selected"));
}

TEST_F (PageFixture, PeriodicReadsAreAskedOfThe3rdPartyAndGenericControlsThatWantThem)
{
    auto add = [this] (juce::int32 kind, XDSPParameterID* id)
    {
        auto* control = new TestControl();
        control->kind = kind;
        if (id != nullptr)
            control->ids.add (id);
        page->XaddChild (control);
        return control;
    };
    auto* periodic3rd = new XDSP3rdPartyParameterID();
    auto* once3rd = new XDSP3rdPartyParameterID();
    // The 3rd-party address takes false while the generic one below takes 0 to turn periodic reads
    // off.
    once3rd->periodicRead = false;
    auto* periodicGeneric = new XDSPGenericParameterID();
    auto* onceGeneric = new XDSPGenericParameterID();
    onceGeneric->periodicRead = 0;
    auto* a = add (XPanelControlBinding::XTARGET_3RD_PARTY, periodic3rd);
    auto* b = add (XPanelControlBinding::XTARGET_3RD_PARTY, once3rd);
    auto* c = add (XPanelControlBinding::XTARGET_GENERIC, periodicGeneric);
    auto* d = add (XPanelControlBinding::XTARGET_GENERIC, onceGeneric);
    // Only a 3rd-party address under a 3rd-party kind counts; a generic one here is not read.
    auto* e = add (XPanelControlBinding::XTARGET_3RD_PARTY, new XDSPGenericParameterID());   // the wrong kind of address
    auto* f = add (XPanelControlBinding::XTARGET_OWN_PARAMETERS, new XDSPVelmarParameterID());
    auto* g = add (XPanelControlBinding::XTARGET_3RD_PARTY, nullptr);
    // Expected reads: a 1, b 0, c 1, d 0, e 0, f 0 (own parameters are never asked), g 0 (no
    // address).
    makeDisplay().XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    EXPECT_EQ (juce::Array<int> ({ a->reads, b->reads, c->reads, d->reads, e->reads, f->reads, g->reads }),
               juce::Array<int> ({ 1, 0, 1, 0, 0, 0, 0 }));
}

} // namespace controldisplaytest
