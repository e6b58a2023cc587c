/*
 * Tests that the project device classes can be built by the object factory from their definition
 * IDs, report the right kind and DSP answers, and write XML that reads back unchanged. The site
 * master device keeps only its own three document containers as children. The newer-family DSP
 * device reads and writes its option flags and associated control device IDs as attributes, and
 * turns those IDs into device pointers once it sits inside a project container. Each test
 * registers the device classes first, so the factory can build them whatever order the tests run
 * in.
 */
#include "containers/ProjectTestSupport.h"

namespace xdesigndevicestest
{

using namespace projecttest;

namespace
{
    // Factory creator that ignores its argument and returns a new default-constructed device of
    // the given class.
    template <typename Device>
    XBaseObject* createDevice (const void*) { return new Device(); }

    // The least device classes themselves, made by the factory.
    void registerDeviceClasses()
    {
        // Registers the shared test kinds first, then each device class under its class name, so
        // that XcreateObject can build them from a definition ID.
        registerProjectTestKinds();
        XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", &createDevice<XOrvaneDSPDevice>);
        XObjectFactory::XregisterCreator ("XKalimbreDSPDevice", &createDevice<XKalimbreDSPDevice>);
        XObjectFactory::XregisterCreator ("XKalConsoleDevice", &createDevice<XKalConsoleDevice>);
    }

    // Returns the attributes written after NAME="d" up to the end of the opening tag, so the
    // device's name must be set to "d" beforehand; with no further attributes the result is empty.
    juce::String attributesOf (XBaseObject& device)
    {
        const auto text = elementText (device);
        return text.fromFirstOccurrenceOf ("NAME=\"d\"", false, false).upToFirstOccurrenceOf (">", false, false);
    }
}

TEST (XDesignDevices, KindsAndAnswersOfEveryDeviceClass)
{
    registerDeviceClasses();
    // A console is a DSP device when its model compiles it as one.
    defineConsoleModel (C_consoleID, 1);
    // One row per device class: the definition ID, the expected kind, whether it is a DSP device,
    // and the XML element name it writes.
    struct Case
    {
        VelmarObjectID id;
        VelmarProjectDeviceKind kind;
        bool dsp;
        const char* element;
    };
    const Case cases[] = {
        { C_orvaneDSPID, VELMAR_PROJECT_DEVICE_ORVANE_DSP, true, "ORVANE_DSP_DEVICE" },
        { C_orvaneControlID, VELMAR_PROJECT_DEVICE_ORVANE_CONTROL, false, "ORVANE_CONTROL_DEVICE" },
        { C_kalimbreDSPID, VELMAR_PROJECT_DEVICE_KALIMBRE_DSP, true, "KALIMBRE_DEVICE" },
        { C_consoleID, VELMAR_PROJECT_DEVICE_KAL_CONSOLE, true, "KALCONSOLE_DEVICE" },
        { C_siteMasterID, VELMAR_PROJECT_DEVICE_KALIMBRE_SM, false, "KALIMBRE_SITE_MASTER_DEVICE" },
    };
    for (const auto& c : cases)
    {
        // Built with no owner, so each device stands alone and outside any container.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, nullptr, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (object.get());
        // An ASSERT ends the whole test, so later rows are not checked once one class cannot be
        // built as a device.
        ASSERT_NE (device, nullptr) << c.id;
        EXPECT_EQ (device->XgetProjectDeviceKind(), c.kind) << c.id;
        EXPECT_EQ (device->XisDSPDevice(), c.dsp) << c.id;
        EXPECT_FALSE (device->XisSupportControlMapping());
        // The message starts as "kept" so the check below can tell whether the call wrote to it.
        juce::String ip ("10.0.0.1"), message ("kept");
        EXPECT_FALSE (device->XcheckConfigIPUsed (ip, message));
        EXPECT_EQ (message, "kept");
        // A device with no owner reports itself as its own container object.
        EXPECT_EQ (device->XgetContainerObject(), object.get());

        auto* dsp = dynamic_cast<XDSPBaseDevice*> (object.get());
        // The DSP answer must agree with whether the object really derives from XDSPBaseDevice.
        EXPECT_EQ (dsp != nullptr, c.dsp) << c.id;
        if (dsp != nullptr)
        {
            juce::String name ("any");
            EXPECT_TRUE (dsp->Xcheck3rdPartyControlConfigName (name));
            EXPECT_EQ (dsp->Xget3rdPartyControlConfigCount(), 0u);
            // A DSP device of either family without a schematic has nothing to fail.
            const bool processor = c.kind == VELMAR_PROJECT_DEVICE_ORVANE_DSP || c.kind == VELMAR_PROJECT_DEVICE_KALIMBRE_DSP
                                || c.kind == VELMAR_PROJECT_DEVICE_KAL_CONSOLE;
            // Set and remove succeed for the three processor kinds even though no schematic is
            // loaded.
            EXPECT_EQ (dsp->Xset3rdPartyControlConfig (0, 1, name), processor);
            EXPECT_EQ (dsp->Xremove3rdPartyControlConfig (0, 1), processor);
            EXPECT_FALSE (dsp->XhasPresetDefined (0));
            EXPECT_TRUE (dsp->XgetDSPModuleName (1).isEmpty());
            EXPECT_TRUE (dsp->XgetDSPModuleParamName (1, 2).isEmpty());
        }

        // Written as its element and read back the same.
        dynamic_cast<XNamedComponent*> (object.get())->name = "d";
        // As a device read from a file has it.
        dynamic_cast<XConnectivityComponent*> (object.get())->chOffsetDone = true;
        // The text must open with a newline, the element name and the definition ID, and end with
        // a closing tag rather than a self-closing one.
        const auto text = elementText (*object);
        EXPECT_TRUE (text.startsWith ("\n<" + juce::String (c.element) + " DEF_ID=\"" + juce::String (c.id) + "\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</" + juce::String (c.element) + ">")) << text;
        // A second device of the same ID loads that text and must write exactly the same text
        // again.
        std::unique_ptr<XBaseObject> back (XBaseObject::XcreateObject (c.id, nullptr, nullptr));
        ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get()));
        EXPECT_EQ (elementText (*back), text) << c.id;
    }
}

