#include "controls/ControlTestSupport.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlDialComponent.h"
#include "containers/XControlPanelContainer.h"

using namespace controltest;

class XControlOnAPageTest : public ControlTest {};

TEST_F (XControlOnAPageTest, APageCompileMovesTheBindingsOfItsRealControls)
{
    std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (130020, nullptr, nullptr));
    auto* page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
    ASSERT_NE (page, nullptr);
    auto add = [page] (VelmarObjectID id)
    {
        auto* child = XBaseObject::XcreateObject (id, page->XgetContainerObject(), nullptr);
        EXPECT_NE (child, nullptr);
        page->XaddChild (child);
        return dynamic_cast<XControlBaseComponent*> (child);
    };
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
    auto reread = parseElement (written);
    ASSERT_NE (reread, nullptr);
    std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject (130020, nullptr, nullptr));
    ASSERT_TRUE (again->XloadXML (reread.get())) << written;
    EXPECT_EQ (writtenXML (*again), written);
}
