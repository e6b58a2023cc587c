/*
 * Tests the Dante view's crossing block and its transmit and receive strips, all built over a node
 * whose device reports channel counts and names and is wrapped by a connection-detail device. Each
 * test builds its blocks through the fixture's placed helper, which instantiates children, sizes
 * and refreshes the block before any bounds are read. The tests check the crossing label's
 * geometry and styling, which clicks reach pins, label or what lies beneath, and how the strips
 * lay out name bar, channel list and pins. They also check when transmit labels replace channel
 * names, how one reported change reaches the existing children, and how the strips cope with name
 * arrays shorter than the channel count or with no physical device.
 */
#include "gui/danteview/DanteViewTestSupport.h"

namespace dantecrossingandstriptest
{

using namespace danteviewtest;

namespace
{
    // Texts run from 1 to count, so ("Rx ", 2) gives "Rx 1" and "Rx 2"; a count of zero or less
    // gives an empty array.
    juce::StringArray numbered (const juce::String& prefix, int count)
    {
        juce::StringArray texts;
        for (int i = 1; i <= count; ++i)
            texts.add (prefix + juce::String (i));
        return texts;
    }

    // A node with channel counts and names, announced to its connection-detail device.
    struct ChannelNode
    {
        // The name counts may be lower than the channel counts, so a test can model a device that
        // holds fewer names than channels. Counts are reported last, after the names are filled
        // and the detail device has been given the node's device.
        ChannelNode (int receive, int transmit, int receiveNames, int transmitNames)
        {
            node.setChannels (receive, transmit);
            node.device().receiveNames = numbered ("Rx ", receiveNames);
            node.device().transmitNames = numbered ("Tx ", transmitNames);
            detail = make<XDanteConnectionDetailDevice> (C_detailID, &node.device());
            detail->danteLabel = "Stage-Box";
            node.reportChannelCounts();
        }
        // The detail device is given a pointer to this node's device; detail is declared after
        // node, so it is destroyed first.
        Node node;
        std::unique_ptr<XDanteConnectionDetailDevice> detail;
    };

    class DanteCrossingAndStripTest : public DanteViewTest
    {
    protected:
        // A null block from makeBlock is returned as is, so callers can assert on it. Otherwise
        // children are instantiated, the width and height fields are set, the block is refreshed,
        // and only then are its bounds set to (0, 0, w, h).
        template <typename Block>
        std::unique_ptr<Block> placed (int id, XBaseObject* model, int w, int h)
        {
            auto block = makeBlock<Block> (id, model);
            if (block == nullptr)
                return block;
            block->XinstantiateGUIChildObject();
            block->width = w;
            block->height = h;
            block->XrefreshGUIObject();
            block->setBounds (0, 0, w, h);
            return block;
        }

        // Positions keep the pins' order; null entries are skipped, so a null pin makes this list
        // shorter than the pin array.
        static juce::Array<juce::Point<int>> pinPositions (const juce::Array<XGUIIO*>& pins)
        {
            juce::Array<juce::Point<int>> positions;
            for (auto* pin : pins)
                if (pin != nullptr)
                    positions.add (pin->getPosition());
            return positions;
        }

        // Yields evenly spaced points, e.g. (10, 177, 13, 0, 8) gives x 10, 23, ..., 101 at y 177.
        static juce::Array<juce::Point<int>> expectedPins (int x0, int y0, int dx, int dy, int count)
        {
            juce::Array<juce::Point<int>> positions;
            for (int k = 0; k < count; ++k)
                positions.add ({ x0 + k * dx, y0 + k * dy });
            return positions;
        }
    };
}

// For 2 receive and 4 transmit channels the label is 52 by 26, which is four columns and two rows
// at the 13-pixel pitch the strip test asserts. There is one pin per channel, and the crossing
// block's maximum width is effectively unlimited.
TEST_F (DanteCrossingAndStripTest, TheCrossingLabelCoversTheDevicesOwnChannelsAndStaysOnTop)
{
    ChannelNode n (2, 4, 2, 4);
    auto block = placed<XDVDanteDetailGUIComponent> (C_crossingID, n.detail.get(), 200, 150);
    ASSERT_NE (block, nullptr);
    ASSERT_NE (block->crossingLabel, nullptr);
    auto& label = *block->crossingLabel;
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 10, 52, 26));
    EXPECT_EQ (label.getText(), "Cannot connect to same device.");
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colours::darkgrey);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::grey);
    EXPECT_EQ (label.getFont().getHeight(), 10.0f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (block->inputPins.size(), 2);
    EXPECT_EQ (block->outputPins.size(), 4);
    EXPECT_EQ (block->maximumWidth, 99999999);

    // Made again, or made once more without being taken down: one label, over the pins.
    for (const bool takeDown : { true, false })
    {
        // The first pass tears the children down and builds them again; the second instantiates
        // again over the existing children. Both must leave exactly one crossing label with
        // unchanged bounds.
        SCOPED_TRACE (takeDown);
        if (takeDown)
        {
            block->XunInstantiateGUIChildObject();
            EXPECT_EQ (block->crossingLabel, nullptr);
            EXPECT_EQ (block->getNumChildComponents(), 0);
        }
        block->XinstantiateGUIChildObject();
        ASSERT_NE (block->crossingLabel, nullptr);
        int labels = 0;
        // A child counts only if it is the block's own crossing label, so a second label left from
        // an earlier build would raise the count.
        for (auto* child : block->getChildren())
            labels += dynamic_cast<juce::Label*> (child) == block->crossingLabel.get() ? 1 : 0;
        EXPECT_EQ (labels, 1);
        // JUCE paints the last child on top, so the label lies over the pins.
        EXPECT_EQ (block->getChildComponent (block->getNumChildComponents() - 1), block->crossingLabel.get());
        EXPECT_EQ (block->crossingLabel->getBounds(), juce::Rectangle<int> (10, 10, 52, 26));
    }

    // Without a physical device the label covers nothing.
    auto bare = make<XDanteConnectionDetailDevice> (C_detailID);
    // The label object is still created for a detail device with no physical device; only its
    // bounds are empty.
    auto empty = placed<XDVDanteDetailGUIComponent> (C_crossingID, bare.get(), 100, 100);
    ASSERT_NE (empty, nullptr);
    EXPECT_TRUE (empty->crossingLabel->getBounds().isEmpty());
}

