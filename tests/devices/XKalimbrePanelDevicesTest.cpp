/*
 * Builds each panel device from its model ID through the object factory, gives it pages, and
 * checks the default first page, the editors opened for pages by display order, the element
 * written by XupdateXML and the reload of that text. SetUp loads the control libraries and
 * registers creators for the two editor class names that return a plain XNamedComponent, so editor
 * creation succeeds without the real editors. TearDown unregisters them, deletes the physical
 * device manager and cleans up the libraries last. The helpers own what they make: editorIDs
 * deletes every editor it gets back, and written rewrites one file under the test home on each
 * call.
 */
#include "devices/DevicePushTestSupport.h"
#include "devices/XKalimbrePanelDevices.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "model/XObjectFactory.h"
#include "controls/XControlMiniControlComponent.h"
#include "drawing/XDrawingImageComponent.h"
#include "foundation/XResources.h"

namespace xkalimbrepaneldevicestest
{

// The older family's mini, PC and touch panels as design objects: their elements, first
// pages, page editors and the check before a save.

using namespace livetest;
using namespace pushtest;

namespace
{
    // Design device models of the mini, PC and touch panels, as passed to
    // XBaseObject::XcreateObject.
    constexpr VelmarObjectID C_miniModel = 700110;
    constexpr VelmarObjectID C_pcModel = 700100;
    constexpr VelmarObjectID C_touchModel = 700104;

    class XKalimbrePanelDevicesTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            // Devices are created from model IDs, so the control libraries are loaded first;
            // TearDown cleans them up only after LiveTest::TearDown.
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            for (auto* name : { "XControlPanelEditor", "XMiniControlPanelEditor" })
                XObjectFactory::XregisterCreator (name, [] (const void*) -> XBaseObject* { return new XNamedComponent(); });
        }

        void TearDown() override
        {
            // Passing nullptr unregisters the two creators added in SetUp.
            for (auto* name : { "XControlPanelEditor", "XMiniControlPanelEditor" })
                XObjectFactory::XregisterCreator (name, nullptr);
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // Returns null, with a failure recorded, when the ID does not create an XKalimbreDevice;
        // callers assert on the result before using it.
        static std::unique_ptr<XKalimbreDevice> make (VelmarObjectID id)
        {
            std::unique_ptr<XKalimbreDevice> device (dynamic_cast<XKalimbreDevice*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            EXPECT_NE (device, nullptr) << id;
            return device;
        }

        // Writes the device element alone, with no XML header or footer and all three flags set,
        // to a file deleted first so that no earlier text can remain.
        static juce::String written (XKalimbreDevice& device)
        {
            const auto file = XTestEnvironment::home().getChildFile ("panel.xml");
            file.deleteFile();
            {
                juce::FileOutputStream out (file);
                EXPECT_TRUE (device.XupdateXML (&out, true, true, true));
            }
            return file.loadFileAsString();
        }

        // The page is created with the device as its parent and then added; its display order is
        // set afterwards, and the editor checks depend on these orders.
        static XBaseObject* addPage (XKalimbreDevice& device, VelmarObjectID pageID, int order)
        {
            auto* page = XBaseObject::XcreateObject (pageID, &device, nullptr);
            EXPECT_NE (page, nullptr);
            EXPECT_TRUE (device.XaddChild (page));
            page->displayOrder = order;
            return page;
        }

        // XcreateObjectEditor fills editors and kind. Only the editors' object IDs are kept, and
        // each editor is deleted here, so the caller owns nothing.
        static juce::Array<int> editorIDs (XKalimbreDevice& device, VelmarEditingPanelType& kind, bool& result)
        {
            juce::Array<XBaseObject*> editors;
            result = device.XcreateObjectEditor (nullptr, kind, editors);
            juce::Array<int> ids;
            for (auto* e : editors)
            {
                ids.add ((int) e->objectID);
                delete e;
            }
            return ids;
        }
    };
}

TEST_F (XKalimbrePanelDevicesTest, ElementsPagesAndEditorsOfTheThreeKinds)
{
    struct Case
    {
        VelmarObjectID model;
        const char* element;
        const char* pageElement;
        VelmarObjectID page;
        int editor;
        int kind;
    };
    // Only the PC and touch kinds are here: the mini panel's page comes from its template and is
    // tested below.
    const Case cases[] = {
        { C_pcModel, "KALPANEL_PC_DEVICE", "PC_PANEL", 130007, 220004, 1 },
        { C_touchModel, "KALPANEL_TOUCH_DEVICE", "TOUCH_PANEL", 130013, 220011, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto device = make (c.model);
        ASSERT_NE (device, nullptr);
        auto* first = dynamic_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->name, "Page 1");
        EXPECT_EQ ((int) first->objectID, (int) c.page);
        first->displayOrder = 0;
        addPage (*device, c.page, 1);
        addPage (*device, c.page, 3);   // after a gap: no editor

        // Kind starts at 9, so the check below shows that XcreateObjectEditor writes it.
        VelmarEditingPanelType kind = 9;
        bool result = false;
        // The pages have orders 0, 1 and 3, so editors open for the first two only and two IDs are
        // expected.
        EXPECT_EQ (editorIDs (*device, kind, result), juce::Array<int> ({ c.editor, c.editor }));
        EXPECT_TRUE (result);
        EXPECT_EQ (kind, c.kind);

        const auto text = written (*device);
        // The text starts with a newline and the device element, which shows that no XML header is
        // written.
        EXPECT_TRUE (text.startsWith ("\n<" + juce::String (c.element) + " ")) << text.substring (0, 200);
        EXPECT_TRUE (text.endsWith ("\n</" + juce::String (c.element) + ">"));
        EXPECT_TRUE (xmllintAccepts (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())));
        auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumChildElements() >= 3, true);
        EXPECT_EQ (xml->getChildByName (c.pageElement) != nullptr, true);

