/*
 * Declares the CAN-bus panel control, which adds a one-byte control number to the base control,
 * and two subclasses for its button and dial kinds that add no members and inherit all loading,
 * saving and property handling.
 */
#pragma once
#include "controls/XControlBaseComponent.h"

// A control of a CAN-bus panel: the number of the control on the panel.
class XControlCANControlComponent : public XControlBaseComponent
{
public:
    XControlCANControlComponent();

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;

    // Being one byte, any wider value loaded or assigned wraps into 0 to 255; zero is not written
    // out.
    juce::uint8 controlId = 0;

    static const juce::String C_canControlIDTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCANControlComponent)
};

class XControlCANButtonComponent : public XControlCANControlComponent
{
public:
    XControlCANButtonComponent();
    ~XControlCANButtonComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCANButtonComponent)
};

class XControlCANDialComponent : public XControlCANControlComponent
{
public:
    XControlCANDialComponent();
    ~XControlCANDialComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCANDialComponent)
};