TEST_F (DanteCrossingAndStripTest, ClicksBesideTheCrossingPinsAndLabelReachWhatLiesBeneath)
{
    ChannelNode n (2, 4, 2, 4);
    juce::Component surface, beneath;
    surface.setSize (300, 300);
    surface.setVisible (true);
    beneath.setBounds (0, 0, 300, 300);
    surface.addAndMakeVisible (beneath);
    auto block = placed<XDVDanteDetailGUIComponent> (C_crossingID, n.detail.get(), 200, 150);
    ASSERT_NE (block, nullptr);
    surface.addAndMakeVisible (block.get());
    // beneath fills the surface and the block is added after it. (150, 100) lies inside the 200 by
    // 150 block but off the label and both pin strips, so the block itself does not take that
    // click.
    EXPECT_EQ (surface.getComponentAt (150, 100), &beneath);
    // (30, 20) falls inside the label's rectangle (10 to 62, 10 to 36).
    EXPECT_EQ (surface.getComponentAt (30, 20), block->crossingLabel.get());
    // An output pin's strip (x 10 to 22) and an input pin's strip (y 10 to 22) take clicks.
    EXPECT_EQ (surface.getComponentAt (15, 100), block->outputPins[0]);
    EXPECT_EQ (surface.getComponentAt (150, 15), block->inputPins[0]);
    // Detaches the block from the stack surface before the locals are destroyed.
    surface.removeChildComponent (block.get());
}

