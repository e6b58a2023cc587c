#pragma once
#include "model/XConnectivityComponent.h"

// A connectivity component whose points follow its definition's IO groups, group 1 laid out
// NUM_IN times and group 2 NUM_OUT times, or, in user-point mode, per-type user counts. A
// rebuild keeps every existing point (with its links and label) that still fits its place.
class XModuleConnectivityComponent : public XConnectivityComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XreConstructIOPointsFromDefinition() override;

    juce::int32 numInputGroups = 0;    // NUM_IN
    juce::int32 numOutputGroups = 0;   // NUM_OUT
    juce::int32 userInputCounts[XIO::C_numIOTypes] = {};
    juce::int32 userOutputCounts[XIO::C_numIOTypes] = {};
    bool userPointMode = false;

    static const juce::int32 C_userPointTypes[6];
    static const juce::String C_numInGroupTag;
    static const juce::String C_numOutGroupTag;
    static const juce::String C_numUserInTag;
    static const juce::String C_numUserOutTag;

private:
    struct Placement;
    void xplacePoint (Placement& placement, bool inputList, VelmarIOType type, VelmarIOBehavior behaviour,
                      const juce::String& baseLabelText, int group, int instance);
};
