/*
 * Tests for how a device builds its input and output points from a master card, slot cards and a
 * Dante card, and how later card changes keep or drop existing point objects and their links. Each
 * test registers the test kinds and defines its cards and device definition through the support
 * helpers before it creates the device with XcreateObject. The first test checks masterCard right
 * after creation, so the device reads these definitions when it is made. Each test then drives the
 * device through XreConstructIOPointsFromDefinition, XupdatePropertyAttributes, XloadXML and
 * XupdateXML, or the validation calls. It checks point lists, counts, recorded hooks, log lines
 * and prompts.
 */
#include "model/ConnectivityTestSupport.h"

namespace xcardconnectivitytest
{

using namespace conntest;

namespace
{
    // Renders each point as "pointType baseLabel s<cardSlot> #<pointNumber>", the form the
    // expected lists are written in; the first master-card input reads "4 Audio 1 s-1 #0".
    juce::StringArray describe (const juce::Array<XIO*>& points)
    {
        juce::StringArray result;
        for (auto* p : points)
            result.add (juce::String (p->pointType) + " " + p->baseLabel + " s" + juce::String (p->cardSlot) + " #"
                        + juce::String (p->pointNumber));
        return result;
    }

    // Slot choices "None", "8 In", "4 In" for every slot at rate 0.
    void offerCards (XOrvaneDeviceDefinition& d)
    {
        // The choice strings added here are the values that XupdatePropertyAttributes and
        // XvalidateCardSlotChange take; a string never added, such as "16 In" or "Unknown", is
        // refused or passed over by those calls.
        for (int n = 0; n < 24; ++n)
        {
            d.slotCardOptions[n][0].add ("", "None", 0);
            d.slotCardOptions[n][0].add ("CARD8", "8 In", 1);
            d.slotCardOptions[n][0].add ("CARD4", "4 In", 2);
        }
    }

    void defineCards()
    {
        // Each group is {type, side, count}, with side 0 for inputs and side 1 for outputs: a
        // master card defined with { 0, 0, 4 } and { 0, 1, 2 } reports XgetPointCount (0, 0) == 4
        // and XgetPointCount (0, 1) == 2.
        defineCard (600001, "CARD8", { { 0, 0, 8 } });
        // CARD4 takes the extra arguments true and 1; the Dante test relies on it being valid only
        // at rate 1, and removes it when the rate becomes 2.
        defineCard (600002, "CARD4", { { 0, 0, 4 } }, true, 1);
    }
}

TEST (XCardConnectivity, MasterCardPointsAndLabels)
{
    registerTestKinds();
    // Eight type-0 inputs and four type-2 outputs, which the expected lines show as "Audio" and
    // "Logic" points.
    defineCard (600003, "MASTER", { { 0, 0, 8 }, { 2, 1, 4 } });
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d) { d.masterIOCard = "MASTER"; });
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    ASSERT_NE (device, nullptr);
    ASSERT_NE (device->masterCard, nullptr);
    EXPECT_TRUE (device->inputPoints.isEmpty());   // initialisation builds no points
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    // Master-card points carry card slot -1 and are numbered from 0 on each side, while their
    // labels count from 1.
    EXPECT_EQ (toLines ({ "4 Audio 1 s-1 #0", "4 Audio 2 s-1 #1", "4 Audio 3 s-1 #2", "4 Audio 4 s-1 #3",
                          "4 Audio 5 s-1 #4", "4 Audio 6 s-1 #5", "4 Audio 7 s-1 #6", "4 Audio 8 s-1 #7" }),
               toLines (describe (device->inputPoints)));
    EXPECT_EQ (toLines ({ "5 Logic 1 s-1 #0", "5 Logic 2 s-1 #1", "5 Logic 3 s-1 #2", "5 Logic 4 s-1 #3" }),
               toLines (describe (device->outputPoints)));
    EXPECT_EQ (8, device->numInputs);
    EXPECT_EQ (4, device->numOutputs);

    // A second rebuild keeps every point object.
    auto before = device->inputPoints;
    device->inputPoints[2]->label = "mine";
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    // Comparing the pointer arrays proves that the rebuild reused the same objects, and the user
    // label survives on them as well.
    EXPECT_EQ (before, device->inputPoints);
    EXPECT_TEXT ("mine", device->inputPoints[2]->label);
}