TEST (XDesignDevices, DevicesHoldTheirDocumentsAsChildren)
{
    registerDeviceClasses();
    // make<> comes from the shared project test support and builds the device from the given ID.
    auto master = make<XKalimbreSMDevice> (C_siteMasterID);
    // Its own three containers only.
    EXPECT_EQ (master->allowedXMLNodeCount, 3);
    // The CAN_CONTROLLER element is a fourth child in the input, but only the three containers are
    // expected to be kept after loading.
    auto element = juce::parseXML ("<KALIMBRE_SITE_MASTER_DEVICE DEF_ID=\"700070\" NAME=\"sm\">"
                                   "<WEB_SERVER DEF_ID=\"130014\" NAME=\"Web\"><WEB_PANEL DEF_ID=\"130015\" NAME=\"Main\"/></WEB_SERVER>"
                                   "<SCHEDULER DEF_ID=\"130017\" NAME=\"Sch\"/>"
                                   "<THIRD_PARTY_CONTROL DEF_ID=\"130016\" NAME=\"3rd\"/>"
                                   "<CAN_CONTROLLER DEF_ID=\"130025\"/>"
                                   "</KALIMBRE_SITE_MASTER_DEVICE>");
    ASSERT_TRUE (master->XloadXML (element.get()));
    // Children keep the order of the XML: web server, then scheduler, then third-party control.
    ASSERT_EQ (master->children.size(), 3);
    auto* server = dynamic_cast<XProjectWebServerContainer*> (master->children[0]);
    ASSERT_NE (server, nullptr);
    // The web panel loads as the one child of the web server, not of the device.
    EXPECT_EQ (server->children.size(), 1);
    EXPECT_NE (dynamic_cast<XProjectScheduleContainer*> (master->children[1]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectThirdPartyControlContainer*> (master->children[2]), nullptr);
    const auto text = elementText (*master);
    auto back = make<XKalimbreSMDevice> (C_siteMasterID);
    ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get()));
    EXPECT_EQ (elementText (*back), text);

    // The newer-family DSP device takes its schematic only.
    EXPECT_EQ (make<XOrvaneDSPDevice> (C_orvaneDSPID)->allowedXMLNodeCount, 1);
}