        auto back = make (c.model);
        back->mapOnLoad = false;
        ASSERT_TRUE (back->XloadXML (xml.get()));
        // All three pages load back, and the first is still of the page model.
        ASSERT_EQ (back->children.size(), 3);
        EXPECT_EQ ((int) back->children.getFirst()->objectID, (int) c.page);

        // Pages that start at order 1: none opened, still true with kind 1.
        auto later = make (c.model);
        addPage (*later, c.page, 1);
        kind = 0;
        EXPECT_TRUE (editorIDs (*later, kind, result).isEmpty());
        EXPECT_TRUE (result);
        EXPECT_EQ (kind, 1);

        // Status starts as an error and message as "kept": a passing validation sets OK and leaves
        // the message untouched.
        VelmarResultStatus status = VELMAR_RESULT_ERROR;
        juce::String message ("kept");
        EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
        EXPECT_EQ (status, VELMAR_RESULT_OK);
        EXPECT_EQ (message, "kept");
    }
}

TEST_F (XKalimbrePanelDevicesTest, TheMiniPanelsPageComesFromTheModelsTemplate)
{
    // The library's model names its template: the panel's front, then its keys and its knob,
    // none of them editable, numbered keys first.
    auto device = make (C_miniModel);
    ASSERT_NE (device, nullptr);
    auto* first = dynamic_cast<XControlPanelMiniContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (first, nullptr);
    // The default page is 400 by 400 and holds six children: the front picture, four keys and one
    // knob.
    EXPECT_EQ ((int) first->objectID, 130008);
    EXPECT_EQ (first->containerWidth, 400);
    EXPECT_EQ (first->containerHeight, 400);
    ASSERT_EQ (first->children.size(), 6);
    auto* front = dynamic_cast<XDrawingImageComponent*> (first->children.getFirst());
    ASSERT_NE (front, nullptr);
    EXPECT_TRUE (front->nonEditable);
    EXPECT_TRUE (front->picture.systemImage);
    int size = 0;
    // The front's picture names a resource compiled into the binary; size receives its byte count.
    EXPECT_NE (BinaryData::getNamedResource (front->picture.name.toRawUTF8(), size), nullptr) << front->picture.name;
    EXPECT_EQ (juce::Rectangle<int> (front->x, front->y, front->width, front->height), juce::Rectangle<int> (0, 0, 400, 400));
    // Children 1 to 4 are keys of model 113000 with controller IDs 0 to 3; child 5 is the knob of
    // model 113001 with controller ID 4.
    for (int i = 1; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        auto* control = dynamic_cast<XControlMiniControlComponent*> (first->children[i]);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ ((int) control->objectID, i <= 4 ? 113000 : 113001);
        EXPECT_EQ ((int) control->XgetControllerID(), i - 1);
        EXPECT_TRUE (control->nonEditable);
    }

    // A model naming no template: no page, logged.
    XOrvaneDeviceDefinition bare;
    // A device whose definition names no child resource: the default child fails and nothing is
    // added.
    XKalimbreMiniDevice without;
    without.definition = &bare;
    EXPECT_EQ (without.XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (without.children.isEmpty());
    EXPECT_EQ (countInLog ("XKalimbreMiniDevice::XcreateDefaultChild: Error creating child mini panel"), 1);
    // Kind and result start at 4 and true, so the failing call is seen to reset them to 0 and
    // false.
    VelmarEditingPanelType kind = 4;
    bool result = true;
    EXPECT_TRUE (editorIDs (without, kind, result).isEmpty());
    EXPECT_FALSE (result);
    EXPECT_EQ (kind, 0);
    EXPECT_EQ (countInLog ("XKalimbreMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device"), 1);
    // The definition is a local, so it is unhooked before it goes out of scope.
    without.definition = nullptr;

    // A model naming the template: the page is loaded and added.
    XOrvaneDeviceDefinition model;
    // Naming the template resource on an otherwise bare definition is enough to create the default
    // page.
    model.childResource = "MiniPanelTemplate_xml";
    XKalimbreMiniDevice mini;
    mini.definition = &model;
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (mini.XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (mini.XisChild (page));
    // One page gives one editor, and the mini panel reports editing kind 0, where the PC and touch
    // panels report kind 1.
    EXPECT_EQ (editorIDs (mini, kind, result), juce::Array<int> ({ 220005 }));
    EXPECT_TRUE (result);
    EXPECT_EQ (kind, 0);

    const auto text = written (mini);
    EXPECT_TRUE (text.startsWith ("\n<KALPANEL_MINI_DEVICE "));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("MINI_PANEL"), nullptr);
    mini.definition = nullptr;

    // A page of another device, or none: no editor, logged.
    XControlPanelMiniContainer stranger;
    // Only a page that is this device's child gets an editor; a foreign page and null each log one
    // line.
    EXPECT_EQ (mini.XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (mini.XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_EQ (countInLog ("XKalimbreMiniDevice->XcreateObjectEditorForChild: Child not found!"), 2);
    // The caller owns the returned editor, here through the unique_ptr.
    std::unique_ptr<XBaseObject> editor (mini.XcreateObjectEditorForChild (nullptr, page));
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ ((int) editor->objectID, 220005);

    // The PC device refuses a foreign page the same way and logs under its own name.
    auto pc = make (C_pcModel);
    XControlPanelPCContainer other;
    EXPECT_EQ (pc->XcreateObjectEditorForChild (nullptr, &other), nullptr);
    EXPECT_EQ (countInLog ("XKalimbrePCDevice->XcreateObjectEditorForChild: Child not found!"), 1);
}

} // namespace xkalimbrepaneldevicestest
