/*
 * Exercises the processor device class against a test project by reading device elements from XML,
 * writing them back through a schema check, reading the written file again and comparing the two
 * writes. Helpers in the anonymous namespace build the project with three processor models and two
 * card models. Other helpers turn a device's roles, associated IDs, card choices and IO point
 * lists into short strings that the tests compare. Further tests cover the scheduler and
 * controller role properties with scripted prompts, the properties each model offers, association
 * of control devices by ID, and cloning. Every test starts from makeTestProject, and the card
 * tests also call defineCardModels before making a card model.
 */
#include "containers/ProjectTestSupport.h"
#include "localisation/XTextTables.h"

namespace xorvanedspdevicetest
{

using namespace projecttest;

namespace
{
    // Models of the tests (IDs the factory builds as newer-family processors).
    constexpr VelmarObjectID C_canModel = 701016;       // CAN bus, scheduler and controller
    // The plain model's definition sets no flag, so it offers neither role property and drops a
    // CAN_CONTROLLER child when read.
    constexpr VelmarObjectID C_plainModel = 701017;     // neither CAN nor the two roles
    constexpr VelmarObjectID C_schedulerModel = 701018; // scheduler only

    // The exact text that turns a role on; the role test shows that the lowercase form counts as
    // off.
    const char* const C_enable = "Enable as Master";
    const char* const C_disable = "Disable";

    // The project test kinds, with the real processor class.
    std::unique_ptr<XProjectContainer> makeTestProject()
    {
        // The project is made before the registrations and handed back, so the caller keeps it
        // alive for the whole test.
        auto project = makeProject();
        // Maps the class name to a lambda, so objects the factory builds under that name are real
        // processors; the void pointer argument is ignored.
        XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
        // The CAN model sets all three flags, and the first test and the role tests rely on it
        // reading CAN_CONTROLLER children and offering both role properties.
        conntest::defineDevice ((juce::uint32) C_canModel, [] (XOrvaneDeviceDefinition& d)
        {
            d.can = true;
            d.scheduler = true;
            d.controller = true;
        });
        conntest::defineDevice ((juce::uint32) C_plainModel, [] (XOrvaneDeviceDefinition&) {});
        // With only the scheduler flag set, the properties test expects the scheduler property to
        // be offered and the controller property to be absent.
        conntest::defineDevice ((juce::uint32) C_schedulerModel, [] (XOrvaneDeviceDefinition& d) { d.scheduler = true; });
        return project;
    }

    std::unique_ptr<XOrvaneDSPDevice> makeProcessor (VelmarObjectID model)
    {
        // Makes a processor that is not attached to any project; the role test shows that such a
        // device refuses role updates.
        return make<XOrvaneDSPDevice> (model);
    }

    // Gives "S" for scheduler and "C" for controller, so a device with both reads "SC" and one
    // with neither reads "-".
    juce::String roles (const XOrvaneDSPDevice& device)
    {
        juce::String text;
        text << (device.scheduleOption ? "S" : "") << (device.controllerOption ? "C" : "");
        return text.isEmpty() ? "-" : text;
    }

    // Copies the associated IDs into ints so that gtest can compare them with a brace list.
    std::vector<int> idsOf (const XOrvaneDSPDevice& device)
    {
        std::vector<int> ids;
        for (auto id : device.associatedDeviceIDs)
            ids.push_back ((int) id);
        return ids;
    }

    // The password is XML-escaped as 12&amp;4, so a correct read yields the string 12&4 that the
    // tests check; the element holds exactly one page child.
    juce::String controlDeviceElement (const char* name, const char* page)
    {
        return juce::String ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"") + name + "\" PASSWORD=\"12&amp;4\">"
             + "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" NAME=\"" + page + "\"/>"
             + "</ORVANE_CONTROL_DEVICE>";
    }

    // One CAN controller element holding one bus page, for the CAN tests.
    juce::String canElement (const char* name)
    {
        return juce::String ("<CAN_CONTROLLER DEF_ID=\"130025\" NAME=\"") + name + "\">"
             + "<CAN_PANEL DEF_ID=\"130024\" COMP_ID=\"1\" NAME=\"Bus\"/></CAN_CONTROLLER>";
    }

    // Models with IO cards: slots, a Dante option and network GPIO; or a default Dante card.
    constexpr VelmarObjectID C_cardModel = 701019;
    constexpr VelmarObjectID C_danteDefaultModel = 701020;

