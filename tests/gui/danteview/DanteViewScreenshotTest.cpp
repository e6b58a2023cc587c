/*
 * Builds one scene of the Dante view's pieces and photographs it. The scene holds an overview row
 * over a linked two-interface node, a bare row showing an insert mark, transmit and receive
 * strips, a crossing detail, and Dante design blocks for a mapped and an unmapped device. Each
 * piece is made by the factory, sized, refreshed and added to a window's content. The snapshot is
 * saved as an artefact and sampled at known points. The test is skipped without a display.
 */
#include "gui/danteview/DanteViewTestSupport.h"

namespace danteviewscreenshottest
{

using namespace danteviewtest;

namespace
{
    class DanteViewScreenshotTest : public DanteViewTest {};

    // A node's physical device whose interfaces report a link.
    struct LinkedDevice : XDanteNodeFixture::Device
    {
        using XDanteNodeFixture::Device::Device;
        // Only interface 0 reports a link, at 1000; interface 1 reads offline with speed 0.
        bool XgetDanteInterfaceOnline (int n) override { return n == 0; }
        int XgetDanteInterfaceSpeed (int n) override { return n == 0 ? 1000 : 0; }
    };
}

TEST_F (DanteViewScreenshotTest, TheDanteBlockRowsCrossingAndStrips)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    // A two-interface node, synchronised and preferred master, with 8 channels each way.
    Node node (0x1D31, "Stage-Box");
    node.setIdentity ("Stage-Box", "Vendor", "Model");
    node.setInterfaces (2);
    node.setInterfaceAddress (0, { 192, 168, 10, 21 }, { 0, 0x1D, 0xC1, 1, 2, 3 });
    node.setInterfaceAddress (1, { 192, 168, 20, 21 }, { 0, 0x1D, 0xC1, 1, 2, 4 });
    node.setChannels (8, 8);
    node.changeIdentity ([] (XDanteDeviceID& d) { d.preferredMaster = true; });
    LinkedDevice linked (&node.proxy());
    linked.XobjectInitialize();
    // Clock state 6 on interface 0 gives the "SYNC" status and the lime dot sampled below.
    linked.clockStates[0] = 6;
    linked.clockStateNames[0] = "Locked";
    linked.clockStateNames[1] = "Unknown";
    linked.transmitNames = { "Vox L", "Vox R", "Kick", "Snare", "Hat", "Tom", "OH L", "OH R" };
    // Only the fourth transmit channel has a label, so the strip shows one label beside plain
    // names.
    linked.transmitLabels = { "", "", "", "Snare Top", "", "", "", "" };
    linked.receiveNames = { "Mon 1", "Mon 2", "Mon 3", "Mon 4", "FX 1", "FX 2", "Rec L", "Rec R" };
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID, &linked);
    detail->danteLabel = "Stage-Box FOH";
    // These counts mirror the node: two interfaces and eight channels each way.
    detail->XsetNumOfDanteInputOutput (2, 8, 8);
    auto bare = make<XDanteConnectionDetailDevice> (C_detailID);
    bare->danteLabel = "No device";

    // A design device mapped to a Dante node on the network, with a control address.
    const juce::uint8 mac[6] = { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C };
    // Announcing makes the manager build a physical device with ID 0x1D40, which the mapping below
    // must find.
    announce (0x1D40, "Amp-Rack", 2, 2, mac);
    definition.configMapping = true;
    definition.controlMapping = true;
    auto design = make<XDanteDevice> (C_danteID);
    design->definition = &definition;
    design->name = "Amp Rack";
    design->XsetNumOfDanteInputOutput (1, 2, 2);
    ASSERT_TRUE (design->XmapPhysicalDevice (0x1D40));
    design->XsetControlDeviceID ("10.0.0.40");
    auto unmapped = make<XDanteDevice> (C_danteID);
    unmapped->definition = &definition;
    unmapped->name = "Spare";
    unmapped->XsetNumOfDanteInputOutput (1, 2, 2);

    juce::Component content;
    content.setSize (900, 520);
    std::vector<std::unique_ptr<XGUISizableComponent>> pieces;
    // Ownership goes to pieces; addAndMakeVisible only shows each piece inside content.
    auto place = [&] (XGUISizableComponent* piece, int x, int y, int w, int h)
    {
        piece->XinstantiateGUIChildObject();
        piece->x = x;
        piece->y = y;
        piece->width = w;
        piece->height = h;
        piece->XrefreshGUIObject();
        content.addAndMakeVisible (piece);
        pieces.emplace_back (piece);
        return piece;
    };
    auto* row = place (makeBlock<XDVDanteOverviewGUIComponent> (C_overviewID, detail.get()).release(), 10, 10, 300, 120);
    auto* other = dynamic_cast<XDVDanteOverviewGUIComponent*> (
        place (makeBlock<XDVDanteOverviewGUIComponent> (C_overviewID, bare.get()).release(), 320, 10, 250, 120));
    ASSERT_NE (other, nullptr);
    other->insertAbove = true;
    place (makeBlock<XDVDanteHorTransmitterGUIComponent> (C_transmitID, detail.get()).release(), 160, 150, 130, 200);
    place (makeBlock<XDVDanteVerReceiverGUIComponent> (C_receiveID, detail.get()).release(), 10, 360, 150, 130);
    place (makeBlock<XDVDanteDetailGUIComponent> (C_crossingID, detail.get()).release(), 160, 360, 130, 130);
    // The design blocks take their geometry from their devices.
    for (auto* d : { design.get(), unmapped.get() })
    {
        d->x = 620;
        // The mapped design sits at y 150 and the spare design at y 300, matching the places given
        // to their blocks.
        d->y = d == design.get() ? 150 : 300;
        d->width = 160;
        d->height = 120;
    }
    place (makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, design.get()).release(), 620, 150, 160, 120);
    place (makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, unmapped.get()).release(), 620, 300, 160, 120);

    // Content is not owned by the window, and the window is resized to fit it; posted messages are
    // then delivered so the pieces have painted before the snapshot.
    juce::DocumentWindow window ("Dante view", juce::Colours::darkgrey, 0);
    window.setContentNonOwned (&content, true);
    window.setVisible (true);
    XdeliverPostedMessages();

    const auto image = content.createComponentSnapshot (content.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "danteview", "dante-pieces.png"));
    // Row: body, name bar, the triangle of a row wider than 257, the lime dot; the other
    // row's insert mark.
    EXPECT_EQ (image.getPixelAt (row->getX() + 290, row->getY() + 110), juce::Colour (0xFF57578E));
    EXPECT_EQ (image.getPixelAt (row->getX() + 6, row->getY() + 16), juce::Colour (0xFF404040));
    // This triangle is drawn only because the row, at 300, is wider than 257.
    EXPECT_EQ (image.getPixelAt (row->getX() + 264, row->getY() + 50), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (row->getX() + 74, row->getY() + 102), juce::Colours::lime);
    // The bare row's insertAbove mark appears as red near its top edge.
    EXPECT_EQ (image.getPixelAt (320 + 100, 10 + 6), juce::Colours::red);
    // Transmit strip's name bar, the crossing label's corner.
    EXPECT_EQ (image.getPixelAt (160 + 3, 150 + 15), juce::Colour (0xFF606060));
    EXPECT_EQ (image.getPixelAt (160 + 11, 360 + 11), juce::Colours::darkgrey);
    // Not flat.
    EXPECT_GT (testpictures::countWhere (image, image.getBounds(), [] (juce::Colour c) { return c == juce::Colours::white; }), 100);
    design->definition = nullptr;
    unmapped->definition = nullptr;
    // The blocks are destroyed here, before the window and the content that show them.
    pieces.clear();
}

} // namespace danteviewscreenshottest