// Replacing the 8-input card of slot index 0 by a 4-input one with another 8-input card in
// slot index 1: the last four inputs go with their wires, the others keep theirs.
TEST (XCardConnectivity, CardRebuildKeepsLinksByPosition)
{
    registerTestKinds();
    defineCards();
    // A module with no point groups; its output points are added by hand below, so it serves only
    // as the source of the sixteen links.
    defineModule (70001, {});
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d)
    {
        d.ioCardConfigurable = true;
        d.ioCardMax = 2;
        d.fixedIOCard[0] = "CARD8";
        d.fixedIOCard[1] = "CARD8";
        offerCards (d);
    });
    RecordingContainer container;
    // The last arguments 1 and 2 are the same numbers used as the first and third arguments of
    // XcreateNewOutputLink, which links block output i to device input i.
    auto* block = add<TestSystemBlock> (container, 70001, 1);
    auto* device = add<TestDevice> (container, C_deviceID, 2);
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    ASSERT_EQ (16, device->numInputs);
    for (int i = 0; i < 16; ++i)
    {
        auto* out = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280004, block, nullptr));
        out->ioBehavior = 1;
        out->pointNumber = i;
        block->outputPoints.add (out);
        ASSERT_NE (out->XcreateNewOutputLink (1, i, 2, i), nullptr) << i;
    }
    // numOutputs is set by hand because the points were appended directly to outputPoints.
    block->numOutputs = 16;
    // A copy of the pointer array, kept so that object identity can be checked after the card
    // change.
    auto old = device->inputPoints;

    juce::var choice ("4 In");
    // The slot-1 property addresses slot index 0, and the check on slotCardNames[0] below confirms
    // this. The change is recorded as one "slot" hook.
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_1, choice));
    EXPECT_EQ (juce::StringArray ({ "slot 1 65530 0" }), device->hooks);
    // 16 - 8 + 4 = 12: slot index 0 loses four inputs and the card in slot index 1 moves up.
    ASSERT_EQ (12, device->numInputs);
    for (int i = 0; i < 12; ++i)
    {
        // Links stay with positions: positions 0-11 keep their objects and wires, and the dropped
        // positions 12-15 leave their source outputs unconnected.
        EXPECT_EQ (old[i], device->inputPoints[i]) << i;
        EXPECT_NE (nullptr, device->inputPoints[i]->inputLink) << i;
    }
    EXPECT_TEXT ("Audio 1", device->inputPoints[4]->baseLabel);
    // The card in slot index 1 now starts at position 4 and its points carry cardSlot 2.
    EXPECT_EQ (2, device->inputPoints[4]->cardSlot);
    EXPECT_TEXT ("Audio 8", device->inputPoints[11]->baseLabel);
    for (int i = 12; i < 16; ++i)
        EXPECT_FALSE (block->outputPoints[i]->isConnected) << i;
    EXPECT_TEXT ("CARD4", device->slotCardNames[0]);

    // "None" empties the slot.
    device->hooks.clear();
    juce::var none ("None");
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_1, none));
    EXPECT_EQ (juce::StringArray ({ "slot 1 9999999 0" }), device->hooks);
    // Only the eight inputs of the card in slot index 1 remain.
    EXPECT_EQ (8, device->numInputs);
    EXPECT_TRUE (device->slotCardNames[0].isEmpty());

    // A choice that is not offered changes nothing.
    juce::var unknown ("16 In");
    // An unoffered choice returns false, so callers can tell that nothing changed.
    EXPECT_FALSE (device->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_2, unknown));

    // Slot markers in the drawing: one "S2" group beside the inputs.
    const auto dxf = writeToText (XTestEnvironment::home().getChildFile ("card.dxf"), [&] (juce::FileOutputStream* s)
    {
        juce::Point<int> origin (0, 1000), size (0, 0);
        juce::uint32 handle = 100;
        return device->XprintDXF (s, &origin, &size, handle);
    });
    EXPECT_TRUE (dxf.contains ("\\U+0053\\U+0032"));   // "S2" as written by the MTEXT writer
}

