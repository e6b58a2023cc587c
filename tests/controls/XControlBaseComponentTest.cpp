/*
 * Tests of the control base class against the parameters of the test module, each run in the
 * ControlTest frame. Controls come from makeControl and are bound to addresses from ownParameter,
 * thirdPartyParameter or genericParameter. The tests check the defaults, the parameter cache taken
 * from the first binding, the interface a page sees, how bindings are moved onto devices, the
 * order of listener calls and the ranges an IO module takes from a control. The binding kind set
 * with XsetBindingKind decides which addresses a control accepts and which cache it fills. Tests
 * that push a 3rd-party or generic address into parameterIds by hand call xobtainDSPParameterCache
 * themselves so that XgetBinding reports it.
 */
#include "controls/ControlTestSupport.h"
#include "containers/XProjectContainer.h"
#include "devices/XOrvaneDSPDevice.h"
#include "modules/logic/XCTLIOModuleKinds.h"

namespace xcontrolbasecomponenttest
{

using namespace controltest;

// Empty on purpose: every test gets ControlTest's set-up (definitions, test module, log, prompt)
// and its tear-down of the proxy pool and manager.
class XControlBaseComponentTest : public ControlTest {};

TEST_F (XControlBaseComponentTest, ANewControlHoldsTheDefaults)
{
    auto control = makeControl();
    // Kind 1 is the kind a page sees as XTARGET_OWN_PARAMETERS (see
    // APageSeesTheBindingsThroughItsInterface).
    EXPECT_EQ (control->XgetBindingKind(), 1);
    EXPECT_TRUE (control->onlineState);
    EXPECT_EQ (control->maxValue, 2147483647);
    // The minimum is minus the maximum, one above the lowest int, so the default range is
    // symmetric.
    EXPECT_EQ (control->minValue, -2147483647);
    EXPECT_EQ (control->stepValue, 2147483647);
    EXPECT_EQ (control->configuredValue, -1);
    EXPECT_TRUE (control->dspValue.equalsWithSameType (-1));
    EXPECT_EQ (control->netDelay, -1);
    EXPECT_EQ (control->width, 60);
    EXPECT_EQ (control->height, 40);
    // Only bits 3, 4, 6 and 7 (0xD8) are required to be set; the other bits are not checked.
    EXPECT_EQ (control->pasteMask & 0xD8u, 0xD8u);
    EXPECT_TRUE (control->showUnit);
    EXPECT_FALSE (control->forceWrite);
    EXPECT_EQ (control->XgetParameterDefinition(), nullptr);
    for (auto& slot : control->graphIds)
        EXPECT_EQ (slot, nullptr);
    // Compared by address: with no definition the control hands out the shared empty array, so the
    // returned reference stays valid.
    EXPECT_EQ (&control->XgetParameterStringList(), &XControlBaseComponent::C_emptyStringArray);
}

TEST_F (XControlBaseComponentTest, AddingBindingsTakesTheCacheFromTheFirst)
{
    auto control = makeControl();
    // Parameter 2 is Mode with default 1, so the cached display string is the map entry STR_1,
    // "Low".
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (2).release()));
    EXPECT_EQ (control->XgetParameterDefinition(), definitionOf (2));
    EXPECT_EQ (control->displayString, "Low");
    EXPECT_EQ (control->XgetParameterStringList().joinIntoString ("|"), "Off|Low|Mid|High");

    // The same key again: the list grows, the key set does not; the cache stays the first's.
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (2).release()));
    // Parameter 3 brings a second key: three addresses (2, 2, 3) but only two distinct keys.
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (3).release()));
    EXPECT_EQ (control->parameterIds.size(), 3);
    EXPECT_EQ (control->parameterKeySet.size(), 2);
    EXPECT_EQ (control->XgetParameterDefinition(), definitionOf (2));

    // A 3rd-party control takes no own parameter.
    auto third = makeControl();
    // Kind 2 refuses an own address. The test keeps ownership in id because a refused address is
    // not stored.
    third->XsetBindingKind (2);
    auto id = ownParameter (1);
    EXPECT_FALSE (third->XaddDSPParameter (id.get()));
    EXPECT_TRUE (third->parameterIds.isEmpty());
    EXPECT_EQ (third->parameterKeySet.size(), 0);

    // Clearing keeps the definition and the value; the caches into the bindings are gone.
    control->XclearAllDSPControlParameters();
    EXPECT_TRUE (control->parameterIds.isEmpty());
    EXPECT_EQ (control->parameterKeySet.size(), 0);
    EXPECT_EQ (control->XgetParameterDefinition(), definitionOf (2));

    auto generic = makeControl();
    generic->XsetBindingKind (3);
    // The generic address goes into parameterIds directly, so the cache is obtained by hand to
    // make the binding point at it.
    auto* g = genericParameter (0, 10).release();
    generic->parameterIds.add (g);
    generic->xobtainDSPParameterCache (g);
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter(), g);
    // Clearing deletes the address and also resets the binding's generic pointer, which the two
    // value calls below rely on.
    generic->XclearAllDSPControlParameters();
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter(), nullptr);
    // The value paths no longer reach the deleted binding.
    generic->XupdateNetworkDSPValue (5);
    // With no cache left, the display string for any raw value is empty.
    EXPECT_EQ (generic->XgetDSPDisplayStirngFromDisplayRawValue (5), "");
}

