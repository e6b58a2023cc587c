/*
 * Checks what the page containers produce when they are compiled for devices. It covers rebinding
 * of controls, retargeting of newer-family bindings, registration of images in an image list, and
 * the fixed 64-byte records of the small panel. Maps bundles the four lookup maps that every
 * compile call takes. Record reads one record back out of the small panel's buffer, and describe
 * gives a binding known address fields. Each test registers the test kinds, builds a page with
 * makePage and addChild, calls one compile or update method, then inspects the children and the
 * outputs.
 */
#include "containers/ContainerTestSupport.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "localisation/XTextTables.h"

namespace xcontrolpanelcompiletest
{

using namespace containertest;

namespace
{
    // The maps are passed by reference to every compile call. Only devices and secondDevices are
    // filled by these tests.
    struct Maps
    {
        XDeviceIDMap devices, secondDevices;
        XGenericParameterMap generic;
        XDSPTypeMap types;
    };

    // One 64-byte record read back field by field (big-endian).
    struct Record
    {
        explicit Record (const juce::uint8* r) : bytes (r) {}
        // Reads size bytes from offset at, most significant byte first. For example, bytes 07 01
        // at offset 38 give 0x0701.
        juce::uint64 number (int at, int size) const
        {
            juce::uint64 value = 0;
            for (int i = 0; i < size; ++i)
                value = (value << 8) | bytes[at + i];
            return value;
        }
        // Takes the low 32 bits as signed, so bytes FF FF FF FF read as -1 rather than 4294967295.
        juce::int32 int32 (int at) const { return (juce::int32) (juce::uint32) number (at, 4); }
        // The name field starts at offset 11 and is eight bytes wide. strnlen stops at the first
        // zero or after eight bytes, so an eight-byte name needs no terminator.
        juce::String name() const { return juce::String::fromUTF8 ((const char*) bytes + 11, (int) strnlen ((const char*) bytes + 11, 8)); }
        // A filler record is all 64 bytes set to 0xFF, the same value the tests expect in unused
        // buffer space.
        bool filler() const
        {
            for (int i = 0; i < 64; ++i)
                if (bytes[i] != 0xFF)
                    return false;
            return true;
        }
        const juce::uint8* bytes;
    };