TEST_F (DanteCrossingAndStripTest, StripsPlaceTheNameBarTheChannelListAndThePinsOnTheirEdges)
{
    // With 8 channels at 13 pixels the columns are 104 wide (x 10 to 114). The 29-high name bar,
    // inset by 1, ends at y 30, where the list starts; the list is 147 high and ends at 177, where
    // the pins begin.
    ChannelNode n (8, 8, 8, 8);
    auto transmit = placed<XDVDanteHorTransmitterGUIComponent> (C_transmitID, n.detail.get(), 150, 200);
    auto receive = placed<XDVDanteVerReceiverGUIComponent> (C_receiveID, n.detail.get(), 200, 150);
    ASSERT_TRUE (transmit != nullptr && receive != nullptr);
    ASSERT_TRUE (transmit->nameLabel != nullptr && transmit->channelList != nullptr);
    ASSERT_TRUE (receive->nameLabel != nullptr && receive->channelList != nullptr);

    // Transmit: name bar along the top, columns x 10 to 114 and y 30 to 177, pins along the bottom.
    EXPECT_EQ (transmit->nameLabel->getBoundsInParent(), juce::Rectangle<int> (1, 1, 148, 29));
    EXPECT_EQ (transmit->channelList->getBoundsInParent(), juce::Rectangle<int> (10, 30, 104, 147));
    // Output pins sit along y 177 at x 10, 23, ..., 101.
    EXPECT_EQ (pinPositions (transmit->outputPins), expectedPins (10, 177, 13, 0, 8));
    EXPECT_EQ (transmit->channelList->alignment, 1);
    // Receive: name bar down the left edge, rows y 10 to 114 and x 30 to 177, pins on the right.
    EXPECT_EQ (receive->nameLabel->getBoundsInParent(), juce::Rectangle<int> (1, 1, 29, 148));
    EXPECT_EQ (receive->channelList->getBoundsInParent(), juce::Rectangle<int> (30, 10, 147, 104));
    // The receive strip mirrors the transmit one: input pins sit along x 177 at y 10, 23, ...,
    // 101.
    EXPECT_EQ (pinPositions (receive->inputPins), expectedPins (177, 10, 0, 13, 8));
    EXPECT_EQ (receive->channelList->alignment, 2);

    // Both strips are checked through XDVDanteIOLabelGUIComponent. The name comes from the detail
    // device's danteLabel, rows are 13 high and eight in number, and neither the name bar nor the
    // list takes clicks, so clicks fall through to the pins.
    for (auto* strip : { (XDVDanteIOLabelGUIComponent*) transmit.get(), (XDVDanteIOLabelGUIComponent*) receive.get() })
    {
        EXPECT_EQ (strip->nameLabel->text, "Stage-Box");
        EXPECT_EQ (strip->nameLabel->backgroundColour, juce::Colour (0xFF606060));
        EXPECT_EQ (strip->channelList->backgroundColour, juce::Colour (0xFF999999));
        EXPECT_EQ (strip->channelList->rowHeight, 13);
        EXPECT_EQ (strip->channelList->numRows, 8);
        EXPECT_TRUE (strip->icon.isNull());
        // The flags start true, so the EXPECT_FALSE checks fail if the getter does not write them.
        bool clicks = true, childClicks = true;
        strip->nameLabel->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        strip->channelList->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
    }
    // Index 7 holds the eighth name, and each list takes its names from its own direction.
    EXPECT_EQ (transmit->channelList->texts[7], "Tx 8");
    EXPECT_EQ (receive->channelList->texts[7], "Rx 8");
}