TEST_F (XControlBaseComponentTest, APageSeesTheBindingsThroughItsInterface)
{
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (1).release());
    control->XaddDSPParameter (ownParameter (3).release());
    XPanelControlBinding& binding = *control;
    EXPECT_EQ (binding.XgetControlTargetType(), XPanelControlBinding::XTARGET_OWN_PARAMETERS);
    EXPECT_EQ (binding.XgetNumParameterIDs(), 2);
    // Indexes are zero-based: 1 is the second address, and 2, past the count, gives nullptr.
    EXPECT_EQ (binding.XgetParameterID (1), control->parameterIds[1]);
    EXPECT_EQ (binding.XgetParameterID (2), nullptr);
    // The target type follows the binding kind at the time of the call, not the kind in force when
    // the addresses were added.
    control->XsetBindingKind (3);
    EXPECT_EQ (binding.XgetControlTargetType(), XPanelControlBinding::XTARGET_GENERIC);
}

TEST_F (XControlBaseComponentTest, CacheFailuresAreLoggedAndLeaveNoCache)
{
    auto control = makeControl();
    // A null address gives no cache rather than failing.
    EXPECT_EQ (control->xobtainDSPParameterCache (nullptr), nullptr);
    auto unknown = ownParameter (1);
    // An unknown module name means no definition can be found, and the control's definition stays
    // null.
    unknown->moduleDefinitionName = "NOSUCH_0";
    EXPECT_EQ (control->xobtainDSPParameterCache (unknown.get()), nullptr);
    EXPECT_EQ (control->XgetParameterDefinition(), nullptr);

    // Each kind refuses the other kind's address: 3rd-party with a generic address, generic with a
    // 3rd-party command. Neither leaves a cache behind.
    control->XsetBindingKind (2);
    auto generic = genericParameter (0, 1);
    EXPECT_EQ (control->xobtainDSPParameterCache (generic.get()), nullptr);
    EXPECT_EQ (control->XgetBinding().XgetThirdPartyParameter(), nullptr);
    control->XsetBindingKind (3);
    auto command = thirdPartyParameter (0, 1);
    EXPECT_EQ (control->xobtainDSPParameterCache (command.get()), nullptr);
    EXPECT_EQ (control->XgetBinding().XgetGenericParameter(), nullptr);

    // Only the definition error and the 3rd-party error lines are checked; the wording of the
    // generic failure is not.
    const auto lines = log->lines();
    EXPECT_TRUE (lines.contains ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition"));
    EXPECT_EQ (lines.indexOf ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache") >= 0, true);
}

TEST_F (XControlBaseComponentTest, ExpandingToAllDevicesMakesOneBindingPerDevice)
{
    auto control = makeControl();
    control->toAllDevices = true;
    // Three devices but a type only for the first. As the table below expects, the devices without
    // a type end up VELMAR_DSP_TYPE_KALIMBRE.
    control->allDeviceIds.addArray ({ (juce::int64) 11, (juce::int64) 22, (juce::int64) 33 });
    control->allDspTypes.add (VELMAR_DSP_TYPE_ORVANE);
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (1).release()));
    // Expanding from the first address replaces the list with one copy per device, in the order of
    // allDeviceIds.
    control->xexpandToAllDeviceDSPParameterList (dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds.getFirst()));
    ASSERT_EQ (control->parameterIds.size(), 3);
    const juce::int64 devices[] = { 11, 22, 33 };
    const VelmarDSPType types[] = { VELMAR_DSP_TYPE_ORVANE, VELMAR_DSP_TYPE_KALIMBRE, VELMAR_DSP_TYPE_KALIMBRE };
    for (int i = 0; i < 3; ++i)
    {
        auto* id = dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds[i]);
        ASSERT_NE (id, nullptr);
        EXPECT_EQ ((juce::int64) id->devicePhysicalID, devices[i]);
        EXPECT_EQ (id->dspType, types[i]);
    }
    EXPECT_EQ (control->parameterKeySet.size(), 1);   // same parameter on every device: one key

    // The preset module's name follows the family of each device.
    auto preset = ownParameter (1);
    // On the ORVANE device "CPU____0" becomes "ORVCPU_0"; on the KALIMBRE devices it stays
    // "CPU____0".
    preset->moduleDefinitionName = "CPU____0";
    control->xexpandToAllDeviceDSPParameterList (preset.get());
    EXPECT_EQ (control->parameterIds[0]->XgetModuleDefinitionName(), "ORVCPU_0");
    EXPECT_EQ (control->parameterIds[1]->XgetModuleDefinitionName(), "CPU____0");
    // The mapping also runs backwards: given "ORVCPU_0", the KALIMBRE device at index 2 gets
    // "CPU____0".
    preset->moduleDefinitionName = "ORVCPU_0";
    control->xexpandToAllDeviceDSPParameterList (preset.get());
    EXPECT_EQ (control->parameterIds[0]->XgetModuleDefinitionName(), "ORVCPU_0");
    EXPECT_EQ (control->parameterIds[2]->XgetModuleDefinitionName(), "CPU____0");

    // Nothing happens without the flag or without devices.
    control->toAllDevices = false;
    // With the flag off the call leaves the three addresses from the last expansion as they are.
    control->xexpandToAllDeviceDSPParameterList (preset.get());
    EXPECT_EQ (control->parameterIds.size(), 3);
}