    // Defines five card kinds and the card model; the later tests expect Dante counts clamped to
    // 4..16, network logic counts raised to at least 3, and network control counts kept within
    // 2..8.
    void defineCardModels()
    {
        // Card kinds: 0 audio, 1 Dante, 2 logic, 3 network logic, 5 network control.
        conntest::defineCard (600131, "AUDIO_IN8", { { 0, 0, 8 } });
        conntest::defineCard (600132, "LOGIC_OUT4", { { 2, 1, 4 } });
        conntest::defineCard (600133, "DANTE_A", { { 1, 0, 64 }, { 1, 1, 64 } }, true, 4, 4, 16, 65525);
        conntest::defineCard (600134, "NET_LOGIC", { { 3, 0, 64 }, { 3, 1, 64 } }, true, 4, 3, 16, 65511);
        conntest::defineCard (600135, "NET_VOLT", { { 5, 0, 64 } }, true, 4, 2, 8, 65509);
        conntest::defineDevice ((juce::uint32) C_cardModel, [] (XOrvaneDeviceDefinition& d)
        {
            d.ioCardConfigurable = true;
            d.ioCardMax = 4;
            // All 24 slots offer the same three choices as card name, display label and index;
            // property updates pass the label, and the device stores the name.
            for (int n = 0; n < 24; ++n)
            {
                d.slotCardOptions[n][0].add ("", "None", 0);
                d.slotCardOptions[n][0].add ("AUDIO_IN8", "Audio in 8", 1);
                d.slotCardOptions[n][0].add ("LOGIC_OUT4", "Logic out 4", 2);
            }
            // The Dante option offers one card, and the network logic and voltage cards are named,
            // so their counts produce network IO points.
            d.danteOptionAvailable = true;
            d.danteCardOptions[0].add ("DANTE_A", "Dante A", 1);
            d.networkGPIOAvailable = true;
            d.networkLogicCard = "NET_LOGIC";
            d.networkVoltageCard = "NET_VOLT";
        });
        // This model sets only a default Dante card at index 0, with no configurable slots and no
        // Dante option, which the defaults test relies on.
        conntest::defineDevice ((juce::uint32) C_danteDefaultModel, [] (XOrvaneDeviceDefinition& d) { d.danteDefaultCard[0] = "DANTE_A"; });
    }

    // The points of a list as runs of one IO type: "type:count", in list order.
    juce::String pointRuns (const juce::Array<XIO*>& points)
    {
        // Walks the list once and closes a run whenever the type changes; types 4,4,2,4 give "4:2
        // 2:1 4:1", so a type that comes back later starts a new run and the order is kept.
        juce::StringArray runs;
        int type = -1, count = 0;
        for (auto* point : points)
        {
            if (point->pointType != type && count > 0)
            {
                runs.add (juce::String (type) + ":" + juce::String (count));
                count = 0;
            }
            type = point->pointType;
            ++count;
        }
        // Closes the last run; an empty list yields an empty string.
        if (count > 0)
            runs.add (juce::String (type) + ":" + juce::String (count));
        return runs.joinIntoString (" ");
    }

    // The card configuration of a device: slot names, option names and the three counts.
    juce::String cardConfiguration (const XOrvaneDSPDevice& device)
    {
        // For each of the 24 slots, checks that the slot holds a card object exactly when it holds
        // a name, then lists only the named slots.
        juce::StringArray parts;
        for (int n = 0; n < 24; ++n)
        {
            EXPECT_EQ (device.slotCards[n] != nullptr, device.slotCardNames[n].isNotEmpty()) << n;
            if (device.slotCardNames[n].isNotEmpty())
                parts.add (juce::String (n) + "=" + device.slotCardNames[n]);
        }
        EXPECT_EQ (device.danteCard != nullptr, device.danteCardName.isNotEmpty());
        // The Dante entry is always present, as "dante=/0" when no card is chosen, so a missing
        // option still shows in the string.
        parts.add ("dante=" + device.danteCardName + "/" + juce::String (device.danteNumPoints));
        parts.add ("logic=" + juce::String (device.netLogicNumPoints));
        parts.add ("control=" + juce::String (device.netControlNumPoints));
        return parts.joinIntoString (" ");
    }
}

