#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// Told by an IO point when links are made at it or taken away from it (the canvas pin).
class XIOListener
{
public:
    virtual ~XIOListener() = default;
    virtual void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                                               juce::uint16 destID, int destNumber) = 0;
    virtual void XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                                       juce::uint16 destID, int destNumber) = 0;
    virtual void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link) = 0;
    virtual void XIOOutputSourceLinkDeletedHandler (XBaseObject* link) = 0;
    virtual void XIOClearDanteConnectionName() = 0;
    virtual void XIOAddDanteConnectionName (const juce::String& name) = 0;
};