TEST_F (XControlBaseComponentTest, BindingsMoveToThePhysicalDevicesOfTheProject)
{
    juce::HashMap<juce::int16, juce::int64> projectToPhysical, allDevices;
    juce::HashMap<juce::int16, XDeviceGenericParameterID*> genericDevices;
    juce::HashMap<juce::int16, VelmarDSPType> dspTypes;
    // Project ID 0 is given an entry, yet the address with project ID 0 below keeps its own 0x77.
    // Only the scheduler address falls back to that entry.
    projectToPhysical.set (4, 0x4444);
    projectToPhysical.set (0, 0x9999);

    auto control = makeControl();
    auto kept = ownParameter (1, 0x77);
    kept->deviceProjectPermID = 0;
    auto moved = ownParameter (1, 0x77);
    moved->deviceProjectPermID = 4;
    auto scheduler = ownParameter (1, 0x77);
    scheduler->deviceProjectPermID = 0xFFFF;   // -1: the scheduler's device, no project above
    auto unknown = ownParameter (1, 0x77);
    // Project ID 5 has no entry, so that address ends with physical ID 0.
    unknown->deviceProjectPermID = 5;
    control->XaddDSPParameter (kept.release());
    control->XaddDSPParameter (moved.release());
    control->XaddDSPParameter (scheduler.release());
    control->XaddDSPParameter (unknown.release());
    control->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, dspTypes);
    EXPECT_EQ (control->parameterIds[0]->XgetDevicePhysicalID(), 0x77u);
    EXPECT_EQ (control->parameterIds[1]->XgetDevicePhysicalID(), 0x4444u);
    EXPECT_EQ (control->parameterIds[2]->XgetDevicePhysicalID(), 0x9999u);   // project ID 0's device
    EXPECT_EQ (control->parameterIds[3]->XgetDevicePhysicalID(), 0u);
}