TEST (XCardConnectivity, DeviceIOCardRoundTripAndCounts)
{
    registerTestKinds();
    // A card with no point groups. Its counts come only from the DEVICE_IO_CARD element loaded
    // below.
    defineCard (600000, "CUSTOM", {}, false);
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d) { d.masterIOCard = "CUSTOM"; });

    const juce::String text = "<DEVICE DEF_ID=\"701012\" NAME=\"Dev\"><SA_IN DEF_ID=\"280004\"/>"
                              "<DEVICE_IO_CARD DEF_ID=\"1\" TYPE_0_IN=\"16\" TYPE_0_OUT=\"16\" _INOUT6_INOUT=\"2\" TYPE_6_INOUT=\"9\"/></DEVICE>";
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    auto element = juce::XmlDocument::parse (text);
    ASSERT_TRUE (device->XloadXML (element.get()));
    EXPECT_EQ (600000, device->masterCard->objectID);   // the file's DEF_ID is not read
    // 18 = 16 from TYPE_0_IN + 2 from _INOUT6_INOUT, while outputs stay at 16, so the in/out count
    // is added on the input side only.
    EXPECT_EQ (18, device->masterCard->totalInputs);
    EXPECT_EQ (16, device->masterCard->totalOutputs);
    EXPECT_EQ (18, device->numInputs);
    // The two in/out points follow the sixteen inputs, at positions 16 and 17.
    EXPECT_EQ (9, device->inputPoints[16]->pointType);
    EXPECT_EQ (2, device->inputPoints[16]->ioBehavior);

    const auto file = XTestEnvironment::home().getChildFile ("device.xml");
    auto first = writeToText (file, [&] (juce::FileOutputStream* s) { return device->XupdateXML (s, false, false, false); });
    // The card element is written with the card's own object ID and the three counts only;
    // TYPE_6_INOUT is not written back.
    EXPECT_TRUE (first.contains ("\n<DEVICE_IO_CARD DEF_ID=\"600000\" TYPE_0_IN=\"16\" TYPE_0_OUT=\"16\" _INOUT6_INOUT=\"2\">\n</DEVICE_IO_CARD>"))
        << first;

    std::unique_ptr<TestDevice> copy (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    auto again = juce::XmlDocument::parse (first);
    ASSERT_TRUE (copy->XloadXML (again.get()));
    // A fresh device loaded from the written text writes the same text byte for byte.
    EXPECT_EQ (first, writeToText (file, [&] (juce::FileOutputStream* s) { return copy->XupdateXML (s, false, false, false); }));

    // A card element with some counts: the rest become 0; totals are recomputed.
    XDeviceIOCard card;
    auto cardElement = juce::XmlDocument::parse ("<DEVICE_IO_CARD TYPE_0_IN=\"8\" TYPE_0_OUT=\"8\" TYPE_2_IN=\"4\" TYPE_3_OUT=\"-2\"/>");
    ASSERT_TRUE (card.XloadXML (cardElement.get()));
    // Totals are plain sums, negatives included: inputs 8 + 4 = 12, outputs 8 + (-2) = 6.
    EXPECT_EQ (12, card.totalInputs);
    EXPECT_EQ (6, card.totalOutputs);
    EXPECT_EQ (4, card.XgetPointCount (2, 0));
    // Counts absent from the element, such as type 6 on side 2, read as 0.
    EXPECT_EQ (0, card.XgetPointCount (6, 2));
}

// The counts of a master card element whose points would pass 256 on a side (or whose totals
// would not fit 32 bits) are refused with a log line: the card keeps the counts it had and the
// device builds its points from them.
TEST (XCardConnectivity, MasterCardCountsPastThePointLimitAreRefused)
{
    registerTestKinds();
    LogCapture log;
    defineCard (600000, "CUSTOM", { { 0, 0, 4 }, { 0, 1, 2 } }, false);
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d) { d.masterIOCard = "CUSTOM"; });
    struct Case { const char* counts; int inputs, outputs; bool refused; };
    // Accepted: 200 + 56 = 256 inputs and 256 outputs exactly at the limit, and a -2 output count
    // that leaves no output points. Refused: 200 + 57 = 257 inputs, 300 outputs, and counts near
    // the 32-bit limits, whether their sum overflows or not.
    const Case cases[] = {
        { "TYPE_0_IN=\"200\" _INOUT6_INOUT=\"56\" TYPE_0_OUT=\"256\"", 256, 256, false },
        { "TYPE_0_IN=\"8\" TYPE_3_OUT=\"-2\"", 8, 0, false },
        { "TYPE_0_IN=\"200\" _INOUT6_INOUT=\"57\"", 4, 2, true },
        { "TYPE_0_OUT=\"300\"", 4, 2, true },
        { "TYPE_0_IN=\"2147483647\" TYPE_1_IN=\"2147483647\"", 4, 2, true },
        { "TYPE_0_IN=\"2147483647\" TYPE_1_IN=\"-2147483648\"", 4, 2, true },
        { "TYPE_0_OUT=\"-2147483648\" TYPE_1_OUT=\"-2147483648\" TYPE_2_OUT=\"1\"", 4, 2, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.counts);
        std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
        ASSERT_NE (device, nullptr);
        // The log size is taken before loading so that only the lines from this load are counted.
        const int before = log.lines().size();
        auto element = juce::XmlDocument::parse (juce::String ("<DEVICE DEF_ID=\"701012\" NAME=\"Dev\"><DEVICE_IO_CARD ") + c.counts
                                                 + "/></DEVICE>");
        // The device load still succeeds and reads its name when the card counts are refused.
        ASSERT_TRUE (device->XloadXML (element.get()));
        EXPECT_EQ (device->name, "Dev");
        EXPECT_EQ (device->numInputs, c.inputs);
        EXPECT_EQ (device->numOutputs, c.outputs);
        const auto lines = log.lines();
        if (c.refused)
        {
            ASSERT_EQ (lines.size(), before + 1);
            EXPECT_EQ (lines[before], "XDeviceIOCard::XloadXMLAttribute: Point counts out of range, card counts kept");
            EXPECT_EQ (device->masterCard->XgetPointCount (0, 0), 4);
            EXPECT_EQ (device->masterCard->XgetPointCount (0, 1), 2);
        }
        else
        {
            EXPECT_EQ (lines.size(), before);
        }
    }
}

