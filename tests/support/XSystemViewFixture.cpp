/*
 * Builds a small system-view project in memory, writes it to a project file and reads such a file
 * back. The constructor first makes sure the block, card and device definitions exist, then
 * creates two racks and a device, adds points through xaddPoint, and joins them with cables
 * through xconnect. It then gives each cable a position and texts based on its index, and numbers
 * the network-audio points. Any failed step reports a test failure and leaves the rest of the
 * fixture unbuilt.
 */
#include "support/XSystemViewFixture.h"
#include "support/TestEnvironment.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "model/XDeviceIOCard.h"
#include "foundation/XXMLUtility.h"
#include <gtest/gtest.h>
#include <cstdlib>

// These values index XIO::C_IOTypeName and XIO::C_IOTypeToObjectID when the points are made.
const VelmarIOType XSystemViewFixture::C_kinds[10] = { 2, 3, 4, 5, 7, 8, 9, 10, 11, 12 };

namespace
{
    // Route corners and end positions of cable n: distinct for every cable.
    void xplaceCable (XLink& link, int n)
    {
        // Example: for n = 3 the cable starts at (203,130), ends at (597,140), and has corners at
        // (303,130) and (303,140). Because y grows by 10 for each cable, no two cables in the
        // fixture share a route.
        link.xStart = 200 + n;
        link.yStart = 100 + 10 * n;
        link.xEnd = 600 - n;
        link.yEnd = 110 + 10 * n;
        link.linkType = 2;
        link.numLinkPoints = XLink::XgetNumLinkPoints (2);
        link.xCoord[0] = 300 + n;
        link.yCoord[0] = 100 + 10 * n;
        link.xCoord[1] = 300 + n;
        link.yCoord[1] = 110 + 10 * n;
        link.hasLinkPoints = true;
    }
}

// Field 0 gives the ID, 1 the type, 2 the length and 3 the description, and any other field gives
// a colour. Example: for n = 7 the ID is "W8 & spare", the type is the Mic text because n is odd,
// the length is "9 m 'approx'", and the colour is colours[7 % 6], which is "Lime".
juce::String XSystemViewFixture::XcableText (int n, int field)
{
    static const char* const colours[] = { "red", "Lime", "orange", "darkgreen", "blue", "purple" };
    switch (field)
    {
        case 0: return "W" + juce::String (n + 1) + " & spare";
        case 1: return n % 2 == 0 ? juce::String ("CAT6 \"S/FTP\"") : juce::String::fromUTF8 ("Mic <XLR> \xc3\xa9t\xc3\xa9");
        case 2: return juce::String (n + 2) + " m 'approx'";
        case 3: return juce::String::fromUTF8 ("Feed ") + juce::String (n) + juce::String::fromUTF8 (" \xe2\x86\x92 Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac > stage");
        default: return colours[n % (int) std::size (colours)];
    }
}

void XSystemViewFixture::XdefineDefinitions()
{
    // The libraries are initialised only when the block definition is missing, so a repeat call,
    // or libraries already set up by another test, are reused as they are.
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    if (manager.XgetDefinition ((juce::uint32) C_blockID) == nullptr)
        manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    // The libraries go before the leak counters of their parts do.
    static const bool cleanupRegistered = [] { return std::atexit ([] { XDefinitionLibraryManager::C_Singleton.XcleanupLibraries(); }) == 0; }();
    juce::ignoreUnused (cleanupRegistered);

    // The device's one card: two audio and two network-audio inputs and outputs, one
    // Ethernet in/out point.
    if (manager.XgetDefinition ((juce::uint32) C_cardID) == nullptr)
    {
        // The card is built only when its ID is not yet defined, so repeated fixtures share one
        // card definition.
        auto* card = new XIOBoardDefinition();
        card->definitionID = (juce::uint32) C_cardID;
        card->name = "SYSTEM_VIEW_FIXTURE_CARD";
        card->description = "Fixture card";
        card->ioFix = true;
        card->supportRate = 4;
        card->cardModuleID = 65530;
        // Each tuple is (type, direction, count) and is stored under the key 180 + 3 * type +
        // direction. Example: { 4, 1, 2 } sets key 193 to 2.
        const std::tuple<VelmarIOType, int, int> counts[] = { { 4, 0, 2 }, { 4, 1, 2 }, { 2, 0, 2 }, { 2, 1, 2 }, { 9, 2, 1 } };
        for (auto [type, direction, count] : counts)
            card->pointCounts.set (180 + 3 * type + direction, count);
        manager.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (card);
    }
    if (manager.XgetDefinition ((juce::uint32) C_deviceID) == nullptr)
    {
        // The device refers to the card above by its name, so the two names must match.
        auto* device = new XOrvaneDeviceDefinition();
        device->definitionID = (juce::uint32) C_deviceID;
        device->name = "SYSTEM_VIEW_FIXTURE_DEVICE";
        device->description = "Fixture processor";
        device->manufacturer = "Velmar";
        device->masterIOCard = "SYSTEM_VIEW_FIXTURE_CARD";
        manager.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (device);
    }
}