    // Gives a binding fixed module, type, channel, aux and parameter values, which the record
    // layout checks then read back at known offsets.
    void describe (XDSPVelmarParameterID& address, juce::uint16 module, juce::uint8 type, juce::uint8 channel,
                   juce::uint8 aux, juce::uint8 parameter)
    {
        address.XsetModulePermID (module);
        address.XsetDSPModType (type);
        address.XsetDSPChannelID (channel);
        address.XsetDSPAuxID (aux);
        address.XsetDSPParamID (parameter);
    }
}

TEST (XControlPanelCompile, PanelCompileRebindsTheControlsOnly)
{
    registerContainerTestKinds();
    auto page = makePage (130020);
    auto* a = addChild<TestControl> (*page, C_controlID);
    auto* label = addChild<TestNamed> (*page, C_labelID);
    auto* b = addChild<TestControl> (*page, C_controlID);
    // Only control children rebind, so the label between them adds nothing. The device map sends
    // project 3 to physical ID 0x7777, and the bound address takes that ID.
    auto* bound = a->bind (VELMAR_DSP_TYPE_ORVANE, 3, 1);
    Maps maps;
    maps.devices.set (3, 0x7777);
    // Status and message start as a warning and some text, so the checks can show that a
    // successful compile leaves both untouched.
    auto status = VELMAR_RESULT_WARNING;
    juce::String message ("kept");
    EXPECT_TRUE (page->XcompilePanel (maps.devices, maps.secondDevices, maps.generic, maps.types, status, message));
    EXPECT_EQ (a->rebinds, 1);
    EXPECT_EQ (b->rebinds, 1);
    EXPECT_EQ (bound->XgetDevicePhysicalID(), 0x7777u);
    EXPECT_EQ (status, VELMAR_RESULT_WARNING);
    EXPECT_EQ (message, "kept");
    juce::ignoreUnused (label);

    // The CAN compile does nothing.
    auto can = makePage<XControlPanelCANContainer> (130024);
    addChild<TestControl> (*can, C_controlID);
    EXPECT_TRUE (can->XcompileCANPanel (maps.devices, maps.secondDevices, maps.generic, maps.types, status, message));
    // The CAN page's control keeps a rebind count of 0 even though the same maps were passed.
    EXPECT_EQ (dynamic_cast<TestControl*> (can->children[0])->rebinds, 0);
    // The warning and text from the first compile must survive the CAN compile as well.
    EXPECT_EQ (status, VELMAR_RESULT_WARNING);
    EXPECT_EQ (message, "kept");
}

TEST (XControlPanelCompile, NewerFamilyBindingsAreRetargeted)
{
    registerContainerTestKinds();
    auto page = makePage (130020);
    auto* own = addChild<TestControl> (*page, C_controlID);
    // The control holds a newer-family binding, an older-family binding and a null entry, which
    // the retarget must step over.
    auto* newer = own->bind (VELMAR_DSP_TYPE_ORVANE, 1, 11);
    auto* older = own->bind (VELMAR_DSP_TYPE_KALIMBRE, 1, 12);
    own->addresses.add (nullptr);
    // A control with a generic target is not retargeted, so its newer-family binding keeps
    // physical ID 13.
    auto* generic = addChild<TestControl> (*page, C_controlID, [] (TestControl& c) { c.targetType = XPanelControlBinding::XTARGET_GENERIC; });
    auto* genericNewer = generic->bind (VELMAR_DSP_TYPE_ORVANE, 1, 13);
    addChild<TestNamed> (*page, C_labelID);

    // Only the ORVANE binding of the non-generic control moves to project 9 and the 64-bit
    // physical ID. The KALIMBRE binding keeps project 1 and physical ID 12.
    page->XupdateOrvaneControlObjectTargetDeviceID (9, 0xABCDEF0123456789ull);
    EXPECT_EQ (newer->XgetDeviceProjectPermID(), 9);
    EXPECT_EQ (newer->XgetDevicePhysicalID(), 0xABCDEF0123456789ull);
    EXPECT_EQ (older->XgetDeviceProjectPermID(), 1);
    EXPECT_EQ (older->XgetDevicePhysicalID(), 12u);
    EXPECT_EQ (genericNewer->XgetDevicePhysicalID(), 13u);
}

TEST (XControlPanelCompile, ImageListRegistersPicturesAndReportsEmptyOnes)
{
    registerContainerTestKinds();
    XTextTables::XsetCurrentLanguage (0);
    LogCapture log;
    auto page = makePage (130020);
    // The background has a name and 7 bytes, so it is registered first.
    page->backgroundImageName = "bg.png";
    page->backgroundImageData.setSize (7);
    // The button has two image slots: slot 0 has no name, and slot 1 has a name but no bytes.
    auto* button = addChild<TestControl> (*page, C_controlID, [] (TestControl& c)
    {
        c.numImages = 2;
        c.imageNames[1] = "on.png";    // a name without bytes
    });
    auto* picture = addChild<TestControl> (*page, C_controlID, [] (TestControl& c)
    {
        c.numImages = 1;
        c.imageNames[0] = "pic.png";
        c.imageBytes[0].setSize (5);
    });

    XKalimbrePanelImageConfig::Ptr images (new XKalimbrePanelImageConfig());
    auto status = VELMAR_RESULT_OK;
    juce::String message;
    // Images are numbered in registration order: the background is 1, the button's unnamed slot is
    // 2 and the picture is 3. The named empty slot is not registered, but it turns the status into
    // a warning that carries its name.
    page->XgenerateImageList (images.get(), status, message);
    EXPECT_EQ (page->backgroundImageName, "PanelImage_1");
    EXPECT_TRUE (page->systemImage);
    EXPECT_EQ (button->imageNames[0], "PanelImage_2");      // no name: registered with no bytes
    EXPECT_TRUE (button->systemImages[0]);
    EXPECT_EQ (button->imageNames[1], "on.png");
    EXPECT_FALSE (button->systemImages[1]);
    EXPECT_EQ (picture->imageNames[0], "PanelImage_3");
    ASSERT_EQ (images->XgetNumOfImages(), 3);
    // The config holds pointers to the page's own memory blocks, so those blocks must stay alive
    // while the config is used.
    EXPECT_EQ (images->XgetImage (0), &page->backgroundImageData);   // a reference, not a copy
    EXPECT_EQ (images->XgetImage (2), &picture->imageBytes[0]);
    EXPECT_EQ (status, VELMAR_RESULT_WARNING);
    EXPECT_EQ (message, "Empty Image detected! Image name:on.png\n");

    // A background marked for reloading is not registered; a failure status stays.
    auto reload = makePage (130020);
    reload->backgroundImageName = "bg.png";
    reload->backgroundImageData.setSize (7);
    reload->imageReload = true;
    XKalimbrePanelImageConfig::Ptr more (new XKalimbrePanelImageConfig());
    // The status starts as an error to show that registering images never lowers it.
    status = VELMAR_RESULT_ERROR;
    reload->XgenerateImageList (more.get(), status, message);
    EXPECT_EQ (more->XgetNumOfImages(), 0);
    EXPECT_EQ (reload->backgroundImageName, "bg.png");
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);

