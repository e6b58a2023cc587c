#pragma once
#include "controls/XControlBaseComponent.h"

// A control of the older family's small wall panel: the number of the physical control it
// stands for and its label. The small-panel compile reads it through XPanelMiniControl.
class XControlMiniControlComponent : public XControlBaseComponent,
                                     public XPanelMiniControl
{
public:
    XControlMiniControlComponent();
    ~XControlMiniControlComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // ---- What the small-panel compile reads ----
    bool XisToAllDevices() const override { return toAllDevices; }
    juce::int32 XgetMaxValue() const override { return maxValue; }
    juce::int32 XgetMinValue() const override { return minValue; }
    juce::int32 XgetStepValue() const override { return stepValue; }
    juce::int32 XgetValue() const override { return configuredValue; }
    const XParameterDefinition* XgetCachedParameterDefinition() const override { return XgetParameterDefinition(); }
    juce::uint8 XgetControllerID() const override { return controllerId; }
    // 0: only the button publishes its reverse setting.
    juce::uint8 XgetReverse() const override { return 0; }

    juce::uint8 controllerId = 0;
    juce::String miniLabel;
    // Kept here, but read, written and published by the button only; 1 means inverted.
    juce::uint8 reverse = 0;

    static const juce::String C_miniControlIDTag;
    static const juce::String C_miniLabelTag;

protected:
    // The records both kinds publish after the base's: the label, without "Show Value Unit".
    void xaddFamilyRecords (XPropertyDataList& list, bool readOnly);

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniControlComponent)
};

// A small-panel button: it may invert and acts as an action button (one value) or a toggle.
class XControlMiniButtonComponent : public XControlMiniControlComponent
{
public:
    XControlMiniButtonComponent();
    ~XControlMiniButtonComponent() override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    juce::uint8 XgetReverse() const override { return reverse; }

    bool asAction = false;

    // Label rows of the two choices of the action property.
    static constexpr int C_actAsActionLabel = 780;
    static constexpr int C_actAsToggleLabel = 781;

    static const juce::String C_miniInvertTag;
    static const juce::String C_miniAsActionTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniButtonComponent)
};

// A small-panel dial: the family's fields only.
class XControlMiniDialComponent : public XControlMiniControlComponent
{
public:
    XControlMiniDialComponent();
    ~XControlMiniDialComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniDialComponent)
};
