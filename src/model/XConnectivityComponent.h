#pragma once
#include "model/XNamedComponent.h"
#include "model/XIO.h"

// A named component that owns input (and in/out) and output points; links join its points
// to those of other components. Kinds choose the element names read as points
// (allowed-IO lists) and rebuild their points from their definition.
class XConnectivityComponent : public XNamedComponent
{
public:
    XConnectivityComponent() = default;
    ~XConnectivityComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                    juce::uint32& handle) override;
    void XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    bool XpropagateChildModifiedState (bool modified) override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& name, juce::String& refusal) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                   bool flag, juce::String& name) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                 XComponent* source, juce::String& name) override;
    void XdisconnectComponent() override;
    void XupdateParentContainer (XComponent* newContainer) override;

    virtual bool XreConstructIOPointsFromDefinition();
    virtual bool XcheckLinkLoop (XComponent* origin, bool flag, juce::uint32 pass);

    // What a compile asks of the module at the other end of a link. Only compilable modules
    // take part: the base answers that it is not one and ignores the calls.
    virtual bool XisCompilableModule() const { return false; }
    // Gives the module its hop level and reaches on downstream; true once it is compiled.
    virtual bool XcompileObject() { return false; }
    // The DSP core the module runs on.
    virtual juce::int32 XgetCoreNumber() { return 0; }
    // Hands a hop count or an IO buffer to the input point at that index.
    virtual void XsetComponentInputHopCount (int index, juce::int32 hopCount) { juce::ignoreUnused (index, hopCount); }
    virtual void XsetComponentInputIOBuffer (int index, juce::uint16 buffer) { juce::ignoreUnused (index, buffer); }

    // The point at a position of a list, or null.
    XIO* XgetInputPoint (int index) const { return inputPoints[index]; }
    XIO* XgetOutputPoint (int index) const { return outputPoints[index]; }

    const juce::String* allowedInputIO = nullptr;
    const juce::String* allowedOutputIO = nullptr;
    const juce::String* allowedInputOutputIO = nullptr;
    juce::int32 allowedIOCount = 0;
    // Owned; an entry may be null.
    juce::Array<XIO*> inputPoints;
    juce::Array<XIO*> outputPoints;
    juce::int32 numInputs = 0;    // NUM_IN_IO
    juce::int32 numOutputs = 0;   // NUM_OUT_IO
    bool chOffsetDone = false;    // CH_OFFSET_DONE
    juce::int32 inOffset = 0;     // IN_OFFSET
    juce::int32 outOffset = 0;    // OUT_OFFSET

    static const juce::String C_numInIOTag;
    static const juce::String C_numOutIOTag;
    static const juce::String C_chOffsetDoneTag;
    static const juce::String C_inOffsetTag;
    static const juce::String C_outOffsetTag;

protected:
    // Deletes every point of both lists (they must be disconnected first) and empties them.
    void xdeleteAllPoints();
    // Renumbers the Dante channels of the network audio points of both lists.
    void xrenumberDanteChannels();
    // The first output point other than the origin with the point's type, groups and number,
    // when the pass may go through this component; null otherwise.
    XIO* xfindPairedOutput (bool propagate, XComponent* point, XComponent* origin) const;

private:
    bool xloadOlderForm (juce::XmlElement* element, const char* tag, juce::Array<XIO*>& list, juce::int32 count,
                         const char* pointMessage, const char* countMessage);
    bool xloadCurrentForm (juce::XmlElement* element);
};
