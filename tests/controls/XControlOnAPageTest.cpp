/*
 * Tests that controls made by the object factory and added to a page keep their parameter bindings
 * when the page is compiled and written out, and that a small panel's compile fills a config
 * buffer with one fixed 64-byte record per control. Each test builds a page from its object ID and
 * adds controls through addControl. It then binds parameters by project permanent ID and compiles
 * with a device map in which only project 3 has a physical ID. Finally it checks the bindings, the
 * re-read XML or the raw record bytes.
 */
#include "controls/ControlTestSupport.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XControlPanelMiniContainer.h"
#include "ids/XKalimbreMiniPanelConfig.h"

namespace xcontrolonapagetest
{

using namespace controltest;

class XControlOnAPageTest : public ControlTest
{
protected:
    // A control made by the factory and added to the page.
    template <typename Kind>
    static Kind* addControl (XControlPanelContainer& page, VelmarObjectID id)
    {
        // The page's container object is passed as the parent; the dynamic_cast yields null when
        // the factory made something other than Kind, which the callers' ASSERT_NE catches.
        auto* child = XBaseObject::XcreateObject (id, page.XgetContainerObject(), nullptr);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_NE (child, nullptr);
        page.XaddChild (child);
        return dynamic_cast<Kind*> (child);
    }
};

TEST_F (XControlOnAPageTest, APageCompileMovesTheBindingsOfItsRealControls)
{
    std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (130020, nullptr, nullptr));
    auto* page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
    ASSERT_NE (page, nullptr);
    auto add = [page] (VelmarObjectID id) { return addControl<XControlBaseComponent> (*page, id); };
    auto* dial = add (112000);
    auto* button = add (112005);
    ASSERT_NE (dial, nullptr);
    ASSERT_NE (button, nullptr);
    auto own = ownParameter (1, 0x11);
    own->deviceProjectPermID = 3;
    dial->XaddDSPParameter (own.release());
    auto other = ownParameter (2, 0x22);
    other->deviceProjectPermID = 4;
    button->XaddDSPParameter (other.release());

    // Only project ID 3 is mapped, to 0x7777; the second, generic and type maps stay empty.
    XDeviceIDMap devices, second;
    XGenericParameterMap generic;
    XDSPTypeMap types;
    devices.set (3, 0x7777);
    auto status = VELMAR_RESULT_OK;
    juce::String message;
    EXPECT_TRUE (page->XcompilePanel (devices, second, generic, types, status, message));
    EXPECT_EQ (dial->parameterIds[0]->XgetDevicePhysicalID(), 0x7777u);
    EXPECT_EQ (button->parameterIds[0]->XgetDevicePhysicalID(), 0u);   // project ID 4 has no device

    // Written with the page and read back as real controls.
    const auto written = writtenXML (*page);
    // Round trip: the written XML is parsed and loaded into a fresh page of the same object ID,
    // and writing that page must give identical text, so the compiled bindings survive loading.
    auto reread = parseElement (written);
    ASSERT_NE (reread, nullptr);
    std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject (130020, nullptr, nullptr));
    ASSERT_TRUE (again->XloadXML (reread.get())) << written;
    EXPECT_EQ (writtenXML (*again), written);
}

