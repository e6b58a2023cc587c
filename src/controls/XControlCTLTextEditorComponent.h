#pragma once
#include "controls/XControlBaseComponent.h"

// A multi-line editor for the text value of a logic module.
class XControlCTLTextEditorComponent : public XControlBaseComponent
{
public:
    XControlCTLTextEditorComponent();
    ~XControlCTLTextEditorComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;

    // The editor offers loading its text from a file and saving it to one.
    bool loadFile = true;

    static const juce::String C_supportLoadFromFileTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCTLTextEditorComponent)
};
