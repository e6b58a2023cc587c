#pragma once
#include "model/ConnectivityTestSupport.h"
#include "containers/XControlPanelCANContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "containers/XDocumentContainer.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPVelmarParameterID.h"

namespace containertest
{
    using namespace conntest;

    // Object IDs the tests build, with the test kinds registered for their classes.
    constexpr VelmarObjectID C_controlID = 112000;   // XControlDialComponent -> TestControl
    constexpr VelmarObjectID C_labelID = 112100;     // XDrawingLabelComponent -> TestNamed ("COMPONENT")

    // A panel control as the pages see it: a named component written as "COMPONENT", with
    // parameter addresses, small-panel fields and pictures. Counts the re-bindings.
    class TestControl : public Element<XNamedComponent>, public XPanelMiniControl, public XPanelImageHolder
    {
    public:
        TestControl() : Element<XNamedComponent> ("COMPONENT") {}

        void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceMap, XDeviceIDMap&, XGenericParameterMap&,
                                                  XDSPTypeMap&) override
        {
            ++rebinds;
            // Re-binds like a control does: the project ID of each address to its mapped device.
            for (auto* address : addresses)
                if (address != nullptr && deviceMap.contains ((juce::int16) address->XgetDeviceProjectPermID()))
                    address->XsetDevicePhysicalID ((juce::uint64) deviceMap[(juce::int16) address->XgetDeviceProjectPermID()]);
        }
        juce::int32 XgetControlTargetType() const override { return targetType; }
        int XgetNumParameterIDs() const override { return addresses.size(); }
        XDSPParameterID* XgetParameterID (int index) const override { return addresses[index]; }
        bool XisToAllDevices() const override { return toAllDevices; }
        juce::int32 XgetMaxValue() const override { return maxValue; }
        juce::int32 XgetMinValue() const override { return minValue; }
        juce::int32 XgetStepValue() const override { return stepValue; }
        juce::int32 XgetValue() const override { return value; }
        const XParameterDefinition* XgetCachedParameterDefinition() const override { return cachedDefinition; }
        juce::uint8 XgetControllerID() const override { return controllerID; }
        juce::uint8 XgetReverse() const override { return reverse; }
        juce::Array<XPanelImage> XgetPanelImages() override
        {
            juce::Array<XPanelImage> result;
            for (int i = 0; i < numImages; ++i)
                result.add ({ &imageNames[i], &imageBytes[i], &systemImages[i] });
            return result;
        }

        // Adds an own-parameter address of the given family.
        XDSPVelmarParameterID* bind (VelmarDSPType type, juce::uint16 projectID, juce::uint64 deviceID,
                                     const juce::String& moduleName = "MIXER")
        {
            auto* address = new XDSPVelmarParameterID();
            address->dspType = type;
            address->XsetDeviceProjectPermID (projectID);
            address->XsetDevicePhysicalID (deviceID);
            address->XsetModuleDefinitionName (moduleName);
            addresses.add (address);
            return address;
        }

