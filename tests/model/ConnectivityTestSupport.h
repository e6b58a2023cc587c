/*
 * Test doubles and helpers for the connectivity tests, built on the element and container types of
 * the model support header. The three component classes write their own element tags and, after
 * the base initialisation, set the point lists they allow. registerTestKinds binds the factory's
 * class names to their creators. The define helpers fill definitions and add them to the library
 * manager singleton. add and addPoint create objects through the object factory under a parent.
 * writeDocument and loadDocument carry a container through text, and RecordingContainer shows its
 * undo buffer as lines that tests compare.
 */
#pragma once
#include "model/ModelTestSupport.h"
#include "model/XCardConnectivityComponent.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include "model/XModuleConnectivityComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"

// Compares texts of any kind as juce::String.
#define EXPECT_TEXT(a, b) EXPECT_EQ (juce::String (a), juce::String (b))

namespace conntest
{
    using namespace modeltest;

    // A DSP module ("COMPONENT") reading the DSP point lists.
    class TestModule : public Element<XModuleConnectivityComponent>
    {
    public:
        TestModule() : Element<XModuleConnectivityComponent> ("COMPONENT") {}
        void XobjectInitialize() override
        {
            // The base runs first, so the allowed lists and count below replace whatever it set.
            Element<XModuleConnectivityComponent>::XobjectInitialize();
            allowedInputIO = XIO::C_DSPAllowedInputIO;
            allowedOutputIO = XIO::C_DSPAllowedOutputIO;
            allowedInputOutputIO = XIO::C_DSPAllowedInputOutputIO;
            // The count is a fixed 9 here, while the system block and device take theirs from the
            // length of their input list.
            allowedIOCount = 9;
        }
    };

    // A system-view block reading the system point lists.
    class TestSystemBlock : public Element<XModuleConnectivityComponent>
    {
    public:
        TestSystemBlock() : Element<XModuleConnectivityComponent> ("SYSTEM_COMPONENT") {}
        void XobjectInitialize() override
        {
            Element<XModuleConnectivityComponent>::XobjectInitialize();
            allowedInputIO = XIO::C_SystemAllowedInputIO;
            allowedOutputIO = XIO::C_SystemAllowedOutputIO;
            allowedInputOutputIO = XIO::C_SystemAllowedInputOutputIO;
            // The count comes from the length of the input list alone.
            allowedIOCount = (juce::int32) std::size (XIO::C_SystemAllowedInputIO);
        }
    };

    // A card-based device that records its hooks.
    class TestDevice : public Element<XCardConnectivityComponent>
    {
    public:
        TestDevice() : Element<XCardConnectivityComponent> ("DEVICE") {}
        void XobjectInitialize() override
        {
            Element<XCardConnectivityComponent>::XobjectInitialize();
            allowedInputIO = XIO::C_DeviceAllowedInputIO;
            allowedOutputIO = XIO::C_DeviceAllowedOutputIO;
            allowedInputOutputIO = XIO::C_DeviceAllowedInputOutputIO;
            allowedIOCount = (juce::int32) std::size (XIO::C_DeviceAllowedInputIO);
        }
        // Returns the public rate field, 0 until a test sets it, so tests choose the sampling rate
        // directly.
        VelmarDSPSamplingRate XgetComponentSamplingRate() override { return rate; }

        VelmarDSPSamplingRate rate = 0;
        juce::StringArray hooks;

    protected:
        // Each call appends one line, e.g. slot 2, ID 5, count 4 gives "slot 2 5 4", so tests can
        // check both the order and the arguments of the hooks.
        void xpostCardSlotChangedAction (int slot, VelmarObjectID id, int count) override
        {
            hooks.add ("slot " + juce::String (slot) + " " + juce::String (id) + " " + juce::String (count));
        }
        void xpostDanteCardSlotChangedAction (VelmarObjectID id, int count) override
        {
            hooks.add ("dante " + juce::String (id) + " " + juce::String (count));
        }
    };

    // A test container whose undo buffer the tests read as text: "start", or the action and
    // the object's address ("add 7f..", "delete 7f..", "modify 7f..").
    class RecordingContainer : public TestContainer
    {
    public:
        // The address in hex, so a test can build the expected entry as "add " + tag (&object).
        static juce::String tag (const void* object) { return juce::String::toHexString ((juce::pointer_sized_int) object); }

