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

    // Whether these group counts (with the user counts in user-point mode) stay within 256
    // per count and lay out at most 256 points per list.
    bool XcheckPointCounts (juce::int32 inputGroups, juce::int32 outputGroups) const;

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
    static constexpr int C_maxGroupCount = XIO::C_maxPointsPerList;

protected:
    // The counts a file may set.
    struct GroupCounts
    {
        juce::int32 inputGroups = 0, outputGroups = 0;
        juce::int32 userInputs[XIO::C_numIOTypes] = {}, userOutputs[XIO::C_numIOTypes] = {};
    };
    GroupCounts xgetGroupCounts() const;
    void xsetGroupCounts (const GroupCounts& counts);
    // What the reader does with counts just read that fail XcheckPointCounts; its result is the
    // reader's. Here: logged, the counts held before put back, true.
    virtual bool xrefuseGroupCounts (const GroupCounts& previous);

private:
    struct Placement;
    void xplacePoint (Placement& placement, bool inputList, VelmarIOType type, VelmarIOBehavior behaviour,
                      const juce::String& baseLabelText, int group, int instance);
};