TEST (XOrvaneDSPDevice, DeviceFilesReadAndWriteAgainTheSame)
{
    auto project = makeTestProject();
    // One row per device element: its attributes and children, the expected W/S/C flags with '-'
    // for off, the IDs after reading, and what the write must contain.
    struct Case
    {
        const char* name;
        VelmarObjectID model;
        juce::String attributes;
        juce::String children;
        const char* options;             // web, schedule, controller
        std::vector<int> ids;            // after reading
        const char* ownDevice;           // name of the own control device, "" for none
        const char* canController;       // name of the CAN controller, "" for none
        const char* glinta;              // GLINTA_ID written, "" for none
    };
    // In the third row, tabs and newlines separate the entries, 70000 reads as 4464 (70000 minus
    // 65536), and five tokens give four IDs; in the second row, the 65535 in the file adds no
    // second own-device entry.
    const Case cases[] = {
        { "every option, CAN, own control device", C_canModel,
          "WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\" GLINTA_ID=\"5 9\"",
          controlDeviceElement ("Own", "Main") + canElement ("Bus"), "WSC", { 0xFFFF, 5, 9 }, "Own", "Bus", "5 9" },
        { "two control devices, a model without CAN", C_plainModel, "GLINTA_ID=\"65535 4\"",
          controlDeviceElement ("First", "A") + controlDeviceElement ("Second", "B") + canElement ("Ignored"), "---",
          { 0xFFFF, 4 }, "First", "", "4" },
        { "association forms without an own device", C_canModel,
          "WEB_OPTION=\"true\" GLINTA_ID=\"  3&#9;5&#10;70000 -1 x\"", "", "---", { 3, 5, 4464, 0 }, "", "", "3 5 4464 0" },
        { "CAN model, no CAN element, nothing associated", C_canModel, "SCHEDULE_OPTION=\"TRUE\"", "", "-S-", {}, "", "", "" },
        { "two CAN elements: the last stays", C_canModel, "", canElement ("First") + canElement ("Second"), "---", {}, "",
          "Second", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto device = makeProcessor (c.model);
        // The model number goes into DEF_ID, and the row's attributes and children are spliced
        // into the processor element.
        const auto source = "<ORVANE_DSP_DEVICE DEF_ID=\"" + juce::String (c.model) + "\" NAME=\"Proc\" " + c.attributes + ">"
                          + c.children + "</ORVANE_DSP_DEVICE>";
        // ASSERT returns from the whole test on failure, so the later rows would not run.
        ASSERT_TRUE (device->XloadXML (juce::parseXML (source).get()));

        juce::String options;
        options << (device->webOption ? "W" : "-") << (device->scheduleOption ? "S" : "-") << (device->controllerOption ? "C" : "-");
        EXPECT_EQ (options, juce::String (c.options));
        EXPECT_EQ (idsOf (*device), c.ids);
        // An empty string stands for no own control device; in the two-device row, only the first
        // device read is kept.
        EXPECT_EQ (device->ownControlDevice != nullptr ? device->ownControlDevice->name : juce::String(), juce::String (c.ownDevice));
        if (device->ownControlDevice != nullptr)
        {
            // The escaped ampersand must come back unescaped, and the single page child must have
            // been read.
            EXPECT_EQ (device->ownControlDevice->password, "12&4");
            EXPECT_EQ (device->ownControlDevice->children.size(), 1);
        }
        // The plain-model row expects no CAN controller even though its element has one.
        EXPECT_EQ (device->canController != nullptr ? device->canController->name : juce::String(), juce::String (c.canController));

        // Writes the device to a file and returns the text; the schema check then runs on that
        // written file.
        const auto first = writeFile (*device, testFile ("first.xml"), VELMAR_XML_SCHEMATIC);
        EXPECT_TRUE (xmllintAccepts (testFile ("first.xml")));
        // GLINTA_ID must appear with exactly the expected value when one is expected and not at
        // all otherwise; the next check ensures that the own-device entry never reaches the file.
        EXPECT_EQ (first.contains ("GLINTA_ID=\"" + juce::String (c.glinta) + "\""), juce::String (c.glinta).isNotEmpty());
        EXPECT_EQ (first.contains ("GLINTA_ID"), juce::String (c.glinta).isNotEmpty());
        EXPECT_EQ (first.contains ("65535"), false);
        EXPECT_EQ (first.indexOf ("<ORVANE_CONTROL_DEVICE") >= 0, juce::String (c.ownDevice).isNotEmpty());
        // Equal first and last positions mean that at most one control device element is written,
        // even when two were read.
        EXPECT_EQ (first.indexOf ("<ORVANE_CONTROL_DEVICE"), first.lastIndexOf ("<ORVANE_CONTROL_DEVICE"));
        EXPECT_EQ (first.indexOf ("<CAN_CONTROLLER") >= 0, juce::String (c.canController).isNotEmpty());
        EXPECT_EQ (first.indexOf ("<CAN_CONTROLLER"), first.lastIndexOf ("<CAN_CONTROLLER"));

        // A fresh processor reads the written text back; its IDs must match the first read, and
        // writing it again must give the same text.
        auto back = makeProcessor (c.model);
        auto element = firstElement (first);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (back->XloadXML (element.get()));
        EXPECT_EQ (idsOf (*back), c.ids);
        const auto second = writeFile (*back, testFile ("second.xml"), VELMAR_XML_SCHEMATIC);
        EXPECT_EQ (second, first);
    }
}

// The operator's card choices are written with the device and come back when it is read.
TEST (XOrvaneDSPDevice, CardChoicesAndOptionPointCountsComeBackFromTheSavedFile)
{
    auto project = makeTestProject();
    defineCardModels();
    auto device = makeProcessor (C_cardModel);
    ASSERT_NE (device, nullptr);
    juce::var audio ("Audio in 8"), logic ("Logic out 4"), dante ("Dante A"), twelve (12), five (5), seven (7);
    // Values are display labels; the device stores the matching card names, so "Audio in 8"
    // becomes AUDIO_IN8 in slot 0.
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_1, audio));
    // SLOT_1 plus 2 addresses slot index 2, as the expected configuration shows.
    ASSERT_TRUE (device->XupdatePropertyAttributes ((VelmarPropertyID) (VELMAR_PROP_CARD_SLOT_1 + 2), logic));
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_DANTE_OPTION_CARD, dante));
    // These counts lie within the card ranges and are kept as given: 12 Dante, 5 network logic and
    // 7 network control.
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_DANTE, twelve));
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_NETWORK_LOGIC, five));
    ASSERT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_NETWORK_VOLTAGE, seven));
    const juce::String configuration ("0=AUDIO_IN8 2=LOGIC_OUT4 dante=DANTE_A/12 logic=5 control=7");
    ASSERT_EQ (cardConfiguration (*device), configuration);
    // Inputs: audio 8, Dante 12, network logic 5, network control 7; outputs: Dante 12, logic 4,
    // network logic 5.
    const juce::String inputs ("4:8 2:12 3:5 7:7"), outputs ("2:12 5:4 3:5");
    // The audio card adds only inputs and the logic card only outputs, while the Dante and network
    // logic counts appear on both sides.
    ASSERT_EQ (pointRuns (device->inputPoints), inputs);
    ASSERT_EQ (pointRuns (device->outputPoints), outputs);

    const auto first = writeFile (*device, testFile ("cards.xml"), VELMAR_XML_SCHEMATIC);
    // The card attributes are written as one ordered run: slot names by index, then the Dante name
    // and the three counts.
    EXPECT_TRUE (first.contains (" CARD_NAME_0=\"AUDIO_IN8\" CARD_NAME_2=\"LOGIC_OUT4\" DANTE_OPTION_NAME=\"DANTE_A\""
                                 " DANTE_NUM_PTS=\"12\" NET_LOGIC_NUM_PTS=\"5\" NET_CONTROL_NUM_PTS=\"7\"")) << first;
    EXPECT_TRUE (xmllintAccepts (testFile ("cards.xml")));

    auto back = makeProcessor (C_cardModel);
    auto element = firstElement (first);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (back->XloadXML (element.get()));
    EXPECT_EQ (cardConfiguration (*back), configuration);
    EXPECT_EQ (pointRuns (back->inputPoints), inputs);
    EXPECT_EQ (pointRuns (back->outputPoints), outputs);
    // The same file again; a device read from a file also records that its points came from
    // its cards, which one made anew does not.
    const auto second = writeFile (*back, testFile ("again.xml"), VELMAR_XML_SCHEMATIC);
    // A freshly made device writes no such attribute, and removing it from the re-read file must
    // leave exactly the first file.
    EXPECT_FALSE (first.contains ("CH_OFFSET_DONE"));
    EXPECT_EQ (second.replace (" CH_OFFSET_DONE=\"TRUE\"", ""), first);
}