    // With a null config the call only logs, and the status and the page are left to the checks
    // above.
    reload->XgenerateImageList (nullptr, status, message);
    EXPECT_TRUE (log.lines().contains ("XControlPanelContainer::XgenerateImageList: No image configuration"));
}

TEST (XControlPanelCompile, SmallPanelRecords)
{
    registerContainerTestKinds();
    XTextTables::XsetCurrentLanguage (0);
    auto page = makePage<XControlPanelMiniContainer> (130008);
    Maps maps;
    auto status = VELMAR_RESULT_OK;
    juce::String message;

    // A null config is rejected with an error status and an internal-error message, even before
    // the page has any children.
    EXPECT_FALSE (page->XcompileMiniPanel (maps.devices, maps.secondDevices, maps.generic, maps.types, nullptr, status, message));
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (message, "Internal Error! Code=MINI0001\n");

    XDSPParameterDefinition definition;
    // The definition's max 80, min 10 and step 2 go into the knob's record in place of its own
    // range of 0 to 100.
    definition.dataMax = 80;
    definition.dataMin = 10;
    definition.dataStep = 2;

    // A bound knob narrowed by its definition, a key without binding, a control sent to all
    // devices, a label, and a name longer than eight bytes.
    auto* knob = addChild<TestControl> (*page, C_controlID, [&] (TestControl& c)
    {
        c.maxValue = 100; c.minValue = 0; c.value = 50; c.controllerID = 7; c.reverse = 1;
        c.cachedDefinition = &definition;
        // The address is module 0x1234, type 5, channel 1, aux 2 and parameter 3. In the record
        // the module sits at offset 8 and the type at offset 10. Channel, aux and parameter take
        // one byte each at offsets 19 to 21.
        describe (*c.bind (VELMAR_DSP_TYPE_KALIMBRE, 1, 0x0102030405060708ull, "MIX"), 0x1234, 5, 1, 2, 3);
    });
    addChild<TestControl> (*page, C_controlID);
    addChild<TestNamed> (*page, C_labelID);
    auto* all = addChild<TestControl> (*page, C_controlID, [&] (TestControl& c)
    {
        c.toAllDevices = true;
        c.stepValue = 5;
        c.cachedDefinition = &definition;
        c.bind (VELMAR_DSP_TYPE_KALIMBRE, 1, 99, "VERYLONGNAME");
    });
    // There are three entries but only two distinct physical IDs, since 0x1111 appears twice. The
    // all-devices control writes one record per distinct ID, in the map's iteration order.
    maps.secondDevices.set (1, 0x1111);
    maps.secondDevices.set (2, 0x2222);
    maps.secondDevices.set (3, 0x1111);
    juce::Array<juce::uint64> devices;
    for (XDeviceIDMap::Iterator it (maps.secondDevices); it.next();)
        devices.addIfNotAlreadyThere ((juce::uint64) it.getValue());

    XKalimbreMiniPanelConfig::Ptr config (new XKalimbreMiniPanelConfig());
    // A stale write position of 999 must be reset; after the compile it equals the used size.
    config->writePosition = 999;
    status = VELMAR_RESULT_OK;
    message = {};
    ASSERT_TRUE (page->XcompileMiniPanel (maps.devices, maps.secondDevices, maps.generic, maps.types, config.get(), status, message));
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_TRUE (message.isEmpty());
    // Four records are written: the knob, a filler for the unbound key, and two for the
    // all-devices control. The label writes none.
    EXPECT_EQ (config->writePosition, 4u * 64);
    EXPECT_EQ (config->usedSize, 4u * 64);
    EXPECT_EQ (knob->rebinds, 1);
    EXPECT_EQ (all->rebinds, 1);

    const auto* buffer = config->XgetBuffer();
    const Record first (buffer);
    EXPECT_EQ (first.number (0, 8), 0x0102030405060708ull);
    EXPECT_EQ (first.number (8, 2), 0x1234u);
    EXPECT_EQ (first.number (10, 1), 5u);
    EXPECT_EQ (first.name(), "MIX");
    // Bytes 14 to 18 are the zero padding after the three-byte name MIX in the eight-byte name
    // field.
    for (int i = 14; i < 19; ++i)
        EXPECT_EQ (buffer[i], 0);
    EXPECT_EQ (first.number (19, 3), 0x010203u);
    EXPECT_EQ (first.int32 (22), 80);
    EXPECT_EQ (first.int32 (26), 10);
    EXPECT_EQ (first.int32 (30), 2);
    EXPECT_EQ (first.int32 (34), 50);
    // The controller ID 7 is in the high byte and the reverse flag 1 is in the low byte.
    EXPECT_EQ (first.number (38, 2), 0x0701u);
    // The last 24 bytes of the knob's record are 0xFF padding.
    for (int i = 40; i < 64; ++i)
        EXPECT_EQ (buffer[i], 0xFF);

    EXPECT_TRUE (Record (buffer + 64).filler());
    for (int pass = 0; pass < 2; ++pass)
    {
        const Record record (buffer + 128 + 64 * pass);
        EXPECT_EQ (record.number (0, 8), devices[pass]);
        // VERYLONGNAME is cut to its first eight bytes.
        EXPECT_EQ (record.name(), "VERYLONG");
        // These records carry the control's own step of 5 at offset 30, even though the control
        // also has the definition with step 2.
        EXPECT_EQ (record.int32 (30), 5);
    }
    // Everything after the used records, up to the full buffer size, stays 0xFF.
    for (juce::uint32 i = 4 * 64; i < XKalimbreMiniPanelConfig::C_bufferSize; ++i)
        ASSERT_EQ (buffer[i], 0xFF);

    // Without devices in the second map the control sent to all writes nothing.
    maps.secondDevices.clear();
    ASSERT_TRUE (page->XcompileMiniPanel (maps.devices, maps.secondDevices, maps.generic, maps.types, config.get(), status, message));
    // Only the knob and the filler remain, so 2 records are written.
    EXPECT_EQ (config->usedSize, 2u * 64);
}

