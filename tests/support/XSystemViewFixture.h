#pragma once
#include "containers/XProjectContainer.h"
#include "systemview/XSystemComponent.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include <memory>

// A project for the system view's tests: a source rack and a destination rack (system
// blocks) and a Dante design device. The source rack has an output and an in/out point
// of each of the ten system point kinds, the destination rack an input and an in/out point
// of each; one cable of each kind runs from output to input and one from in/out to in/out,
// every cable with its five texts (XML specials and non-ASCII among them) and two route
// corners. A network-audio output of the device feeds the destination rack's second Dante
// input. Network-audio points carry the channel indices a file read gives them.
class XSystemViewFixture
{
public:
    // Defines what it needs (XdefineDefinitions), then builds.
    XSystemViewFixture();
    ~XSystemViewFixture();

    // The project as a file (common header, project element, footer); the text written, or
    // the empty text when a write failed.
    juce::String XwriteProjectFile (const juce::File& file) const;
    static juce::String XwriteProjectFile (XProjectContainer& project, const juce::File& file);
    // A project read from a file's text; null (with a test failure) when it does not read.
    static std::unique_ptr<XProjectContainer> XreadProject (const juce::String& fileText);

    // The ten system point kinds in the order of their IO type: 2, 3, 4, 5, 7, 8, 9, 10, 11, 12.
    static const VelmarIOType C_kinds[10];
    // The cable texts of cable n of the fixture (n from 0): ID, type, length, description, colour.
    static juce::String XcableText (int n, int field);

    std::unique_ptr<XProjectContainer> project;
    XSystemComponent* sourceRack = nullptr;
    XSystemComponent* destinationRack = nullptr;
    XConnectivityComponent* device = nullptr;
    // Every cable in the order made: per kind the output cable, then the in/out cable; the
    // device's cable last.
    juce::Array<XSystemLink*> cables;

    // The definitions the fixture builds from: the runtime's set with the system blocks, and a
    // Dante design device whose one card gives it audio, network-audio and Ethernet points.
    static void XdefineDefinitions();

    static constexpr VelmarObjectID C_blockID = 70000;
    static constexpr VelmarObjectID C_deviceID = 950100;
    static constexpr VelmarObjectID C_cardID = 600029;

private:
    XIO* xaddPoint (XConnectivityComponent& owner, VelmarIOType type, VelmarIOBehavior behaviour, const juce::String& label);
    XSystemLink* xconnect (XIO& from, XIO& to, bool inOut);

    JUCE_DECLARE_NON_COPYABLE (XSystemViewFixture)
};