XSystemViewFixture::XSystemViewFixture()
{
    XdefineDefinitions();

    // On failure the constructor returns, leaving the racks, the device and the cables null or
    // empty.
    project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    if (project == nullptr)
    {
        ADD_FAILURE() << "no project container";
        return;
    }
    project->name = "System view";

    auto block = [this] (const juce::String& blockName, int x, int y) -> XSystemComponent*
    {
        // Each block is created with the project as its parent and is also added as its child.
        auto* made = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (C_blockID, project.get(), nullptr));
        if (made == nullptr)
        {
            ADD_FAILURE() << "no system block";
            return nullptr;
        }
        // As a block read from a file has it: its points are the file's.
        made->chOffsetDone = true;
        made->name = blockName;
        made->x = x;
        made->y = y;
        made->width = 160;
        made->height = 260;
        made->manufacturerOverride = "Rack & Co";
        made->modelOverride = juce::String::fromUTF8 ("R\xc3\xa4" "ck <19\">");
        project->XaddChild (made);
        return made;
    };
    sourceRack = block ("Source rack", 40, 40);
    destinationRack = block ("Destination rack", 700, 40);

    device = dynamic_cast<XConnectivityComponent*> (XBaseObject::XcreateObject (C_deviceID, project.get(), nullptr));
    if (device == nullptr || sourceRack == nullptr || destinationRack == nullptr)
    {
        ADD_FAILURE() << "fixture objects missing";
        // The device has not been added to the project yet, so it is deleted here, and the pointer
        // is cleared so tests see null.
        delete device;
        device = nullptr;
        return;
    }
    // Its points, as its cards give them.
    device->XreConstructIOPointsFromDefinition();
    // Set only after the points have been built from the card.
    device->chOffsetDone = true;
    device->name = "Processor";
    device->x = 40;
    device->y = 500;
    device->width = 250;
    device->height = 120;
    project->XaddChild (device);

    // Each kind gets four points and two cables, so a full build makes 20 cables here and the
    // device's cable makes 21. A missing point ends construction, keeping the cables made so far.
    for (auto type : C_kinds)
    {
        const auto name = XIO::C_IOTypeName[type];
        auto* out = xaddPoint (*sourceRack, type, VELMAR_IO_OUTPUT, name + " out");
        auto* sourceInOut = xaddPoint (*sourceRack, type, VELMAR_IO_INOUT, name + " in/out");
        auto* in = xaddPoint (*destinationRack, type, VELMAR_IO_INPUT, name + " in");
        auto* destinationInOut = xaddPoint (*destinationRack, type, VELMAR_IO_INOUT, name + " in/out");
        if (out == nullptr || sourceInOut == nullptr || in == nullptr || destinationInOut == nullptr)
            return;
        cables.add (xconnect (*out, *in, false));
        cables.add (xconnect (*sourceInOut, *destinationInOut, true));
    }

    // The second Dante input, fed by the device's first network-audio output.
    auto* secondDante = xaddPoint (*destinationRack, 2, VELMAR_IO_INPUT, juce::String());
    // Takes the device's first type-2 output. The destination rack already has one type-2 input
    // from the loop above, so the input added here is the second one.
    XIO* deviceDante = nullptr;
    for (auto* point : device->outputPoints)
        if (point != nullptr && point->pointType == 2 && deviceDante == nullptr)
            deviceDante = point;
    if (deviceDante == nullptr || secondDante == nullptr)
    {
        ADD_FAILURE() << "the device has no network-audio output";
        return;
    }
    secondDante->baseLabel = "Dante 2";
    deviceDante->label = juce::String::fromUTF8 ("Bus \xc3\x84");
    // This is the last cable, at index 20.
    cables.add (xconnect (*deviceDante, *secondDante, false));

    // Null cables are skipped but still count in n, so every cable's placement and texts follow
    // its position in cables.
    for (int n = 0; n < cables.size(); ++n)
    {
        auto* cable = cables.getUnchecked (n);
        if (cable == nullptr)
            continue;
        xplaceCable (*cable, n);
        cable->cableID = XcableText (n, 0);
        cable->cableType = XcableText (n, 1);
        cable->cableLength = XcableText (n, 2);
        cable->cableDescription = XcableText (n, 3);
        cable->cableColour = XcableText (n, 4);
    }

    // The Dante channel numbers a read gives: by order among each list's network-audio points.
    for (auto* component : { static_cast<XConnectivityComponent*> (sourceRack),
                             static_cast<XConnectivityComponent*> (destinationRack) })
        for (auto* list : { &component->inputPoints, &component->outputPoints })
        {
            // The channel count restarts at 0 for each point list, and only network-audio points
            // take a number.
            int channel = 0;
            for (auto* point : *list)
                if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
                    dante->danteIndex = channel++;
        }
    // Clears the undo history so the fixture's own building steps cannot be undone by a test.
    project->XclearUndoBuffer();
}