TEST_F (XControlBaseComponentTest, SchedulerAndControllerDevicesAreFoundInTheProject)
{
    // Object ID 130001 makes a project container; projectOwner deletes it, and with it the added
    // device, when the test ends.
    auto* project = dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    ASSERT_NE (project, nullptr);
    std::unique_ptr<XBaseObject> projectOwner (project);
    auto* device = new XOrvaneDSPDevice();
    device->objectID = 19000;
    device->componentID = 12;
    device->controllerOption = true;
    device->scheduleOption = false;
    ASSERT_TRUE (project->XaddChild (device));
    // The roles are set again after XaddChild, so the lookup sees them whatever adding the device
    // does to them.
    device->controllerOption = true;
    device->scheduleOption = false;

    auto control = makeControl();
    control->parent = project;
    auto controller = ownParameter (1);
    // 0xFFFE read as int16 is -2. It resolves to the device with controllerOption set, whose
    // componentID 12 maps to 0xABC.
    controller->deviceProjectPermID = 0xFFFE;   // -2
    auto schedulerID = ownParameter (1);
    schedulerID->deviceProjectPermID = 0xFFFF;  // -1: no device has the role
    control->XaddDSPParameter (controller.release());
    control->XaddDSPParameter (schedulerID.release());

    juce::HashMap<juce::int16, juce::int64> projectToPhysical, allDevices;
    juce::HashMap<juce::int16, XDeviceGenericParameterID*> genericDevices;
    juce::HashMap<juce::int16, VelmarDSPType> dspTypes;
    projectToPhysical.set ((juce::int16) device->componentID, 0xABC);
    control->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, dspTypes);
    EXPECT_EQ (control->parameterIds[0]->XgetDevicePhysicalID(), 0xABCu);
    EXPECT_EQ (control->parameterIds[1]->XgetDevicePhysicalID(), 0u);
    // The control was never added to the project as a child, so its parent pointer is cleared
    // before either object goes away.
    control->parent = nullptr;
}

TEST_F (XControlBaseComponentTest, ToAllDevicesTakesTheDeviceListFromTheMaps)
{
    juce::HashMap<juce::int16, juce::int64> projectToPhysical, allDevices;
    juce::HashMap<juce::int16, XDeviceGenericParameterID*> genericDevices;
    juce::HashMap<juce::int16, VelmarDSPType> dspTypes;
    allDevices.set (1, 0x100);
    allDevices.set (2, 0x200);
    // Only key 2 has a type. The device 0x100 without one is expected to get
    // VELMAR_DSP_TYPE_KALIMBRE.
    dspTypes.set (2, VELMAR_DSP_TYPE_ORVANE);

    auto control = makeControl();
    control->toAllDevices = true;
    control->XaddDSPParameter (ownParameter (1).release());
    control->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, dspTypes);
    // allDeviceIds is filled from a HashMap whose order is not fixed, so the loop checks each
    // address against its own entry rather than a fixed order.
    ASSERT_EQ (control->allDeviceIds.size(), 2);
    ASSERT_EQ (control->parameterIds.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ ((juce::int64) control->parameterIds[i]->XgetDevicePhysicalID(), control->allDeviceIds[i]);
        const auto expectedType = control->allDeviceIds[i] == 0x200 ? VELMAR_DSP_TYPE_ORVANE : VELMAR_DSP_TYPE_KALIMBRE;
        EXPECT_EQ (control->allDspTypes[i], expectedType);
        EXPECT_EQ (dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds[i])->dspType, expectedType);
    }
}

