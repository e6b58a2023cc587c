/*
 * Checks how XProjectContainer coordinates the devices among its children: it hands out scheduler
 * and controller roles as devices are placed, and it routes third-party control configuration
 * requests to the DSP device whose component ID matches. It asks only control-mapping devices
 * about configuration IPs, takes module names from DSP devices only, adds presets that devices
 * define but the list lacks, and keeps DSP association lists in step with removed control devices.
 * Model capabilities come from defineOrvaneModel and defineConsoleModel, called before the devices
 * are added, because roles are decided at the moment addChild places a device.
 */
#include "containers/ProjectTestSupport.h"

namespace xprojectdevicestest
{

using namespace projecttest;

namespace
{
    // "S" for the scheduler role, "C" for the controller role, "-" for none, per device.
    juce::String roles (const XOrvaneDSPDevice& device)
    {
        juce::String text;
        text << (device.scheduleOption ? "S" : "") << (device.controllerOption ? "C" : "");
        // An empty string becomes "-", so a device with no role still gives a readable value in
        // the comparisons below.
        return text.isEmpty() ? "-" : text;
    }
}

TEST (XProjectDevices, RolesInTheOrderDevicesArePlaced)
{
    auto project = makeProject();
    // The second Orvane model is defined without the scheduler capability; the two console models
    // differ only in the number passed.
    defineOrvaneModel (C_orvaneDSPID, true, true);
    defineOrvaneModel (C_orvaneDSP2ID, false, true);
    defineConsoleModel (C_consoleID, 5);
    defineConsoleModel (C_consoleID + 1, 1);

    // The first capable device takes both roles, and is marked modified.
    auto* first = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    EXPECT_EQ (roles (*first), "SC");
    // Taking the roles counts as an edit, so the device placed first is marked modified.
    EXPECT_TRUE (first->modified);
    // A second one finds both taken.
    auto* second = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    EXPECT_EQ (roles (*second), "-");
    // A model without the scheduler capability, once the controller is free again.
    first->controllerOption = false;
    auto* third = addChild<TestOrvaneDSP> (*project, C_orvaneDSP2ID);
    // Clearing the first device's controller flag frees that role for the next device placed; the
    // scheduler is still held, and this model could not take it anyway.
    EXPECT_EQ (roles (*third), "C");
    // A site master takes the scheduler from every newer-family DSP device.
    first->modified = false;
    auto* master = addChild<XKalimbreSMDevice> (*project, C_siteMasterID);
    EXPECT_NE (master, nullptr);
    // The first device's controller role was already cleared above, so losing the scheduler leaves
    // it with no role, and the change marks it modified again.
    EXPECT_EQ (roles (*first), "-");
    EXPECT_TRUE (first->modified);
    // While it is there, a new capable device gets no scheduler role.
    auto* fourth = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    EXPECT_EQ (roles (*fourth), "-");

    // A device read from a file keeps the roles of its file.
    auto loaded = make<TestOrvaneDSP> (C_orvaneDSPID, project.get());
    loaded->XloadXML (juce::parseXML ("<ORVANE_DSP_DEVICE DEF_ID=\"701008\" SCHEDULE_OPTION=\"TRUE\"/>").get());
    // A device read through XloadXML is no longer fresh, and the project then keeps the roles from
    // the file.
    EXPECT_FALSE (loaded->freshDevice);
    auto* kept = loaded.get();
    project->XaddChild (loaded.release());
    // It keeps SCHEDULE_OPTION from its file even though the site master holds the scheduler, and
    // it gets no controller role added.
    EXPECT_EQ (roles (*kept), "S");
}

TEST (XProjectDevices, ASiteManagerConsoleHoldsTheSchedulerAnotherConsoleDoesNot)
{
    struct Case
    {
        VelmarObjectID console;
        const char* expected;
    };
    // With the C_consoleID console present, the DSP device gets only the controller role, because
    // that console holds the scheduler; with the C_consoleID + 1 console present, it gets both
    // roles.
    const Case cases[] = { { C_consoleID, "C" }, { C_consoleID + 1, "SC" } };
    defineOrvaneModel (C_orvaneDSPID, true, true);
    defineConsoleModel (C_consoleID, 5);
    defineConsoleModel (C_consoleID + 1, 1);
    for (const auto& c : cases)
    {
        // A new project for each row keeps one row's console from affecting the next.
        auto project = makeProject();
        addChild<TestConsole> (*project, c.console);
        auto* device = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
        EXPECT_EQ (roles (*device), c.expected) << c.console;
    }

    // Without a model definition: no roles.
    auto project = makeProject();
    auto* bare = addChild<TestOrvaneDSP> (*project, C_orvaneDSP2ID);
    EXPECT_EQ (roles (*bare), "-");
}

TEST (XProjectDevices, RequestsGoToTheDSPDeviceWithThatComponentID)
{
    // Only a console whose model compiles it as a DSP processor is a DSP device.
    defineConsoleModel (C_consoleID + 1, 1);
    auto project = makeProject();
    auto* orvane = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID, [] (TestOrvaneDSP& d) { d.componentID = 10; });
    auto* kalimbre = addChild<TestKalimbreDSP> (*project, C_kalimbreDSPID, [] (TestKalimbreDSP& d) { d.componentID = 11; });
    auto* console = addChild<TestConsole> (*project, C_consoleID + 1, [] (TestConsole& d) { d.componentID = 12; });
    addChild<TestDesignDevice> (*project, C_miniID, [] (TestDesignDevice& d) { d.componentID = 13; });
    // Component IDs 10 to 13 choose the target; orvane answers the name check from usedNames and
    // the count check from configCount, while kalimbre answers false to set and remove requests.
    orvane->usedNames.add ("Taken");
    orvane->configCount = 4;
    kalimbre->answer = false;