        juce::StringArray entries() const
        {
            juce::StringArray result;
            for (const auto& entry : XgetUndoEntries())
            {
                const auto action = entry->action;
                // A group start becomes "start"; add and delete keep their names, and any other
                // action is reported as "modify".
                result.add (action == VELMAR_UNDO_GROUP_START ? juce::String ("start")
                            : (action == VELMAR_UNDO_ADD ? "add " : action == VELMAR_UNDO_DELETE ? "delete " : "modify ")
                                  + tag (entry->object));
            }
            return result;
        }

        // How many objects the buffer holds and will delete.
        int numOwned() const
        {
            // Only entries whose owns flag is set are counted.
            int count = 0;
            for (const auto& entry : XgetUndoEntries())
                count += entry->owns ? 1 : 0;
            return count;
        }
    };

    // Object IDs used by the tests and the classes the factory builds for them.
    constexpr VelmarObjectID C_moduleID = 1;          // XDSPCompilableComponent
    constexpr VelmarObjectID C_passModuleID = 2;      // XDSPCompilableComponent
    constexpr VelmarObjectID C_blockID = 70000;       // XSystemComponent
    constexpr VelmarObjectID C_deviceID = 701012;     // XOrvaneControlDevice

    // The creators ignore their argument and return a new test object of the matching kind.
    inline XBaseObject* createModule (const void*) { return new TestModule(); }
    inline XBaseObject* createBlock (const void*) { return new TestSystemBlock(); }
    inline XBaseObject* createDevice (const void*) { return new TestDevice(); }

    inline void registerTestKinds()
    {
        XObjectFactory::XregisterCreator ("XDSPCompilableComponent", &createModule);
        XObjectFactory::XregisterCreator ("XSystemComponent", &createBlock);
        XObjectFactory::XregisterCreator ("XOrvaneControlDevice", &createDevice);
    }

    // Point counts (group, type, direction, count) and labels of a connectivity definition.
    struct Block
    {
        int group, type, direction, count;
        juce::StringArray labels;
    };

    inline void fillConnectivity (XConnectivityObjectDefinition& d, const std::vector<Block>& blocks)
    {
        for (const auto& b : blocks)
        {
            // Blocks that share a group, type and direction land in one dimension.
            const int dimension = XConnectivityObjectDefinition::XgetDimensionIndex (b.group, b.type, b.direction);
            // Counts add up, so blocks of 2 and 3 points in the same dimension give 5.
            d.pointCounts.set (dimension, d.pointCounts[dimension] + b.count);
            // Labels are keyed as dimension * 256 + index, so label 0 of dimension 4 is key 1024;
            // a second block in that dimension overwrites labels from index 0.
            for (int i = 0; i < b.labels.size(); ++i)
                d.pointLabels.set ((juce::int64) dimension * 256 + i, b.labels[i]);
        }
    }

    inline XConnectivityObjectDefinition* defineModule (juce::uint32 id, const std::vector<Block>& blocks,
                                                        bool propagate = true, juce::Array<int> inGroups = {},
                                                        juce::Array<int> outGroups = {})
    {
        auto* d = new XConnectivityObjectDefinition();
        d->definitionID = id;
        d->name = "MODULE_" + juce::String (id);
        d->description = "Module " + juce::String (id);
        d->supportsPropagation = propagate;
        d->inputGroupCounts = inGroups;
        d->outputGroupCounts = outGroups;
        // The text lists mirror the group counts in decimal, so {2, 4} gives "2" and "4".
        for (auto n : inGroups)
            d->inputGroupCountTexts.add (juce::String (n));
        for (auto n : outGroups)
            d->outputGroupCountTexts.add (juce::String (n));
        fillConnectivity (*d, blocks);
        // IDs from 70000 upward go to the system component library and lower ones to the DSP
        // library, so C_blockID 70000 goes to the system library and C_moduleID 1 to the DSP
        // library.
        const int library = id >= 70000 ? VELMAR_DEF_LIB_SYSTEM_COMPONENT : VELMAR_DEF_LIB_DSP;
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (library)->xaddDefinition (d);
        return d;
    }