// What a device element without some of the card attributes reads as, and writes back.
TEST (XOrvaneDSPDevice, AbsentCardAttributesTakeTheirDefaults)
{
    auto project = makeTestProject();
    defineCardModels();
    // Each row gives the device attributes, the expected configuration string, and the card
    // attributes that the write must contain, in order.
    struct Case
    {
        const char* what;
        VelmarObjectID model;
        const char* attributes;
        const char* configuration;
        const char* written;   // the card attributes written back, in order
    };
    // Traces: a Dante option with no count gets 16, and the network counts start at 3 and 2; Dante
    // 100 becomes 16, logic 1 becomes 3 and control 9 becomes 8; slot 23 is the last of 24; the
    // default-card model ignores the slot and option names and writes only its Dante count of 4.
    const Case cases[] = {
        { "a Dante option made while reading takes its maximum, network cards their minimum", C_cardModel,
          "DANTE_OPTION_NAME=\"DANTE_A\"", "dante=DANTE_A/16 logic=3 control=2",
          " DANTE_OPTION_NAME=\"DANTE_A\" DANTE_NUM_PTS=\"16\" NET_LOGIC_NUM_PTS=\"3\" NET_CONTROL_NUM_PTS=\"2\"" },
        { "no Dante option: no Dante points", C_cardModel, "", "dante=/0 logic=3 control=2",
          " NET_LOGIC_NUM_PTS=\"3\" NET_CONTROL_NUM_PTS=\"2\"" },
        { "counts outside the cards' ranges are brought into them", C_cardModel,
          "CARD_NAME_23=\"AUDIO_IN8\" DANTE_OPTION_NAME=\"DANTE_A\" DANTE_NUM_PTS=\"100\" NET_LOGIC_NUM_PTS=\"1\" NET_CONTROL_NUM_PTS=\"9\"",
          "23=AUDIO_IN8 dante=DANTE_A/16 logic=3 control=8",
          " CARD_NAME_23=\"AUDIO_IN8\" DANTE_OPTION_NAME=\"DANTE_A\" DANTE_NUM_PTS=\"16\" NET_LOGIC_NUM_PTS=\"3\" NET_CONTROL_NUM_PTS=\"8\"" },
        { "a default Dante card starts from its minimum; no slots, no option", C_danteDefaultModel,
          "CARD_NAME_0=\"AUDIO_IN8\" DANTE_OPTION_NAME=\"OTHER\"", "dante=DANTE_A/4 logic=0 control=0", " DANTE_NUM_PTS=\"4\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = makeProcessor (c.model);
        ASSERT_NE (device, nullptr);
        const auto source = "<ORVANE_DSP_DEVICE DEF_ID=\"" + juce::String (c.model) + "\" NAME=\"Proc\" " + c.attributes
                          + "></ORVANE_DSP_DEVICE>";
        ASSERT_TRUE (device->XloadXML (juce::parseXML (source).get()));
        EXPECT_EQ (cardConfiguration (*device), juce::String (c.configuration));

        const auto text = writeFile (*device, testFile ("defaults.xml"), VELMAR_XML_SCHEMATIC);
        auto written = firstElement (text);
        ASSERT_NE (written, nullptr);
        // Collects only the card attributes, in written order, so other attributes don't affect
        // the comparison; with no Dante option, no DANTE_ attribute is written at all.
        juce::String cardAttributes;
        for (int i = 0; i < written->getNumAttributes(); ++i)
        {
            const auto name = written->getAttributeName (i);
            if (name.startsWith ("CARD_NAME_") || name.startsWith ("DANTE_") || name.startsWith ("NET_"))
                cardAttributes << " " << name << "=\"" << written->getAttributeValue (i) << "\"";
        }
        EXPECT_EQ (cardAttributes, juce::String (c.written));
    }
}

TEST (XOrvaneDSPDevice, AFailingControlDeviceOrCANControllerFailsTheDevice)
{
    auto project = makeTestProject();
    // Each child must make reading fail: a DEF_ID with no definition, one of another class, or a
    // page that the child cannot make.
    const juce::String cases[] = {
        // No object for the control device's DEF_ID, or one of another class.
        "<ORVANE_CONTROL_DEVICE DEF_ID=\"123456789\"/>",
        "<ORVANE_CONTROL_DEVICE DEF_ID=\"5\"/>",
        "<ORVANE_CONTROL_DEVICE DEF_ID=\"130020\"/>",
        // A page the control device cannot make.
        "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\"><ORVANE_PANEL DEF_ID=\"123456789\"/></ORVANE_CONTROL_DEVICE>",
        "<CAN_CONTROLLER DEF_ID=\"130025\"><CAN_PANEL DEF_ID=\"123456789\"/></CAN_CONTROLLER>",
    };
    for (const auto& children : cases)
    {
        auto device = makeProcessor (C_canModel);
        auto element = juce::parseXML ("<ORVANE_DSP_DEVICE DEF_ID=\"701016\">" + children + "</ORVANE_DSP_DEVICE>");
        // A failed read leaves no own control device behind; the CAN rows check this as well.
        EXPECT_FALSE (device->XloadXML (element.get())) << children;
        EXPECT_EQ (device->ownControlDevice, nullptr) << children;
    }
}

TEST (XOrvaneDSPDevice, SchedulerAndControllerProperties)
{
    auto project = makeTestProject();
    struct Case
    {
        const char* name;
        VelmarPropertyID property;
        const char* value;
        bool answer;             // Yes to the question
        const char* before;      // roles of A and B
        const char* other;       // "" none, "sm" site master, "console5", "console1"
        bool result;
        const char* after;
        Lines boxes;
    };
    // Short names for the two role properties used in the rows.
    const auto s = XOrvaneDSPDevice::C_schedulerProperty;
    const auto k = XOrvaneDSPDevice::C_controllerProperty;
    // Expected prompt lines are fields joined by '|', and their texts come from the localized
    // table, so they follow that table.
    const std::string question = "2|Please Select|";
    const std::string switchScheduler = question + XLiteral::get (282).toStdString() + "|Yes|No";
    const std::string switchController = question + XLiteral::get (283).toStdString() + "|Yes|No";
    const std::string siteManager = "1|Warning Detected!|" + XLiteral::get (286).toStdString() + "|Ok|Cancel";
    // Before and after give the roles of a and b as "A/B". Taking a role that the other processor
    // holds asks first and moves the role only on Yes. A scheduler is refused with a warning while
    // a site master or a type-5 console is present, but neither a type-1 console nor the
    // controller role is affected.
    const Case cases[] = {
        { "scheduler taken from another, Yes", s, C_enable, true, "-/S", "", true, "S/-", { switchScheduler } },
        { "scheduler taken from another, No", s, C_enable, false, "-/S", "", false, "-/S", { switchScheduler } },
        { "controller taken from another, Yes", k, C_enable, true, "S/C", "", true, "SC/-", { switchController } },
        { "scheduler while a site master is there", s, C_enable, true, "-/-", "sm", false, "-/-", { siteManager } },
        { "scheduler while a site-manager console is there", s, C_enable, true, "-/-", "console5", false, "-/-", { siteManager } },
        { "scheduler beside another console", s, C_enable, true, "-/-", "console1", true, "S/-", {} },
        { "controller while a site master is there", k, C_enable, true, "-/-", "sm", true, "C/-", {} },
        { "controller to the value it has", k, C_disable, true, "S/C", "", false, "S/C", {} },
        { "scheduler switched off", s, C_disable, true, "SC/-", "", true, "C/-", {} },
        { "any other text is off", s, "enable as master", true, "-/-", "", false, "-/-", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row builds its own project, so devices added in one row take no part in the next.
        auto local = makeTestProject();
        auto* a = addChild<XOrvaneDSPDevice> (*local, C_canModel);
        auto* b = addChild<XOrvaneDSPDevice> (*local, C_canModel);
        const juce::String other (c.other);
        if (other == "sm")
            addChild<XKalimbreSMDevice> (*local, C_siteMasterID);
        else if (other.startsWith ("console"))
        {
            // One console model per compile type (a model is defined once per process).
            const auto type = other.getTrailingIntValue();
            // The console model number is the base ID plus the compile type, so types 1 and 5 get
            // different models.
            const auto model = C_consoleID + type;
            if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) model) == nullptr)
                defineConsoleModel (model, type);
            addChild<XKalConsoleDevice> (*local, model);
        }
        const auto before = juce::StringArray::fromTokens (c.before, "/", {});
        // Sets the starting roles directly rather than through the property path, then clears the
        // modified flags so that only the update under test can set them.
        for (auto [device, text] : { std::pair { a, before[0] }, std::pair { b, before[1] } })
        {
            device->scheduleOption = text.contains ("S");
            device->controllerOption = text.contains ("C");
            device->modified = false;
        }
        local->modified = false;

        // The scripted prompt gives the row's answer to every question and records the boxes
        // shown.
        XScriptedUserPrompt prompt;
        prompt.okAnswer = c.answer;
        juce::var value (c.value);
        EXPECT_EQ (a->XupdatePropertyAttributes (c.property, value), c.result);
        EXPECT_EQ (roles (*a) + "/" + roles (*b), juce::String (c.after));
        EXPECT_EQ (shownBoxes (prompt), c.boxes);
        // The device is marked modified exactly when the update reports a change.
        EXPECT_EQ (a->modified, c.result);
    }

    // Outside a project nothing changes.
    auto alone = makeProcessor (C_canModel);
    juce::var value (C_enable);
    // A processor outside a project refuses the scheduler property and keeps it off.
    EXPECT_FALSE (alone->XupdatePropertyAttributes (XOrvaneDSPDevice::C_schedulerProperty, value));
    EXPECT_FALSE (alone->scheduleOption);
}

