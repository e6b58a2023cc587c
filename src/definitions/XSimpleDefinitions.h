#pragma once
#include "definitions/XConnectivityObjectDefinition.h"

// Definition kinds that add little or nothing to their base record.

// A panel control kind (also 3rd-party and generic controls).
class XControlDefinition : public XDragableDefinition
{
public:
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    juce::String templateName;
    bool orvaneOnly = false;
};

class XEditorDefinition : public XObjectDefinition {};
class XIODefinition : public XObjectDefinition {};
class XLinkDefinition : public XObjectDefinition {};

class XContainerDefinition : public XConnectivityObjectDefinition {};
class XSystemComponentDefinition : public XConnectivityObjectDefinition {};

class XMiniPanelDefinition : public XConnectivityObjectDefinition
{
public:
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    int width = 0;
    int height = 0;
};