TEST (XOrvaneDSPDevice, OptionsAndAssociationsInItsAttributes)
{
    registerDeviceClasses();
    auto device = make<XOrvaneDSPDevice> (C_orvaneDSPID);
    device->name = "d";
    // A newly made device is fresh; loading from XML clears the flag (checked on each case below).
    EXPECT_TRUE (device->freshDevice);
    // All options off and no association: none of the four attributes.
    EXPECT_TEXT (attributesOf (*device), "");

    // 0xFFFF entries are never written, so a list holding only that entry writes no GLINTA_ID
    // attribute.
    device->associatedDeviceIDs = { 0xFFFF };
    EXPECT_TEXT (attributesOf (*device), "");
    // Written as WEB, SCHEDULE, CONTROLLER, then GLINTA_ID, with the 0xFFFF entry left out: {
    // 0xFFFF, 12, 7 } gives "12 7".
    device->associatedDeviceIDs = { 0xFFFF, 12, 7 };
    device->scheduleOption = true;
    device->controllerOption = true;
    device->webOption = true;
    EXPECT_TEXT (attributesOf (*device), " WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\" GLINTA_ID=\"12 7\"");

    struct Case
    {
        const char* attributes;
        const char* options;   // web, schedule, controller
        std::vector<int> ids;
    };
    // Only the uppercase "TRUE" turns an option on, so "true" leaves the web option off. IDs are
    // split on any whitespace, tabs and newlines included. IDs are stored as uint16: 70000 becomes
    // 70000 − 65536 = 4464, and "x" reads as 0.
    const Case cases[] = {
        { "", "---", {} },
        { "WEB_OPTION=\"true\" SCHEDULE_OPTION=\"TRUE\"", "-S-", {} },
        { "CONTROLLER_OPTION=\"TRUE\" GLINTA_ID=\"  3&#9;5&#10;\"", "--C", { 3, 5 } },
        // -1 stands for the own control device; a device without one drops it after reading.
        { "GLINTA_ID=\"70000 -1 x 4\"", "---", { 4464, 0, 4 } },
        { "GLINTA_ID=\"5 9\"", "---", { 5, 9 } },
    };
    for (const auto& c : cases)
    {
        auto loaded = make<XOrvaneDSPDevice> (C_orvaneDSPID);
        auto element = juce::parseXML ("<ORVANE_DSP_DEVICE DEF_ID=\"701008\" " + juce::String (c.attributes) + "/>");
        ASSERT_TRUE (loaded->XloadXML (element.get())) << c.attributes;
        EXPECT_FALSE (loaded->freshDevice);
        juce::String options;
        // Options are encoded as W, S, C or '-' in web, schedule, controller order, to match the
        // expected strings.
        options << (loaded->webOption ? "W" : "-") << (loaded->scheduleOption ? "S" : "-") << (loaded->controllerOption ? "C" : "-");
        EXPECT_EQ (options, juce::String (c.options)) << c.attributes;
        std::vector<int> ids;
        // Copied to int so the uint16 IDs can be compared with the expected vector.
        for (auto id : loaded->associatedDeviceIDs)
            ids.push_back ((int) id);
        EXPECT_EQ (ids, c.ids) << c.attributes;
    }
}

TEST (XOrvaneDSPDevice, AssociationsRebuiltAndRemovedInsideAContainer)
{
    registerDeviceClasses();
    // Outside a container nothing is rebuilt.
    auto alone = make<XOrvaneDSPDevice> (C_orvaneDSPID);
    alone->associatedDeviceIDs = { 1 };
    alone->XreGenerateAssociatedControlDeviceObject();
    // Without a container, no IDs are turned into pointers and the pointer list stays empty.
    EXPECT_TRUE (alone->associatedDevices.isEmpty());

    auto project = makeProject();
    XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", &createDevice<XOrvaneDSPDevice>);
    // Each control device gets a component ID, and the DSP device's associated IDs are matched
    // against these.
    auto* panel = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 5; });
    auto* master = addChild<XKalimbreSMDevice> (*project, C_siteMasterID, [] (XKalimbreSMDevice& d) { d.componentID = 6; });
    auto* dsp = addChild<XOrvaneDSPDevice> (*project, C_orvaneDSPID);
    dsp->associatedDeviceIDs = { 0xFFFF, 5, 6, 8 };
    dsp->XreGenerateAssociatedControlDeviceObject();
    // The pointer list stays parallel to the ID list: 0xFFFF gives nullptr, 5 the panel, 6 the
    // master, and 8, which no device has, nullptr.
    EXPECT_EQ (dsp->associatedDevices, juce::Array<XBaseDevice*> ({ nullptr, panel, master, nullptr }));

    int changes = 0;
    // Counts change messages so the test can tell the device broadcast after a removal.
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& n) : count (n) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (changes);
    dsp->addChangeListener (&counter);

    // Not a control device, or not associated: nothing.
    dsp->modified = false;
    // The master matches ID 6 but is not an Orvane control device, and the stranger has no
    // matching ID; none of the three calls may change the lists or set modified.
    dsp->XremoveAssoicatedControlDevice (master);
    dsp->XremoveAssoicatedControlDevice (nullptr);
    auto* stranger = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID);
    dsp->XremoveAssoicatedControlDevice (stranger);
    EXPECT_EQ (dsp->associatedDeviceIDs.size(), 4);
    EXPECT_FALSE (dsp->modified);

    // Removing the panel drops ID 5 and its pointer at the same index, sets modified and
    // broadcasts a change.
    dsp->XremoveAssoicatedControlDevice (panel);
    EXPECT_EQ (dsp->associatedDeviceIDs, juce::Array<juce::uint16> ({ 0xFFFF, 6, 8 }));
    EXPECT_EQ (dsp->associatedDevices, juce::Array<XBaseDevice*> ({ nullptr, master, nullptr }));
    EXPECT_TRUE (dsp->modified);
    // Change messages arrive asynchronously, so the message loop is pumped until the counter moves
    // or the limit runs out.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return changes > 0; }, 5000));
    // The listener is a local object, so it must be detached before it goes out of scope.
    dsp->removeChangeListener (&counter);
}

} // namespace xdesigndevicestest