TEST (XOrvaneDSPDevice, PropertiesOfferedByTheModel)
{
    auto project = makeTestProject();
    struct Case
    {
        VelmarObjectID model;
        bool scheduler, controller;   // options set
        bool first, second;           // flags of the call
        const char* scheduleValue;    // "" when not offered
        const char* controllerValue;
        bool readOnly;
    };
    // The second row passes false as the second flag and expects read-only values; values mirror
    // the options, and a model without a flag offers no slot for that property.
    const Case cases[] = {
        { C_canModel, true, false, true, true, C_enable, C_disable, false },
        { C_canModel, false, true, true, false, C_disable, C_enable, true },
        { C_schedulerModel, true, true, true, true, C_enable, "", false },
        { C_plainModel, true, true, true, true, "", "", false },
    };
    for (const auto& c : cases)
    {
        auto device = makeProcessor (c.model);
        device->scheduleOption = c.scheduler;
        device->controllerOption = c.controller;
        XPropertyDataList list;
        ASSERT_TRUE (device->XloadPropertyAttributes (list, c.first, c.second));
        const std::pair<VelmarPropertyID, juce::String> expected[] = {
            { XOrvaneDSPDevice::C_schedulerProperty, c.scheduleValue },
            { XOrvaneDSPDevice::C_controllerProperty, c.controllerValue } };
        for (const auto& [property, text] : expected)
        {
            // Slots are indexed by property ID, and present says whether the property is offered
            // at all.
            const auto& slot = list.slots[(int) property];
            EXPECT_EQ (slot.present, text.isNotEmpty()) << (int) property << " of " << c.model;
            if (slot.present)
            {
                EXPECT_EQ (slot.value.toString(), text) << (int) property;
                EXPECT_EQ (slot.readOnly, c.readOnly) << (int) property;
            }
        }
    }
}