    juce::String free ("Free"), taken ("Taken");
    EXPECT_TRUE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (10, free));
    EXPECT_FALSE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (10, taken));
    EXPECT_EQ (project->XpropagateParentCheck3rdPartyControlConfigCountRequest (10), 4);
    EXPECT_TRUE (project->XpropagateParentSet3rdPartyControlConfigRequest (2, 10, 77, free));
    EXPECT_TRUE (project->XpropagateParentRemove3rdPartyControlConfigRequest (3, 10, 78));
    // Requests reach the target device in call order, with their arguments: the preset index, then
    // the configuration ID, then the name.
    EXPECT_EQ (toLines (orvane->requests), Lines ({ "name Free", "name Taken", "count", "set 2 77 Free", "remove 3 78" }));

    // The device's answer is the answer.
    EXPECT_FALSE (project->XpropagateParentSet3rdPartyControlConfigRequest (0, 11, 1, free));
    EXPECT_FALSE (project->XpropagateParentRemove3rdPartyControlConfigRequest (0, 11, 1));
    EXPECT_EQ (kalimbre->requests.size(), 2);
    EXPECT_EQ (project->XpropagateParentCheck3rdPartyControlConfigCountRequest (12), 0);
    // The console with ID 12 counts as a DSP device here, so it is asked, and its count of 0 is
    // returned.
    EXPECT_EQ (console->requests.size(), 1);

    // No DSP device with that ID: false or 0, nobody asked.
    for (juce::uint16 id : { (juce::uint16) 13, (juce::uint16) 14, (juce::uint16) 0 })
    {
        EXPECT_FALSE (project->XpropagateParentCheck3rdPartyControlConfigNameRequest (id, free)) << id;
        EXPECT_EQ (project->XpropagateParentCheck3rdPartyControlConfigCountRequest (id), 0) << id;
        EXPECT_FALSE (project->XpropagateParentSet3rdPartyControlConfigRequest (0, id, 1, free)) << id;
        EXPECT_FALSE (project->XpropagateParentRemove3rdPartyControlConfigRequest (0, id, 1)) << id;
    }
    // 5 + 2 + 1 = 8: the loop above added no requests.
    EXPECT_EQ (orvane->requests.size() + kalimbre->requests.size() + console->requests.size(), 8);

    // A request passed up by a child of a device reaches the project through the parents.
    auto* block = addChild<XNamedComponent> (*project, C_systemBlockID);
    // This is the same answer of 4 from the device with ID 10 that the direct call gave.
    EXPECT_EQ (block->XpropagateParentCheck3rdPartyControlConfigCountRequest (10), 4);
}

TEST (XProjectDevices, ConfigurationIPIsAskedOfTheDevicesThatTakeControlMapping)
{
    auto project = makeProject();
    auto* plain = addChild<TestDesignDevice> (*project, C_genericID, [] (TestDesignDevice& d)
    {
        d.name = "plain";
        d.configIP = "10.0.0.5";
    });
    auto* first = addChild<TestDesignDevice> (*project, C_genericID, [] (TestDesignDevice& d)
    {
        d.name = "first";
        d.controlMapping = true;
        d.configIP = "10.0.0.6";
    });
    auto* second = addChild<TestDesignDevice> (*project, C_tolvaID, [] (TestDesignDevice& d)
    {
        d.name = "second";
        d.controlMapping = true;
        d.configIP = "10.0.0.5";
    });

    juce::String ip ("10.0.0.5"), message ("untouched");
    // Devices are asked in child order, and plain is skipped because it lacks control mapping even
    // though its IP matches. The first device that reports a match sets the message to "IP used by
    // " followed by its name.
    EXPECT_TRUE (project->XpropagateParentCheckConfigIPUsedRequest (ip, message));
    EXPECT_EQ (message, "IP used by second");
    EXPECT_TRUE (plain->asked.isEmpty());
    EXPECT_EQ (first->asked.size(), 1);

    juce::String unused ("10.0.0.9"), kept ("kept");
    EXPECT_FALSE (project->XpropagateParentCheckConfigIPUsedRequest (unused, kept));
    EXPECT_EQ (kept, "kept");
    // When no device matches, each control-mapping device is asked once more and the message is
    // left untouched; second has now been asked twice.
    EXPECT_EQ (second->asked.size(), 2);
}