    // A point of a kind appended to the component's list of that behaviour (inputs, else
    // outputs), numbered by its place there.
    inline XIO* addPoint (XConnectivityComponent& component, VelmarIOType type, VelmarIOBehavior behaviour)
    {
        // The object ID comes from the point type; a result that is not an XIO becomes null, which
        // records a failure and makes the helper return null without touching the lists.
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], &component, nullptr));
        EXPECT_NE (point, nullptr);
        if (point == nullptr)
            return nullptr;
        point->pointType = type;
        point->ioBehavior = behaviour;
        // Every behaviour other than VELMAR_IO_INPUT goes to the output list.
        auto& list = behaviour == VELMAR_IO_INPUT ? component.inputPoints : component.outputPoints;
        // The index is the list size before the append, so the first point of a list gets 0.
        point->XsetPointIndex (list.size());
        list.add (point);
        return point;
    }

    // An IO board whose counts are given per card kind: (kind, direction, count).
    inline XIOBoardDefinition* defineCard (juce::uint32 id, const juce::String& name,
                                           const std::vector<std::tuple<int, int, int>>& counts, bool ioFix = true,
                                           int supportRate = 4, int minPoints = 0, int maxPoints = 0, int moduleID = 65530)
    {
        auto* d = new XIOBoardDefinition();
        d->definitionID = id;
        d->name = name;
        d->description = name + " card";
        d->ioFix = ioFix;
        d->supportRate = supportRate;
        d->minNumPoints = minPoints;
        d->numPoints = maxPoints;
        d->cardModuleID = moduleID;
        for (auto [kind, direction, count] : counts)
        {
            // The kind is mapped to a type index t and stored under 180 + 3 * t + direction, e.g.
            // t = 2 and direction 1 gives key 187.
            const int t = XDeviceIOCard::C_IOTypeMapping[kind];
            d->pointCounts.set (180 + 3 * t + direction, count);
        }
        // Choices run from minPoints to maxPoints inclusive, and only when maxPoints is above 0: 2
        // and 4 give 2, 3 and 4, while the defaults give none.
        for (int n = minPoints; n <= maxPoints && maxPoints > 0; ++n)
        {
            d->pointCountChoices.add (n);
            d->pointCountTexts.add (juce::String (n));
        }
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (d);
        return d;
    }

    inline XOrvaneDeviceDefinition* defineDevice (juce::uint32 id, const std::function<void (XOrvaneDeviceDefinition&)>& fill)
    {
        auto* d = new XOrvaneDeviceDefinition();
        d->definitionID = id;
        d->name = "DEVICE_" + juce::String (id);
        d->description = "Device " + juce::String (id);
        // The caller's fill runs before the definition is added to the library, so the library
        // receives it already filled.
        fill (*d);
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (d);
        return d;
    }

    // Writes a container as a document (header, element, footer) and returns the text.
    inline juce::String writeDocument (XBaseObject& container, const juce::File& file)
    {
        return writeToText (file, [&] (juce::FileOutputStream* s)
        {
            // The && chain stops at the first failed step, so a failed header writes no element or
            // footer; the text written so far is still returned, and no result flag is passed on
            // to the caller.
            return XXMLUtility::XwriteXMLHeader (s, VELMAR_XML_SCHEMATIC) && container.XupdateXML (s, false, false, false)
                && XXMLUtility::XwriteXMLFooter (s);
        });
    }

    // Loads a document's container element (the first child after the header) into a new
    // container; the load reconnects the links.
    inline std::unique_ptr<RecordingContainer> loadDocument (const juce::String& text, bool* ok = nullptr)
    {
        auto container = std::make_unique<RecordingContainer>();
        // The same ID as the DEF_ID on the fixture's TEST_CONTAINER element.
        container->objectID = 9999999;
        auto root = juce::XmlDocument::parse (text);
        bool loaded = false;
        // A parse failure or a missing TEST_CONTAINER element leaves loaded false, but an empty
        // container is still returned.
        if (root != nullptr)
            if (auto* element = root->getChildByName ("TEST_CONTAINER"))
                loaded = container->XloadXML (element);
        if (ok != nullptr)
            *ok = loaded;
        return container;
    }

    template <typename T>
    T* add (XBaseContainer& container, VelmarObjectID id, juce::uint16 componentID)
    {
        // The object is created under the container's container object; a failed cast records a
        // failure naming the ID and returns null.
        auto* object = dynamic_cast<T*> (XBaseObject::XcreateObject (id, container.XgetContainerObject(), nullptr));
        EXPECT_NE (object, nullptr) << id;
        if (object == nullptr)
            return nullptr;
        // The component ID is set before XaddChild, so the child already carries it when the
        // container receives it.
        object->componentID = componentID;
        container.XaddChild (object);
        return object;
    }
}