XSystemViewFixture::~XSystemViewFixture() = default;

XIO* XSystemViewFixture::xaddPoint (XConnectivityComponent& owner, VelmarIOType type, VelmarIOBehavior behaviour,
                                    const juce::String& label)
{
    // The point is created with its owner as parent. An object of the wrong class is deleted and
    // null is returned.
    auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], &owner, nullptr);
    auto* point = dynamic_cast<XIO*> (object);
    if (point == nullptr)
    {
        delete object;
        ADD_FAILURE() << "no point of type " << type;
        return nullptr;
    }
    point->ioBehavior = behaviour;
    point->label = label;
    // Input and in/out points both go into inputPoints. The point's index is its position in that
    // list, and the matching count is raised with it.
    const bool output = behaviour == VELMAR_IO_OUTPUT;
    auto& list = output ? owner.outputPoints : owner.inputPoints;
    point->XsetPointIndex (list.size());
    list.add (point);
    ++(output ? owner.numOutputs : owner.numInputs);
    return point;
}

XSystemLink* XSystemViewFixture::xconnect (XIO& from, XIO& to, bool inOut)
{
    auto* fromOwner = dynamic_cast<XConnectivityComponent*> (from.XgetParentComponent());
    auto* toOwner = dynamic_cast<XConnectivityComponent*> (to.XgetParentComponent());
    if (fromOwner == nullptr || toOwner == nullptr)
        return nullptr;
    // An in/out source is looked up among the input points, because xaddPoint put it there. The
    // target is always looked up among the input points.
    const int fromIndex = (inOut ? fromOwner->inputPoints : fromOwner->outputPoints).indexOf (&from);
    const int toIndex = toOwner->inputPoints.indexOf (&to);
    auto* made = inOut ? from.XcreateNewInputAndOutputSourceLink (fromOwner->componentID, fromIndex, toOwner->componentID, toIndex)
                       : from.XcreateNewOutputLink (fromOwner->componentID, fromIndex, toOwner->componentID, toIndex);
    auto* cable = dynamic_cast<XSystemLink*> (made);
    if (cable == nullptr)
        ADD_FAILURE() << "no cable from " << from.label << " to " << to.label;
    return cable;
}

juce::String XSystemViewFixture::XwriteProjectFile (const juce::File& file) const
{
    return project != nullptr ? XwriteProjectFile (*project, file) : juce::String();
}

juce::String XSystemViewFixture::XwriteProjectFile (XProjectContainer& target, const juce::File& file)
{
    file.deleteFile();
    bool ok = false;
    {
        // The stream closes when this scope ends, before the file is read back. Deleting the file
        // first means the write starts an empty file rather than adding to an old one.
        juce::FileOutputStream out (file, 0);
        // The steps short-circuit, so the header, the project and the footer are written in that
        // order, and writing stops at the first step that fails.
        ok = out.openedOk() && XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_SCHEMATIC)
          && target.XupdateXML (&out, false, false, false) && XXMLUtility::XwriteXMLFooter (&out);
    }
    return ok ? file.loadFileAsString() : juce::String();
}

std::unique_ptr<XProjectContainer> XSystemViewFixture::XreadProject (const juce::String& fileText)
{
    auto root = juce::parseXML (fileText);
    // The project element is searched for only among the direct children of the file's root
    // element.
    juce::XmlElement* element = root != nullptr ? root->getChildByName (XProjectContainer::C_elementName) : nullptr;
    std::unique_ptr<XProjectContainer> loaded (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    // Any of the three failures gives a single test failure, and the unique_ptr frees the unused
    // container.
    if (element == nullptr || loaded == nullptr || ! loaded->XloadXML (element))
    {
        ADD_FAILURE() << "the project does not read";
        return nullptr;
    }
    return loaded;
}