// Replacement texts are used only when there are exactly as many labels as rows, here four. With
// 3, 5 or 0 labels replacementTexts stays null and the channel names are shown.
TEST_F (DanteCrossingAndStripTest, TransmitLabelsReplaceTheNamesOnlyWithOneLabelPerRow)
{
    struct Case
    {
        const char* name;
        juce::StringArray labels;
        bool taken;
    };
    const Case cases[] = {
        { "one per channel", { "", "Kick", "", "" }, true },
        { "fewer", { "", "Kick", "" }, false },
        { "more", { "", "Kick", "", "", "Extra" }, false },
        { "none", {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChannelNode n (4, 4, 4, 4);
        n.node.device().transmitLabels = c.labels;
        auto transmit = placed<XDVDanteHorTransmitterGUIComponent> (C_transmitID, n.detail.get(), 150, 200);
        auto receive = placed<XDVDanteVerReceiverGUIComponent> (C_receiveID, n.detail.get(), 200, 150);
        ASSERT_TRUE (transmit != nullptr && receive != nullptr);
        EXPECT_EQ (transmit->channelList->replacementTexts != nullptr, c.taken);
        if (c.taken)
        {
            // Empty labels stay as empty strings at their own index; they are not dropped or
            // shifted.
            EXPECT_EQ (transmit->channelList->replacementTexts[1], "Kick");
            EXPECT_EQ (transmit->channelList->replacementTexts[0], "");
        }
        // The receive strip has no overriding texts.
        EXPECT_EQ (receive->channelList->replacementTexts, nullptr);
    }
}

TEST_F (DanteCrossingAndStripTest, AChannelRenamedOnTheDeviceShowsAfterTheChangeWithoutNewChildren)
{
    ChannelNode n (4, 4, 4, 4);
    // Four empty labels match the four rows, so replacementTexts exists from the start and a later
    // label change shows up in it.
    n.node.device().transmitLabels = { "", "", "", "" };
    auto transmit = placed<XDVDanteHorTransmitterGUIComponent> (C_transmitID, n.detail.get(), 150, 200);
    auto receive = placed<XDVDanteVerReceiverGUIComponent> (C_receiveID, n.detail.get(), 200, 150);
    ASSERT_TRUE (transmit != nullptr && receive != nullptr);
    canvastest::RecordingListener display;
    transmit->XaddGUIComponentEditListener (&display);
    auto* list = transmit->channelList.get();
    auto* name = transmit->nameLabel.get();

    n.node.device().transmitNames.set (0, "Vox");
    n.node.device().transmitLabels.set (2, "Snare");
    n.node.device().receiveNames.set (3, "Return");
    // Only transmit channel 0 is reported, yet the receive name and the transmit label must show
    // up too, so the refresh rereads all arrays rather than the one reported entry.
    n.node.reportChannel (Node::TransmitName, false, 0);
    // The update reaches the strips through the message loop, so the test pumps the loop until the
    // text appears or the wait runs out.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return transmit->channelList->texts[0] == "Vox"; }, 5000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return receive->channelList->texts[3] == "Return"; }, 5000));
    // Pointer equality shows the children were updated in place, not rebuilt.
    EXPECT_EQ (transmit->channelList.get(), list);
    EXPECT_EQ (transmit->nameLabel.get(), name);
    ASSERT_NE (transmit->channelList->replacementTexts, nullptr);
    EXPECT_EQ (transmit->channelList->replacementTexts[2], "Snare");
    // The pieces of one device lie apart: the display is asked to repaint.
    EXPECT_TRUE (display.calls.contains ("repaint"));
    // display is declared after transmit and is destroyed first, so it is detached here while it
    // still exists.
    transmit->XremoveGUIComponentEditListener (&display);
}

TEST_F (DanteCrossingAndStripTest, StripsOfDevicesWithMoreChannelsThanNamesShowOnlyTheNamesTheyHold)
{
    // 16 channels each way, 3 transmit and 5 receive names; then the device's arrays are
    // replaced by shorter ones before the strips hear of it.
    ChannelNode n (16, 16, 5, 3);
    // There are 16 labels for 16 channels, yet replacementTexts stays null because only 3 transmit
    // names give 3 rows, and labels are matched against rows.
    n.node.device().transmitLabels = numbered ("Label ", 16);
    auto transmit = placed<XDVDanteHorTransmitterGUIComponent> (C_transmitID, n.detail.get(), 250, 300);
    auto receive = placed<XDVDanteVerReceiverGUIComponent> (C_receiveID, n.detail.get(), 300, 250);
    ASSERT_TRUE (transmit != nullptr && receive != nullptr);
    EXPECT_EQ (transmit->channelList->numRows, 3);
    EXPECT_EQ (transmit->channelList->replacementTexts, nullptr);
    EXPECT_EQ (receive->channelList->numRows, 5);
    // Pin counts follow the channel counts, not the names.
    EXPECT_EQ (transmit->outputPins.size(), 16);
    EXPECT_EQ (receive->inputPins.size(), 16);

    // Snapshots force a paint; each must yield a valid image even when the strips hold more rows
    // than the device's arrays now have.
    auto paintBoth = [&]
    {
        for (juce::Component* strip : { (juce::Component*) transmit.get(), (juce::Component*) receive.get() })
        {
            const auto image = strip->createComponentSnapshot (strip->getLocalBounds());
            EXPECT_TRUE (image.isValid());
        }
    };
    paintBoth();

    // The arrays shrink with no report, so the strips still hold 3 and 5 rows while the device has
    // 1 and 0 names.
    n.node.device().transmitNames = numbered ("New ", 1);
    n.node.device().receiveNames.clear();
    n.node.device().transmitLabels.clear();
    paintBoth();
    // No change has been reported yet, so the row texts still number three.
    EXPECT_EQ (transmit->XgetRowTexts().size(), 3);

    // A single report rebuilds both strips: transmit drops to one row, and receive to zero rows
    // with a null texts array.
    n.node.reportChannel (Node::TransmitName, false, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return transmit->channelList->numRows == 1 && receive->channelList->numRows == 0; }, 5000));
    EXPECT_EQ (transmit->channelList->texts[0], "New 1");
    EXPECT_EQ (receive->channelList->texts, nullptr);
    paintBoth();
}

TEST_F (DanteCrossingAndStripTest, WithoutPhysicalDeviceOrDetailModelTheStripsShowLess)
{
    auto bare = make<XDanteConnectionDetailDevice> (C_detailID);
    bare->danteLabel = "Unplugged";
    // With no physical device the name bar still shows the detail device's own danteLabel, but the
    // list has no rows and zero height.
    auto transmit = placed<XDVDanteHorTransmitterGUIComponent> (C_transmitID, bare.get(), 150, 200);
    ASSERT_NE (transmit, nullptr);
    ASSERT_TRUE (transmit->nameLabel != nullptr && transmit->channelList != nullptr);
    EXPECT_EQ (transmit->nameLabel->text, "Unplugged");
    EXPECT_EQ (transmit->channelList->numRows, 0);
    EXPECT_EQ (transmit->channelList->getHeight(), 0);

    // A design device that is not a connection-detail device gets pins only.
    auto design = make<XDanteDevice> (C_danteID);
    design->XsetNumOfDanteInputOutput (1, 2, 3);
    auto receive = placed<XDVDanteVerReceiverGUIComponent> (C_receiveID, design.get(), 200, 150);
    ASSERT_NE (receive, nullptr);
    // A plain XDanteDevice model gets neither a name bar nor a channel list.
    EXPECT_EQ (receive->nameLabel, nullptr);
    EXPECT_EQ (receive->channelList, nullptr);
}

} // namespace dantecrossingandstriptest
