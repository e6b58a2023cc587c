#pragma once
#include "gui/danteview/XDanteDeviceGUIComponent.h"
#include "gui/widgets/XLabels.h"

class XDanteConnectionDetailDevice;

// The Dante view's channel strip of one device: the view name in a name bar and the channel
// names in a list on a 13-unit pitch, one pin per channel on the strip's outer edge. The strip
// keeps its own copy of the channel texts, taken again at each model change, and gives the list
// no more rows than texts it holds (a device may report more channels than names); overriding
// texts count only when there is one per row. The strip takes no clicks itself; its pins do.
// Message thread only.
class XDVDanteIOLabelGUIComponent : public XDanteConnectionDetailDeviceGUIComponent
{
public:
    // The settings in which the two strips differ.
    struct XStripKind
    {
        bool transmit;          // transmit channels in columns, else receive channels in rows
        int nameRotation;
        int listRotation;
        int listAlignment;
    };

    XDVDanteIOLabelGUIComponent (XComponent* modelObject, const XStripKind& kind);
    ~XDVDanteIOLabelGUIComponent() override;

    // Without device picture; the device block's initialisation; then the strip keeps its own
    // geometry.
    void XobjectInitialize() override;
    void XunInstantiateGUIChildObject() override;
    // Only the border; the labels and pins paint themselves.
    void paint (juce::Graphics& g) override;
    // The strip is not dragged.
    void mouseDrag (const juce::MouseEvent&) override {}

    // The channel count the device reports for the strip's side; 0 without physical device.
    int XgetChannelCount() const;
    // The channel texts the list shows now (the strip's own copies).
    const juce::StringArray& XgetRowTexts() const { return rowTexts; }
    const juce::StringArray& XgetOverridingTexts() const { return overridingTexts; }

    std::unique_ptr<XRotatableLabel> nameLabel;
    std::unique_ptr<XRotatableLabelList> channelList;

    static constexpr int C_pitch = 13;
    static constexpr int C_nameBarDepth = 29;

protected:
    XDanteConnectionDetailDevice* xdetailDevice() const;
    // Makes the missing labels (for a connection-detail device), then the slot labels and pins.
    void xinstantiateChildren();
    // Name and channel texts from the model, then the device block's data pass.
    void xobtainData();
    // The connectivity layout, then the labels' bounds.
    void xlayout();
    // Copies the channel texts of the strip's side and points the list at the copies.
    void xrefreshChannelTexts();

    const XStripKind kind;

private:
    juce::StringArray rowTexts;
    juce::StringArray overridingTexts;

    JUCE_DECLARE_NON_COPYABLE (XDVDanteIOLabelGUIComponent)
};

// The transmit strip: names written upwards in columns, output pins along the bottom edge.
class XDVDanteHorTransmitterGUIComponent : public XDVDanteIOLabelGUIComponent
{
public:
    explicit XDVDanteHorTransmitterGUIComponent (XComponent* modelObject);

    void XinstantiateGUIChildObject() override { xinstantiateChildren(); }
    void XobtainDataFromModel() override { xobtainData(); }
    void resized() override { xlayout(); }
};

// The receive strip: names in rows ending at the input pins along the right edge, the name
// bar down the left edge.
class XDVDanteVerReceiverGUIComponent : public XDVDanteIOLabelGUIComponent
{
public:
    explicit XDVDanteVerReceiverGUIComponent (XComponent* modelObject);

    void XinstantiateGUIChildObject() override { xinstantiateChildren(); }
    void XobtainDataFromModel() override { xobtainData(); }
    void resized() override { xlayout(); }
};