TEST (XControlPanelCompile, SmallPanelHoldsAtMost240Records)
{
    registerContainerTestKinds();
    auto page = makePage<XControlPanelMiniContainer> (130008);
    addChild<TestControl> (*page, C_controlID, [] (TestControl& c)
    {
        // 200 bindings here and 41 on the next control make 241 records, one more than the buffer
        // holds.
        for (int i = 0; i < 200; ++i)
            c.bind (VELMAR_DSP_TYPE_KALIMBRE, 1, (juce::uint64) i);
    });
    addChild<TestControl> (*page, C_controlID, [] (TestControl& c)
    {
        for (int i = 200; i < 241; ++i)
            c.bind (VELMAR_DSP_TYPE_KALIMBRE, 1, (juce::uint64) i);
    });
    Maps maps;
    auto status = VELMAR_RESULT_OK;
    juce::String message;
    XKalimbreMiniPanelConfig::Ptr config (new XKalimbreMiniPanelConfig());
    EXPECT_TRUE (page->XcompileMiniPanel (maps.devices, maps.secondDevices, maps.generic, maps.types, config.get(), status, message));
    // The last record written is index 239, which holds physical ID 239. The binding with ID 240
    // is dropped, and the status still stays OK.
    EXPECT_EQ (config->usedSize, 240u * 64);
    EXPECT_EQ (Record (config->XgetBuffer() + 239 * 64).number (0, 8), 239u);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
}

} // namespace xcontrolpanelcompiletest