TEST (XOrvaneDSPDevice, AssociationsWithTheProjectsControlDevices)
{
    auto project = makeTestProject();
    // Control devices 5, 9 and 12 and a site master 6; processors refer to them only by these
    // component IDs.
    auto* panel5 = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 5; });
    auto* panel9 = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 9; });
    auto* master = addChild<XKalimbreSMDevice> (*project, C_siteMasterID, [] (XKalimbreSMDevice& d) { d.componentID = 6; });
    auto* loose = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 12; });

    // Read from a file: the own device first, then the file's IDs; 8 names nothing, 6 another kind.
    auto* first = addChild<XOrvaneDSPDevice> (*project, C_plainModel);
    ASSERT_TRUE (first->XloadXML (juce::parseXML ("<ORVANE_DSP_DEVICE DEF_ID=\"701017\" GLINTA_ID=\"5 9 8 6\">"
                                                  + controlDeviceElement ("Own", "Main") + "</ORVANE_DSP_DEVICE>").get()));
    EXPECT_EQ (idsOf (*first), std::vector<int> ({ 0xFFFF, 5, 9, 8, 6 }));
    // Reading fills only the IDs; the device objects stay empty until the explicit rebuild.
    EXPECT_TRUE (first->associatedDevices.isEmpty());
    first->XreGenerateAssociatedControlDeviceObject();
    // The rebuild keeps the ID order: the own device for the 0xFFFF entry, a null for 8 and the
    // site master for 6.
    EXPECT_EQ (first->associatedDevices, juce::Array<XBaseDevice*> ({ first->ownControlDevice.get(), panel5, panel9, nullptr, master }));
    // The write still gives the file's four IDs, without the own-device entry.
    EXPECT_TRUE (elementText (*first).contains (" GLINTA_ID=\"5 9 8 6\""));

    auto* second = addChild<XOrvaneDSPDevice> (*project, C_plainModel);
    second->associatedDeviceIDs = { 9, 0xFFFF };
    // Without an own control device the 0xFFFF entry goes at the fix-up.
    second->xaddDefaultControlDeviceToAssociateList();
    EXPECT_EQ (idsOf (*second), std::vector<int> ({ 9 }));
    // Rebuilds the objects before toggling, since the toggle works on the rebuilt list, as the ID
    // 12 case below shows.
    second->XreGenerateAssociatedControlDeviceObject();

    // The network view's toggle: associate, then drop again; a held ID not rebuilt changes nothing.
    second->modified = false;
    // Toggling appends the component ID and marks the device modified; toggling again removes the
    // ID.
    EXPECT_TRUE (second->XtoggleAssociatedControlDevice (panel5));
    EXPECT_EQ (idsOf (*second), std::vector<int> ({ 9, 5 }));
    EXPECT_TRUE (second->modified);
    EXPECT_TRUE (second->XtoggleAssociatedControlDevice (panel5));
    EXPECT_EQ (idsOf (*second), std::vector<int> ({ 9 }));
    // A site master cannot be toggled, and nothing changes.
    EXPECT_FALSE (second->XtoggleAssociatedControlDevice (master));
    second->associatedDeviceIDs.add (12);
    // ID 12 is held but its object was not rebuilt, so toggling the loose device returns false and
    // the ID stays.
    EXPECT_FALSE (second->XtoggleAssociatedControlDevice (loose));
    EXPECT_EQ (idsOf (*second), std::vector<int> ({ 9, 12 }));

    // A control device removed from the project leaves both processors.
    project->XremoveChild (panel9);
    EXPECT_EQ (idsOf (*first), std::vector<int> ({ 0xFFFF, 5, 8, 6 }));
    EXPECT_EQ (first->associatedDevices, juce::Array<XBaseDevice*> ({ first->ownControlDevice.get(), panel5, nullptr, master }));
    EXPECT_EQ (idsOf (*second), std::vector<int> ({ 12 }));
}

