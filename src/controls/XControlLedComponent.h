/*
 * Declares a lamp control that adds a threshold, a colour and a reverse flag to the base control
 * and always reports having a web entry.
 */
#pragma once
#include "controls/XControlBaseComponent.h"

// A lamp lit while the bound value has reached a threshold (or, reversed, while it is below).
class XControlLedComponent : public XControlBaseComponent
{
public:
    XControlLedComponent() = default;
    ~XControlLedComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    // Always true for lamps, unlike a base that may have no web entry.
    bool XhasWebEntry() const override { return true; }

    // Compared with the bound value; 0 is the initial value and is not written to XML.
    juce::int32 threshold = 0;
    // An empty colour is not written to XML.
    juce::String ledColor;
    bool reverse = false;

    // Each tag is made by XmakeAttributeTag and is followed by the value and C_endQuote when
    // written.
    static const juce::String C_ledThresholdTag;
    static const juce::String C_ledledColorTag;
    static const juce::String C_ledReverseTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlLedComponent)
};