TEST (XCardConnectivity, PointLimitsOf256)
{
    registerTestKinds();
    RecordingPrompt prompt;
    LogCapture log;
    // The master card has 4 inputs and 200 outputs and the fixed slot card adds 50 outputs, so
    // outputs start at 250.
    defineCard (600000, "CUSTOM", { { 0, 0, 4 }, { 0, 1, 200 } }, false);
    defineCard (600004, "BIG_OUT", { { 0, 1, 50 } });
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d)
    {
        d.masterIOCard = "CUSTOM";
        d.ioCardConfigurable = true;
        d.ioCardMax = 1;
        d.fixedIOCard[0] = "BIG_OUT";
    });
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    // The original four master inputs, kept to show that they survive growing the card.
    auto firstPoints = device->inputPoints;

    // Value 9 means 8 audio inputs: four new points after the card's existing ones.
    juce::var nine (9);
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_ANALOG_AUDIO_INPUT, nine));
    ASSERT_EQ (8, device->numInputs);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (firstPoints[i], device->inputPoints[i]);
    EXPECT_TEXT ("Audio 8", device->inputPoints[7]->baseLabel);

    // 200 + 50 outputs: 6 more fit, 7 more make 257.
    EXPECT_TRUE (device->XvalidatePointSizeChangedForComponent (0, 1, 206));
    EXPECT_FALSE (device->XvalidatePointSizeChangedForComponent (0, 1, 207));
    juce::var tooMany (208);
    // 208 + 50 = 258 is refused: outputs stay at 250 and one prompt is raised, its title, message
    // and buttons joined by "|".
    EXPECT_FALSE (device->XupdatePropertyAttributes (VELMAR_PROP_ANALOG_AUDIO_OUTPUT, tooMany));
    EXPECT_EQ (250, device->numOutputs);
    ASSERT_EQ (1, prompt.lines.size());
    EXPECT_TEXT ("Warning Detected!|Component number of output points has exceed the maximum of :256|Ok|Cancel", prompt.lines[0]);

    // The master card's own total is checked as well (property 97 publishes RS232 in/out).
    juce::var inOut (260);
    EXPECT_FALSE (device->XupdatePropertyAttributes (VELMAR_PROP_RS232, inOut));
    // The refused RS232 change leaves the input count at the 8 set above.
    EXPECT_EQ (8, device->numInputs);

    XPropertyDataList list;
    device->XloadPropertyAttributes (list, true, true);
    // The analog-input slot publishes back the value that was set, 9, and not the resulting count
    // of 8.
    EXPECT_EQ (juce::var (9), list.slots[100].value);
    EXPECT_FALSE (list.slots[106].present);   // Dante node devices only
}