TEST (XProjectDevices, ModuleAndParameterNamesOfDSPDevicesOnly)
{
    auto project = makeProject();
    addChild<TestOrvaneDSP> (*project, C_orvaneDSPID, [] (TestOrvaneDSP& d) { d.componentID = 1; d.name = "O"; });
    addChild<TestKalimbreDSP> (*project, C_kalimbreDSPID, [] (TestKalimbreDSP& d) { d.componentID = 2; d.name = "K"; });
    addChild<TestConsole> (*project, C_consoleID, [] (TestConsole& d) { d.componentID = 3; d.name = "C"; });
    addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 4; });
    addChild<XKalimbreSMDevice> (*project, C_siteMasterID, [] (XKalimbreSMDevice& d) { d.componentID = 5; });
    addChild<TestDesignDevice> (*project, C_touchID, [] (TestDesignDevice& d) { d.componentID = 6; });

    EXPECT_EQ (project->XgetProjectDeviceModuleName (1, 9), "O module 9");
    EXPECT_EQ (project->XgetProjectDeviceModuleName (2, 9), "K module 9");
    EXPECT_EQ (project->XgetProjectDeviceModuleName (3, 9), "C module 9");
    EXPECT_EQ (project->XgetProjectDeviceModuleParamName (3, 9, 255), "C module 9 parameter 255");
    for (juce::uint16 id : { (juce::uint16) 4, (juce::uint16) 5, (juce::uint16) 6, (juce::uint16) 7 })
    {
        // The Orvane control device, the site master, the touch device and an unused ID all give
        // empty names.
        EXPECT_TRUE (project->XgetProjectDeviceModuleName (id, 9).isEmpty()) << id;
        EXPECT_TRUE (project->XgetProjectDeviceModuleParamName (id, 9, 1).isEmpty()) << id;
    }
}

TEST (XProjectDevices, MissingPresetsAreAddedForThePresetsDevicesDefine)
{
    LogCapture log;
    auto project = makeProject();
    auto* orvane = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    auto* console = addChild<TestConsole> (*project, C_consoleID);
    auto* panel = addChild<XKalimbreSMDevice> (*project, C_siteMasterID);
    juce::ignoreUnused (panel);
    // ID 0 already exists under the name Zero with noMute false; the other IDs are defined by
    // devices but missing from the list.
    orvane->presets = { 0, 5 };
    console->presets = { 5, 199, 200 };
    juce::String zero ("Zero");
    project->presetList->XaddProjectPresetData (0, zero, false);

    project->XregenerateMissingPresetEntry();
    juce::StringArray lines;
    for (auto* child : project->presetList->children)
    {
        auto* preset = dynamic_cast<XProjectPreset*> (child);
        lines.add (juce::String ((int) preset->presetID) + " " + preset->name + (preset->noMute ? " nomute" : " mute"));
    }
    // Each added preset is named after its ID plus one, so 5 becomes "Preset 6", with noMute set.
    // ID 200 is never added, even though the console defines it.
    EXPECT_EQ (toLines (lines), Lines ({ "0 Zero mute", "5 Preset 6 nomute", "199 Preset 200 nomute" }));
    // The asking stops at the first device that defines the preset.
    EXPECT_EQ (orvane->presetQuestions, 199);
    // The console is asked once less than orvane, and ID 5 is the one orvane defines first, so the
    // console is never asked about it.
    EXPECT_EQ (console->presetQuestions, 198);

    // A name clash with a preset already there is refused and logged; the ID stays missing.
    auto clash = makeProject();
    auto* device = addChild<TestKalimbreDSP> (*clash, C_kalimbreDSPID);
    device->presets = { 1, 2 };
    juce::String taken ("Preset 3");
    clash->presetList->XaddProjectPresetData (9, taken, true);
    LogCapture clashLog;
    // ID 1 is added as "Preset 2"; ID 2 would be "Preset 3", which preset 9 already uses, so the
    // list ends with two children.
    clash->XregenerateMissingPresetEntry();
    EXPECT_EQ (clash->presetList->children.size(), 2);
    EXPECT_EQ (toLines (clashLog.lines()), toLines ({ "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name" }));
}