TEST_F (XControlOnAPageTest, ASmallPanelCompileWritesTheRecordsOfItsRealControls)
{
    std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (130008, nullptr, nullptr));
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (pageObject.get());
    ASSERT_NE (page, nullptr);
    auto add = [page] (VelmarObjectID id) { return addControl<XControlMiniControlComponent> (*page, id); };
    auto* button = add (113000);
    auto* dial = add (113001);
    // A third dial that never gets a parameter, so its slot tests the filler record.
    auto* unbound = add (113001);
    ASSERT_NE (dynamic_cast<XControlMiniButtonComponent*> (button), nullptr);
    ASSERT_NE (dial, nullptr);
    ASSERT_NE (unbound, nullptr);

    // Level: 0..100 step 5 in the definition; the button narrows the maximum only.
    auto level = ownParameter (1, 0, 7);
    level->deviceProjectPermID = 3;
    button->XaddDSPParameter (level.release());
    button->maxValue = 60;
    button->configuredValue = 40;
    button->controllerId = 5;
    button->reverse = 1;
    // A dial cloned from the button keeps its reverse field but publishes none.
    button->XobjectClone (dial, false);
    // The clone copied the button's level binding; clearing it leaves the dial bound to mode only.
    dial->XclearAllDSPControlParameters();
    auto mode = ownParameter (2, 0, 9);
    mode->deviceProjectPermID = 4;
    dial->XaddDSPParameter (mode.release());
    // With max and min unset, the compile supplies them, giving 3 and 0 in the dial's expected
    // record.
    dial->maxValue = XControlBaseComponent::C_unsetMax;
    dial->minValue = XControlBaseComponent::C_unsetMin;
    dial->stepValue = 2;
    dial->configuredValue = 2;
    dial->controllerId = 6;
    ASSERT_EQ (dial->reverse, 1);

    XDeviceIDMap devices, second;
    XGenericParameterMap generic;
    XDSPTypeMap types;
    devices.set (3, 0x7777);
    auto status = VELMAR_RESULT_OK;
    juce::String message;
    XKalimbreMiniPanelConfig::Ptr config (new XKalimbreMiniPanelConfig());
    ASSERT_TRUE (page->XcompileMiniPanel (devices, second, generic, types, config.get(), status, message));
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    // Three controls at 64 bytes each: 192 bytes, the unbound one included.
    ASSERT_EQ (config->usedSize, 3u * 64);

    const auto* buffer = config->XgetBuffer();
    // Big-endian read: bytes 0x00 0x07 at width 2 give (0 << 8 | 0) << 8 | 7 = 7.
    auto number = [buffer] (int at, int bytes)
    {
        juce::uint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | buffer[at + i];
        return value;
    };
    // Going through uint32 keeps negative values: bytes FF FF FF FF read as -1.
    auto int32At = [&number] (int at) { return (juce::int32) (juce::uint32) number (at, 4); };

    struct Expected { juce::uint64 device; juce::uint16 module; juce::uint8 param; juce::int32 max, min, step, value; juce::uint8 controller, reverse; };
    const Expected expected[] = {
        { 0x7777, 7, 1, 60, 0, 5, 40, 5, 1 },    // re-bound; minimum and step from the definition
        { 0, 9, 2, 3, 0, 2, 2, 6, 0 },            // project 4 has no device; the larger step; a dial's reverse is 0
    };
    for (int r = 0; r < 2; ++r)
    {
        SCOPED_TRACE (r);
        // Record layout checked below: device at 0 (8 bytes), module at 8 (2), name at 11 (8),
        // param at 21, four int32 fields at 22 to 37, controller at 38, reverse at 39.
        const int at = 64 * r;
        const auto& e = expected[r];
        EXPECT_EQ (number (at, 8), e.device);
        EXPECT_EQ (number (at + 8, 2), e.module);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) buffer + at + 11, 8), C_testModuleName);
        EXPECT_EQ (number (at + 21, 1), e.param);
        EXPECT_EQ (int32At (at + 22), e.max);
        EXPECT_EQ (int32At (at + 26), e.min);
        EXPECT_EQ (int32At (at + 30), e.step);
        EXPECT_EQ (int32At (at + 34), e.value);
        EXPECT_EQ (number (at + 38, 1), e.controller);
        EXPECT_EQ (number (at + 39, 1), e.reverse);
    }
    // The unbound dial keeps its slot with a filler record.
    for (int i = 128; i < 192; ++i)
        ASSERT_EQ (buffer[i], 0xFF) << i;
}

} // namespace xcontrolonapagetest
