#pragma once
#include "gui/surface/XGUILink.h"

// The GUI object of a system-view cable. Routing, corners, hit testing and tags are the canvas
// link's; the cable adds its colour (the cable's colour name, else its kind's colour), a yellow
// label beside its start showing the cable type and ID, a thick orange look while selected as
// a whole and a thick red one while part of a highlighted loop. The label is a child of the
// editor's surface, not of the cable, and exists only while it has text and the cable lies on
// an editor. Message thread only.
class XGUISystemLink : public XGUILink
{
public:
    explicit XGUISystemLink (XComponent* modelObject);
    ~XGUISystemLink() override;

    void XinstantiateGUIChildObject() override;
    void XsetSelectState (bool isSelected) override;
    // The base link data; from a system cable also the label text of its type and ID and the
    // line colour of its colour name, which it is then stroked in.
    void XobtainDataFromModel() override;
    void XshowLinkLoop (bool show) override;
    void XupdatePathPosition() override;

    // Creates, updates, places or removes the label.
    void xupdateCableLabel();

    // The label text of a cable type and ID: "type ID:id", "type", "ID:id" or empty.
    static juce::String XmakeLabelText (const juce::String& cableType, const juce::String& cableID);

    // Drawn when neither selected as a whole nor loop-highlighted.
    juce::Colour lineColour;
    // The kind's colour, used when the cable names none (or names an unknown one).
    juce::Colour defaultColour;
    juce::String labelText;
    std::unique_ptr<juce::Label> label;

protected:
    // Stroke in a colour and thickness, then repaint.
    void xsetStroke (juce::Colour colour, float thickness);

    JUCE_DECLARE_NON_COPYABLE (XGUISystemLink)
};

// A network cable: the same cable drawn in the network colour.
class XGUISystemNetworkLink : public XGUISystemLink
{
public:
    explicit XGUISystemNetworkLink (XComponent* modelObject);
    ~XGUISystemNetworkLink() override;

    JUCE_DECLARE_NON_COPYABLE (XGUISystemNetworkLink)
};