TEST (XProjectDevices, RemovingAControlDeviceRemovesItsAssociations)
{
    auto project = makeProject();
    auto* control = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 20; });
    auto* other = addChild<XOrvaneControlDevice> (*project, C_orvaneControlID, [] (XOrvaneControlDevice& d) { d.componentID = 21; });
    auto* a = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    auto* b = addChild<TestOrvaneDSP> (*project, C_orvaneDSPID);
    a->associatedDeviceIDs = { 20, 21 };
    b->associatedDeviceIDs = { 21, 20, 20 };
    a->XreGenerateAssociatedControlDeviceObject();
    b->XreGenerateAssociatedControlDeviceObject();
    // associatedDevices is rebuilt entry by entry from the IDs, so duplicate IDs give duplicate
    // pointers.
    ASSERT_EQ (b->associatedDevices, juce::Array<XBaseDevice*> ({ other, control, control }));
    a->modified = b->modified = false;

    project->XremoveChild (control);
    // In a, ID 20 and its pointer are removed together, and the remaining entries keep their
    // order.
    EXPECT_EQ (a->associatedDeviceIDs, juce::Array<juce::uint16> ({ 21 }));
    EXPECT_EQ (a->associatedDevices, juce::Array<XBaseDevice*> ({ other }));
    // One entry removed, the first of each.
    EXPECT_EQ (b->associatedDeviceIDs, juce::Array<juce::uint16> ({ 21, 20 }));
    EXPECT_TRUE (a->modified);
    EXPECT_TRUE (b->modified);

    // Another kind of device removed: nothing changes.
    a->modified = false;
    auto* block = addChild<TestDesignDevice> (*project, C_danteID, [] (TestDesignDevice& d) { d.componentID = 21; });
    juce::ignoreUnused (block);
    // The removed device shares ID 21 with a's remaining entry, but it is not a control device, so
    // the association stays and a is not marked modified.
    project->XremoveChild (project->children.getLast());
    EXPECT_EQ (a->associatedDeviceIDs, juce::Array<juce::uint16> ({ 21 }));
    EXPECT_FALSE (a->modified);
}

TEST (XProjectDevices, AssociationsAreRebuiltAfterTheWholeProjectIsRead)
{
    auto project = makeProject();
    // The DSP device comes before the control devices it names.
    auto element = juce::parseXML (
        "<PROJECT DEF_ID=\"130001\">"
        "<ORVANE_DSP_DEVICE DEF_ID=\"701008\" COMP_ID=\"1\" NAME=\"dsp\" GLINTA_ID=\"3 9 2 -1\"/>"
        "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"2\" NAME=\"panel a\"/>"
        "<COMPONENT DEF_ID=\"70000\" COMP_ID=\"9\" NAME=\"block\"/>"
        "<KALPANEL_TOUCH_DEVICE DEF_ID=\"700104\" COMP_ID=\"3\" NAME=\"touch\"/>"
        "</PROJECT>");
    // Associations are resolved only after every child is read, so a DSP device listed before the
    // devices it names still finds them.
    ASSERT_TRUE (project->XloadXML (element.get()));
    auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (project->XgetChildComponent (1));
    ASSERT_NE (dsp, nullptr);
    // -1 stands for the device's own control device; without one it is dropped.
    EXPECT_EQ (dsp->associatedDeviceIDs, juce::Array<juce::uint16> ({ 3, 9, 2 }));
    const auto* touch = dynamic_cast<XBaseDevice*> (project->XgetChildComponent (3));
    const auto* panel = dynamic_cast<XBaseDevice*> (project->XgetChildComponent (2));
    // The touch panel is a device of another kind and stays; the block is no device.
    EXPECT_EQ (dsp->associatedDevices, juce::Array<XBaseDevice*> ({ const_cast<XBaseDevice*> (touch), nullptr,
                                                                     const_cast<XBaseDevice*> (panel) }));
    EXPECT_FALSE (dsp->freshDevice);
    // No SCHEDULE_OPTION in the file and no fresh-device role assignment leaves this loaded device
    // without a role.
    EXPECT_EQ (roles (*dsp), "-");

    // A device of another kind that goes leaves its ID, but no reference to it.
    project->XremoveChild (const_cast<XBaseDevice*> (touch)->XgetContainerObject());
    EXPECT_EQ (dsp->associatedDeviceIDs, juce::Array<juce::uint16> ({ 3, 9, 2 }));
    // Only the pointer is cleared; the ID list keeps all three entries.
    EXPECT_EQ (dsp->associatedDevices, juce::Array<XBaseDevice*> ({ nullptr, nullptr, const_cast<XBaseDevice*> (panel) }));
}

} // namespace xprojectdevicestest
