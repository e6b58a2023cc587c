#pragma once
#include "controls/XControlBaseComponent.h"

// A one-line text field for a value of a generic-protocol parameter; its widget sends the
// typed text through the text write of the control.
class XControlTextBoxComponent : public XControlBaseComponent
{
public:
    XControlTextBoxComponent();
    ~XControlTextBoxComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    bool XhasWebEntry() const override { return true; }

private:
    JUCE_DECLARE_NON_COPYABLE (XControlTextBoxComponent)
};