TEST_F (XControlBaseComponentTest, DeviceTypeModuleAndProjectNumbersReachEveryBinding)
{
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (1).release());
    control->XaddDSPParameter (ownParameter (2).release());
    // Each of the three setters reaches every address in the list, not just the first.
    control->XupdateVelmarDSPParameterDSPDeviceType (VELMAR_DSP_TYPE_ORVANE);
    control->XsetDSPParameterModuleID (42);
    control->XsetDSPParameterDeviceProjectID (9);
    for (auto* id : control->parameterIds)
    {
        auto* own = dynamic_cast<XDSPVelmarParameterID*> (id);
        EXPECT_EQ (own->dspType, VELMAR_DSP_TYPE_ORVANE);
        EXPECT_EQ (own->modulePermID, 42);
        EXPECT_EQ (own->deviceProjectPermID, 9);
    }

    juce::Array<VelmarObjectID> protocols { 5 };
    auto generic = makeControl();
    generic->XsetBindingKind (3);
    auto* g = genericParameter (0, 1).release();
    g->protocolID = 7;
    generic->parameterIds.add (g);
    generic->xobtainDSPParameterCache (g);
    // Called twice with protocol 7: the list only grows once, so the protocol is added without
    // duplicates after the existing 5.
    generic->XdetermineGenericProtocol (protocols);
    generic->XdetermineGenericProtocol (protocols);
    EXPECT_EQ (protocols, (juce::Array<VelmarObjectID> { 5, 7 }));

    juce::String name ("x");
    // A control with own parameters has no 3rd-party config name; the call returns false and
    // empties the string it was given.
    EXPECT_FALSE (control->Xget3rdPartyConfigName (name));
    EXPECT_TRUE (name.isEmpty());
}

TEST_F (XControlBaseComponentTest, DynamicDisplayNamesCarryTheRange)
{
    auto source = makeControl();
    source->hasDynamicNames = true;
    source->dynamicDisplayNames.addArray ({ "a", "b" });
    source->maxValue = 10;
    source->minValue = 2;
    source->stepValue = 3;
    source->configuredValue = 4;
    auto target = makeControl();
    // Cloning copies the names and the max, min and step, but not configuredValue: the target
    // keeps its default -1.
    source->XcloneDynamicDisplayNames (target.get());
    EXPECT_TRUE (target->hasDynamicNames);
    EXPECT_EQ (target->dynamicDisplayNames.joinIntoString (","), "a,b");
    EXPECT_EQ (target->maxValue, 10);
    EXPECT_EQ (target->minValue, 2);
    EXPECT_EQ (target->stepValue, 3);
    EXPECT_EQ (target->configuredValue, -1);

    // Clearing also puts the range back to the defaults a new control holds.
    source->XclearDynamicDisplayNames();
    EXPECT_FALSE (source->hasDynamicNames);
    EXPECT_TRUE (source->dynamicDisplayNames.isEmpty());
    EXPECT_EQ (source->maxValue, 2147483647);
    EXPECT_EQ (source->minValue, -2147483647);
    EXPECT_EQ (source->stepValue, 2147483647);
    EXPECT_EQ (source->configuredValue, -1);

    // A null target is rejected with a log line and nothing else.
    source->XcloneDynamicDisplayNames (nullptr);
    EXPECT_EQ (log->lines().joinIntoString ("\n").indexOf ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!") >= 0, true);
}

TEST_F (XControlBaseComponentTest, ListenersAreToldLastRegisteredFirstAndOnlyOnce)
{
    auto control = makeControl();
    std::vector<std::string> journal;
    RecordingListener a ("A"), b ("B");
    a.journal = b.journal = &journal;
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (&b);
    // A second registration of A and a null listener are both ignored, which leaves two listeners.
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (nullptr);
    EXPECT_EQ (control->XgetNumControlComponentListeners(), 2);
    control->XnotifyValueChanged();
    // Told in reverse order of registration: B, registered last, before A.
    EXPECT_EQ (journal, (std::vector<std::string> { "B:value", "A:value" }));

    // A listener that leaves while being told: the other one is still told.
    struct Leaving : public XControlComponentListener
    {
        XControlBaseComponent* control = nullptr;
        XControlComponentListener* other = nullptr;
        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool) override { control->XremoveControlComponentListener (other); }
        void XcontrolComponentValueChangedHandler (XBaseObject*) override {}
    } leaving;
    // Leaving is registered last and so is told first. It removes A during the online call, and it
    // writes nothing to the journal itself.
    leaving.control = control.get();
    leaving.other = &a;
    control->XaddControlComponentListener (&leaving);
    journal.clear();
    control->XnotifyOnlineStatusChanged (true);
    // A is gone before its turn and B is still told, so removal during a notification neither
    // skips nor repeats the others.
    EXPECT_EQ (journal, (std::vector<std::string> { "B:online" }));
}