TEST (XOrvaneDSPDevice, ACloneCarriesOptionsOwnControlDeviceAndCANController)
{
    auto project = makeTestProject();
    auto* source = addChild<XOrvaneDSPDevice> (*project, C_canModel);
    ASSERT_TRUE (source->XloadXML (juce::parseXML ("<ORVANE_DSP_DEVICE DEF_ID=\"701016\" WEB_OPTION=\"TRUE\" "
                                                   "CONTROLLER_OPTION=\"TRUE\" GLINTA_ID=\"4\">"
                                                   + controlDeviceElement ("Own", "Main") + canElement ("Bus")
                                                   + "</ORVANE_DSP_DEVICE>").get()));
    auto* target = addChild<XOrvaneDSPDevice> (*project, C_canModel);
    target->associatedDeviceIDs = { 7 };
    // The object clone copies the options and owned children, then the container clone runs on the
    // same target.
    source->XobjectClone (target, true);
    source->XcontainerClone (target);

    EXPECT_EQ (roles (*target), "C");
    EXPECT_TRUE (target->webOption);
    ASSERT_NE (target->ownControlDevice, nullptr);
    // The own device is a separate copy, not shared, and it carries the password and the page.
    EXPECT_NE (target->ownControlDevice.get(), source->ownControlDevice.get());
    EXPECT_EQ (target->ownControlDevice->password, "12&4");
    EXPECT_EQ (target->ownControlDevice->children.size(), 1);
    // The target keeps its own IDs and gains the own-device entry; its objects are rebuilt.
    EXPECT_EQ (idsOf (*target), std::vector<int> ({ 0xFFFF, 7 }));
    // ID 7 names no device in the project, so its object is null.
    EXPECT_EQ (target->associatedDevices, juce::Array<XBaseDevice*> ({ target->ownControlDevice.get(), nullptr }));
    ASSERT_NE (target->canController, nullptr);
    EXPECT_EQ (target->canController->name, "Bus");

    // Into another kind: logged, nothing copied.
    LogCapture log;
    auto panel = make<XOrvaneControlDevice> (C_orvaneControlID);
    source->XobjectClone (panel.get(), true);
    source->XobjectClone (nullptr, true);
    const auto lines = log.lines();
    // Counts the lines that equal the text exactly.
    auto count = [&lines] (const char* text)
    {
        int n = 0;
        for (const auto& line : lines)
            n += line == text ? 1 : 0;
        return n;
    };
    // The two bad clones log one base-class line and two processor lines between them.
    EXPECT_EQ (count ("XOrvaneBaseDevice::XobjectClone: Invalid object type!"), 1) << lines.joinIntoString ("\n");
    EXPECT_EQ (count ("XOrvaneDSPDevice::XobjectClone: Invalid object type!"), 2) << lines.joinIntoString ("\n");
}

} // namespace xorvanedspdevicetest
