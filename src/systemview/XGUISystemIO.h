#pragma once
#include "gui/surface/XGUIIO.h"

// The pin of a system-view point. It behaves like every canvas pin (selection, dragging one
// pin onto another to make a cable, drop highlight, the cables that leave it); the kinds only
// decide how it is painted. This base, the pin of the plain system point, is a small bar:
// white, red while selected. Painting changes no state.
class XGUISystemIO : public XGUIIO
{
public:
    explicit XGUISystemIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUISystemIO() override;

    void paint (juce::Graphics& g) override;

    // The fill of a pin showing a point, first match: drop target red, selected highlight,
    // connected, unconnected.
    juce::Colour XgetFillColour (const XIO& point, juce::Colour unconnected, juce::Colour connected) const;

protected:
    // The bar over the whole pin with corner size 2: red while selected, else white.
    void xpaintFallbackBar (juce::Graphics& g) const;
    // The point's shape for its direction, untransformed, in the colour of the pin's state;
    // the fallback bar without a point or for an unknown direction.
    void xpaintShape (juce::Graphics& g, const juce::Path* input, const juce::Path* output, const juce::Path* inOut,
                      juce::Colour unconnected, juce::Colour connected) const;
    // A bar over the whole pin in the colour of the pin's state (only with a point), then the
    // icon whole at (2, 0) at its own size when it is valid.
    void xpaintIcon (juce::Graphics& g, const juce::Image& icon, int iconWidth, int iconHeight,
                     juce::Colour unconnected, juce::Colour connected) const;

    JUCE_DECLARE_NON_COPYABLE (XGUISystemIO)
};

// The shape kinds: audio (bars), logic (triangles, diamond) and control (ellipses, diamond),
// in the system colours (dark blue) or, for the network kinds, the network colours (dark grey).
class XGUISystemAudioIO : public XGUISystemIO
{
public:
    explicit XGUISystemAudioIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemAudioIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemLogicIO : public XGUISystemIO
{
public:
    explicit XGUISystemLogicIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemLogicIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemControlIO : public XGUISystemIO
{
public:
    explicit XGUISystemControlIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemControlIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemNetworkAudioIO : public XGUISystemIO
{
public:
    explicit XGUISystemNetworkAudioIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemNetworkAudioIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemNetworkLogicIO : public XGUISystemIO
{
public:
    explicit XGUISystemNetworkLogicIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemNetworkLogicIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemNetworkControlIO : public XGUISystemIO
{
public:
    explicit XGUISystemNetworkControlIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemNetworkControlIO() override;
    void paint (juce::Graphics& g) override;
};

// The icon kinds: a small pink bar (opaque while connected) with the kind's icon.
class XGUISystemRS232IO : public XGUISystemIO
{
public:
    explicit XGUISystemRS232IO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemRS232IO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemRS485IO : public XGUISystemIO
{
public:
    explicit XGUISystemRS485IO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemRS485IO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemPotIO : public XGUISystemIO
{
public:
    explicit XGUISystemPotIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemPotIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUISystemEthernetIO : public XGUISystemIO
{
public:
    explicit XGUISystemEthernetIO (XComponent* modelObject) : XGUISystemIO (modelObject) {}
    ~XGUISystemEthernetIO() override;
    void paint (juce::Graphics& g) override;
};