TEST_F (XControlBaseComponentTest, AnIOModuleTakesItsRangesFromARealControl)
{
    // Own parameter "Gain" -1200..1200 (precision 1), control MAX 600 and STEP 10.
    auto own = makeControl();
    // With precision 1 the UI values are the raw values divided by ten. MAX 600 gives uiMax 60 and
    // STEP 10 gives uiStep 1. The control's minimum is left at its default, so uiMin comes from
    // the definition's -1200 as -120.
    own->maxValue = 600;
    own->stepValue = 10;
    ASSERT_TRUE (own->XaddDSPParameter (ownParameter (3).release()));
    XCTLNumericIOModuleComponent numeric;
    EXPECT_EQ (XCTLIOModuleComponent::XgetIOModuleKindForControl (own.get()), XCTLIOModuleComponent::C_numericIOModuleID);
    ASSERT_TRUE (numeric.XupdateDSPRange (own.get()));
    EXPECT_EQ (numeric.dspMax, 1200);
    EXPECT_EQ (numeric.dspMin, -1200);
    EXPECT_EQ (numeric.uiMax, 60.0);
    EXPECT_EQ (numeric.uiMin, -120.0);
    EXPECT_EQ (numeric.uiStep, 1.0);

    // A 3rd-party control of 0..1 on its device: a logic IO module with the command's range.
    auto third = makeControl();
    third->XsetBindingKind (2);
    third->minValue = 0;
    third->maxValue = 1;
    auto* command = thirdPartyParameter (0, 1).release();
    third->parameterIds.add (command);
    third->xobtainDSPParameterCache (command);
    // A 3rd-party command of range 0..1 selects the logic IO module kind rather than the numeric
    // one.
    EXPECT_EQ (XCTLIOModuleComponent::XgetIOModuleKindForControl (third.get()), XCTLIOModuleComponent::C_logicIOModuleID);
    XCTLLogicIOModuleComponent logic;
    ASSERT_TRUE (logic.XupdateDSPRange (third.get()));
    EXPECT_EQ (logic.dspMax, 1);
    EXPECT_EQ (logic.dspMin, 0);

    // A generic control: the generic device range.
    auto generic = makeControl();
    generic->XsetBindingKind (3);
    generic->minValue = 0;
    generic->maxValue = 100;
    // The generic range is -500..500 with one decimal. The DSP limits are that range, and the
    // control's max 100 gives uiMax 100 / 10 = 10.
    auto* g = genericParameter (-500, 500, 1).release();
    generic->parameterIds.add (g);
    generic->xobtainDSPParameterCache (g);
    XCTLNumericIOModuleComponent numericGeneric;
    ASSERT_TRUE (numericGeneric.XupdateDSPRange (generic.get()));
    EXPECT_EQ (numericGeneric.dspMax, 500);
    EXPECT_EQ (numericGeneric.dspMin, -500);
    EXPECT_EQ (numericGeneric.uiMax, 10.0);
}

} // namespace xcontrolbasecomponenttest