        juce::OwnedArray<XDSPParameterID> addresses;
        juce::int32 targetType = XTARGET_OWN_PARAMETERS;
        bool toAllDevices = false;
        juce::int32 maxValue = 100, minValue = 0, stepValue = 2147483647, value = 0;
        const XParameterDefinition* cachedDefinition = nullptr;
        juce::uint8 controllerID = 0, reverse = 0;
        int numImages = 0;
        juce::String imageNames[2];
        juce::MemoryBlock imageBytes[2];
        bool systemImages[2] = {};
        int rebinds = 0;
    };

    inline XBaseObject* createTestControl (const void*) { return new TestControl(); }
    inline XBaseObject* createTestLabel (const void*) { return new TestNamed ("COMPONENT"); }

    // The test kinds of pages and documents, registered for every test.
    inline void registerContainerTestKinds()
    {
        registerTestKinds();
        XObjectFactory::XregisterCreator ("XControlDialComponent", &createTestControl);
        XObjectFactory::XregisterCreator ("XDrawingLabelComponent", &createTestLabel);
    }

    // A document kind as the schematic will be: it prints its own children and accepts
    // controls, labels and system blocks.
    class TestDocument : public Element<XDocumentContainer>
    {
    public:
        TestDocument() : Element<XDocumentContainer> ("TEST_DOCUMENT")
        {
            static const juce::String elements[] = { "COMPONENT", "SYSTEM_COMPONENT" };
            allowedXMLNode = elements;
            allowedXMLNodeCount = 2;
            childrenDrawn = true;
        }
    };

    // A project as the title block reads it.
    class TestProject : public TestDocument, public XDocumentTitleBlockSource
    {
    public:
        juce::String XgetTitleBlockProjectName() const override { return name; }
        juce::String XgetTitleBlockCompanyName() const override { return company; }
        juce::String XgetTitleBlockCompanyAddress() const override { return address; }
        juce::String XgetTitleBlockAuthor() const override { return author; }

        juce::String company, address, author;
    };

    // Records what a container tells its listeners, one line per call; can remove itself
    // (and another listener) from the lists while it is called.
    class RecordingListener : public XContainerListener
    {
    public:
        explicit RecordingListener (juce::String tagText = "L", juce::StringArray* sharedLog = nullptr)
            : tag (std::move (tagText)), log (sharedLog != nullptr ? sharedLog : &ownLog) {}

        void XchildAddedHandler (XBaseObject* child) override { note ("added " + juce::String ((int) child->componentID)); }
        void XchildRemovedHandler (XBaseObject* child) override { note ("removed " + juce::String ((int) child->componentID)); }
        void XcontainerSizeChangedHandler (juce::int32 w, juce::int32 h) override
        {
            note ("size " + juce::String (w) + "x" + juce::String (h));
        }
        void XcontainerBackgroundChangedHandler (juce::String& colour, juce::String& image) override
        {
            note ("background " + colour + "|" + image);
        }
        void XcontainerUndoOperationStart() override { note ("undo start"); }
        void XcontainerUndoOperationEnd() override { note ("undo end"); }

        juce::StringArray& lines() { return *log; }

        XBaseContainer* removeFrom = nullptr;
        XContainerListener* alsoRemove = nullptr;

    private:
        void note (const juce::String& text)
        {
            log->add (tag + " " + text);
            if (removeFrom != nullptr)
            {
                removeFrom->XremoveContainerListener (this);
                removeFrom->XremoveContainerRemovalListener (this);
                if (alsoRemove != nullptr)
                    removeFrom->XremoveContainerListener (alsoRemove);
                removeFrom = nullptr;
            }
        }

        juce::String tag;
        juce::StringArray ownLog;
        juce::StringArray* log;
    };

    // An undoable test container, with the test kinds registered.
    inline std::unique_ptr<RecordingContainer> makeContainer()
    {
        registerContainerTestKinds();
        auto container = std::make_unique<RecordingContainer>();
        container->objectID = 9999999;
        container->XobjectInitialize();
        return container;
    }

    // A page of a family (by object ID), made by the factory.
    template <typename T = XControlPanelContainer>
    std::unique_ptr<T> makePage (VelmarObjectID id)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* page = dynamic_cast<T*> (object.get());
        EXPECT_NE (page, nullptr) << id;
        if (page != nullptr)
            object.release();
        return std::unique_ptr<T> (page);
    }

    // A child of the container made by the factory; configure runs before it is added.
    template <typename T>
    T* addChild (XBaseContainer& container, VelmarObjectID id, std::function<void (T&)> configure = {})
    {
        auto* child = dynamic_cast<T*> (XBaseObject::XcreateObject (id, container.XgetContainerObject(), nullptr));
        EXPECT_NE (child, nullptr) << id;
        if (child == nullptr)
            return nullptr;
        if (configure)
            configure (*child);
        container.XaddChild (child);
        return child;
    }

    // A whole file: header, the object's element, footer.
    inline juce::String writeFile (XBaseObject& object, const juce::File& file, VelmarXMLType type = VELMAR_XML_CONTROL_PANEL)
    {
        return writeToText (file, [&] (juce::FileOutputStream* s)
        {
            return XXMLUtility::XwriteXMLHeader (s, type) && object.XupdateXML (s, false, false, false)
                && XXMLUtility::XwriteXMLFooter (s);
        });
    }

    // The first element after the header of a file's text.
    inline std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    inline juce::File testFile (const juce::String& name)
    {
        return XTestEnvironment::home().getChildFile (name);
    }

    // The component IDs of the children, in list order, and their display orders.
    inline std::vector<int> componentIDs (const XBaseContainer& container)
    {
        std::vector<int> result;
        for (auto* child : container.children)
            result.push_back ((int) child->componentID);
        return result;
    }

    inline std::vector<int> displayOrders (const XBaseContainer& container)
    {
        std::vector<int> result;
        for (auto* child : container.children)
            result.push_back ((int) child->displayOrder);
        return result;
    }

    // Counts destroyed components (a leak or a double deletion shows in the count).
    class DestroyedCounter : public XComponentDestroyedListener
    {
    public:
        void XcomponentDestroyedHandler (XBaseObject* component) override { destroyed.add (component); }
        void watch (XComponent& component) { component.XaddComponentDestroyedListener (this); }
        juce::Array<XBaseObject*> destroyed;
    };
}