TEST (XCardConnectivity, DantePointCountClampsAndRateChanges)
{
    registerTestKinds();
    // Two Dante cards with 64 and 32 points on each side. The last argument appears in the
    // recorded "dante" hook.
    defineCard (600010, "DANTE64", { { 1, 0, 64 }, { 1, 1, 64 } }, true, 0, 2, 64, 65000);
    defineCard (600011, "DANTE32", { { 1, 0, 32 }, { 1, 1, 32 } }, true, 2, 2, 32, 65001);
    defineCards();
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d)
    {
        // Default Dante cards by rate index: DANTE64 for rate 0 and DANTE32 for rate 2.
        d.danteDefaultCard[0] = "DANTE64";
        d.danteDefaultCard[2] = "DANTE32";
        d.ioCardConfigurable = true;
        d.ioCardMax = 2;
        d.fixedIOCard[0] = "CARD8";    // every rate
        d.fixedIOCard[1] = "CARD4";    // rate 1 only
    });
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    ASSERT_NE (device->danteCard, nullptr);

    juce::var count (200);
    // The request for 200 is clamped to the card's 64 points and recorded as one "dante" hook.
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_DANTE, count));
    EXPECT_EQ (64u, device->danteNumPoints);
    EXPECT_EQ (juce::StringArray ({ "dante 65000 64" }), device->hooks);
    // Setting the count it already has returns false.
    EXPECT_FALSE (device->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_DANTE, count = 64));

    int danteInputs = 0;
    // Dante inputs are XSystemNetworkAudioIO points, and their danteIndex runs 0 to 63 in list
    // order.
    for (auto* p : device->inputPoints)
        if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (p))
        {
            EXPECT_EQ (danteInputs++, dante->danteIndex);
        }
    EXPECT_EQ (64, danteInputs);

    device->hooks.clear();
    device->rate = 2;
    // The slot card that is invalid at the new rate is emptied first, and then the Dante card is
    // replaced by the rate-2 default, as the hook order shows. The CARD8 in slot index 0 stays.
    device->XremoveReplaceInvalidIOCardConfig (2);
    EXPECT_EQ (juce::StringArray ({ "slot 2 9999999 0", "dante 65001 32" }), device->hooks);
    EXPECT_NE (device->slotCards[0], nullptr);
    EXPECT_EQ (device->slotCards[1], nullptr);
    EXPECT_TEXT ("DANTE32", device->danteCardName);
    EXPECT_EQ (32u, device->danteNumPoints);
}

TEST (XCardConnectivity, AnalogLimitOfASlotChange)
{
    registerTestKinds();
    defineCards();
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition& d)
    {
        d.ioCardConfigurable = true;
        d.ioCardMax = 3;
        d.fixedIOCard[0] = "CARD8";
        d.fixedIOCard[1] = "CARD8";
        d.maxAnalogIn = 16;
        offerCards (d);
    });
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    juce::String message;
    // Slot index 2 is the empty third slot: 16 analog inputs from the two CARD8s plus 4 would make
    // 20, past the limit of 16.
    EXPECT_FALSE (device->XvalidateCardSlotChange (2, "4 In", message));
    EXPECT_TEXT ("Number of Analog Input points has reached device maximum limit of 16. Cannot add in card with more Analog points.", message);
    message.clear();
    // 16 - 8 + 8 = 16 stays within the limit.
    EXPECT_TRUE (device->XvalidateCardSlotChange (1, "8 In", message));   // the replaced card is not counted
    EXPECT_TRUE (device->XvalidateCardSlotChange (2, "None", message));
    // "None" and unknown choices pass without writing a message.
    EXPECT_TRUE (device->XvalidateCardSlotChange (2, "Unknown", message));
    EXPECT_TRUE (message.isEmpty());
}

// The runtime's control device: points in the file, no cards in the definition.
TEST (XCardConnectivity, DeviceWithoutCardsEndsWithoutPoints)
{
    registerTestKinds();
    defineDevice (C_deviceID, [] (XOrvaneDeviceDefinition&) {});
    std::unique_ptr<TestDevice> device (dynamic_cast<TestDevice*> (XBaseObject::XcreateObject (C_deviceID, nullptr, nullptr)));
    // The file lists a card name and two points, but the definition offers no cards.
    auto element = juce::XmlDocument::parse ("<DEVICE CARD_NAME_0=\"CARD8\"><SA_IN DEF_ID=\"280004\"/><NC_OUT DEF_ID=\"280007\" IO=\"1\"/></DEVICE>");
    ASSERT_TRUE (device->XloadXML (element.get()));
    // The device ends with no points, marks the channel offset done and keeps no slot card name
    // from the file.
    EXPECT_TRUE (device->inputPoints.isEmpty());
    EXPECT_TRUE (device->outputPoints.isEmpty());
    EXPECT_TRUE (device->chOffsetDone);
    EXPECT_TRUE (device->slotCardNames[0].isEmpty());
}

} // namespace xcardconnectivitytest
