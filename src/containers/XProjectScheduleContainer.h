#pragma once
#include "containers/XNamedContainer.h"
#include "containers/XProjectScheduleComponent.h"

// The project scheduler ("SCHEDULER"): the timed preset recalls of a design, with unique
// entry names, edited in the scheduler editor.
class XProjectScheduleContainer : public XNamedContainer
{
public:
    XProjectScheduleContainer();

    // The scheduler editor (object ID 220015) on this scheduler; panel type 3.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                              juce::Array<XBaseObject*>& editors) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // Inserts every entry, in child order, into the list (not emptied first) at its sorted
    // place: by time, or by name (code points, case counted) when byName is set.
    void XfillScheduleList (juce::Array<XProjectScheduleComponent*>& list, bool byName);

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
};
