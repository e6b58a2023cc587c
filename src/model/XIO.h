#pragma once
#include "model/XComponent.h"
#include "model/XIOListener.h"

class XLink;

// The kind of an IO point, 0 to 19.
using VelmarIOType = juce::int32;
// 0 input, 1 output, 2 in/out.
using VelmarIOBehavior = juce::int32;
// 0 link made at an output point, 1 link made at an in/out point.
using VelmarLinkBehavior = juce::int32;

enum
{
    VELMAR_IO_INPUT = 0,
    VELMAR_IO_OUTPUT = 1,
    VELMAR_IO_INOUT = 2
};

enum
{
    VELMAR_LINK_OUTPUT = 0,
    VELMAR_LINK_INOUT = 1
};

// One connection point of a connectivity component. It owns the links that start at it
// (outputLinks, inOutSourceLinks) and refers to the links that end at it (inputLink,
// inOutDestLinks). A link always knows the point and list it is attached to at each end, and
// every point and link detaches itself from the other side when it is destroyed, so no list
// ever keeps a deleted object.
class XIO : public XComponent
{
public:
    XIO();
    ~XIO() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The whole point element: start tag by the kind's element name, attributes, the owned
    // links, end tag. A point kind without an element name writes nothing and returns false.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                    juce::uint32& handle) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    bool XpropagateChildModifiedState (bool modified) override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& name, juce::String& refusal) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                   bool flag, juce::String& name) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                 XComponent* source, juce::String& name) override;
    XComponent* XgetContainerComponent() override;
    void XdisconnectComponent() override;
    void XupdateParentContainer (XComponent* newContainer) override;

    // Object ID of the links made at this point.
    virtual VelmarObjectID XgetLinkObjectID() { return 90000; }
    virtual bool XaddOutputLink (XComponent* link);
    virtual bool XaddInputLink (XComponent* link);
    virtual bool XaddInOutSourceLink (XComponent* link);
    virtual bool XaddInOutDestLink (XComponent* link);
    virtual bool XremoveOutputLink (XComponent* link);
    virtual bool XremoveInputLink (XComponent* link);
    virtual bool XremoveInOutSourceLink (XComponent* link);
    virtual bool XremoveInOutDestLink (XComponent* link);

    // Element code of the kind ("LA", "S232"); empty for the generic points.
    virtual juce::String XgetElementCode() const { return {}; }
    // The class name of the kind, for log lines.
    virtual juce::String XgetKindName() const { return "XIO"; }
    // Element name for the point's behaviour: code + "_IN", "_OUT" or "_INOUT".
    juce::String XgetElementName() const;
    // Element name of the link children the point reads: code + "_LNK" unless the kind
    // reads links of another kind.
    virtual juce::String XgetLinkElementName() const { return XgetElementCode() + "_LNK"; }

    void XsetPointIndex (int number);
    bool XreConnectIOLinks();
    // The links a point makes (XIOLinkMaker): the links of a pasted copy, a new output link and
    // a new in/out link.
    bool XreConnectIOLinksFromPastedObjects (XIO* copied, juce::Array<juce::uint16>& oldIDs,
                                             juce::Array<juce::uint16>& newIDs, int dx, int dy);
    XBaseObject* XcreateNewOutputLink (juce::uint16 sourceID, int sourceNumber, juce::uint16 destID, int destNumber);
    XBaseObject* XcreateNewInputAndOutputSourceLink (juce::uint16 sourceID, int sourceNumber, juce::uint16 destID,
                                                     int destNumber);
    // Deletes the later of output links that agree in all four ends; returns how many.
    int XremoveDuplicateOutputLinks();

    void XaddIOListener (XIOListener* listener);
    void XremoveIOListener (XIOListener* listener);

    // The label shown: label, or baseLabel when it is empty.
    juce::String XgetDisplayLabel() const { return label.isNotEmpty() ? label : baseLabel; }
    bool XisInput() const { return ioBehavior == VELMAR_IO_INPUT; }
    bool XisOutput() const { return ioBehavior == VELMAR_IO_OUTPUT; }
    bool XisInOut() const { return ioBehavior == VELMAR_IO_INOUT; }

    VelmarIOType pointType = 0;
    VelmarIOBehavior ioBehavior = VELMAR_IO_INPUT;
    juce::int32 pointNumber = 0;
    juce::Array<XLink*> outputLinks;
    XLink* inputLink = nullptr;
    juce::Array<XLink*> inOutSourceLinks;
    juce::Array<XLink*> inOutDestLinks;
    juce::ListenerList<XIOListener> ioListeners;
    juce::String label;
    juce::String baseLabel;
    juce::int32 groupType = 0;
    juce::int32 groupIndex = 0;
    bool isConnected = false;
    juce::uint32 labelColour = 0xFFFFFFFFu;
    // Set by a card-based device (not saved): the card slot 1-24, -1 for none, and the
    // point's ordinal within runs of its IO type.
    juce::int32 cardSlot = -1;
    juce::int32 typeOrdinal = 0;
    // Scratch of a drag of pins (not saved): the index distance from the first selected pin
    // of the point's side.
    juce::int32 dragOffset = 0;

    static constexpr int C_numIOTypes = 20;
    static constexpr int C_maxPointsPerList = 256;
    static const juce::String C_IOTypeName[C_numIOTypes];
    static const juce::int32 C_IOTypeToObjectID[C_numIOTypes];

    static const juce::String C_DSPAllowedInputIO[9];
    static const juce::String C_DSPAllowedOutputIO[9];
    static const juce::String C_DSPAllowedInputOutputIO[9];
    static const juce::String C_CTLAllowedInputIO[3];
    static const juce::String C_CTLAllowedOutputIO[3];
    static const juce::String C_CTLAllowedInputOutputIO[3];
    // The system and device point elements: SA, SL, SC, NA, NL, NC, SE, SPOT, S232, S485.
    static const juce::String C_SystemAllowedInputIO[10];
    static const juce::String C_SystemAllowedOutputIO[10];
    static const juce::String C_SystemAllowedInputOutputIO[10];
    static const juce::String C_DeviceAllowedInputIO[10];
    static const juce::String C_DeviceAllowedOutputIO[10];
    static const juce::String C_DeviceAllowedInputOutputIO[10];

    static const juce::String C_ioLabelTag;
    static const juce::String C_ioBaseLabelTag;
    static const juce::String C_ioPointTypeTag;
    static const juce::String C_ioInOutTag;
    static const juce::String C_ioPointNumTag;
    static const juce::String C_ioGroupTypeTag;
    static const juce::String C_ioGroupIndexTag;

    // Whether an object ID names a point class (280000-280019, 80000-80003).
    static bool XisPointObjectID (VelmarObjectID objectID);

protected:
    // Whether the end tag goes on a line of its own (the network kinds).
    virtual bool xendTagOnNewLine() const { return false; }
    // The log line of a link child that could not be attached.
    virtual juce::String xlinkAddFailureText() const { return XgetKindName() + "::XloadXML: Error Adding OLD Link."; }

private:
    friend class XLink;
    friend class XIOLinkMaker;
    friend class XIOLinkReader;
    // Set while XdisconnectComponent takes every link off the point: each removal then leaves
    // the lists alone, and they are emptied once at the end.
    bool clearingAllLinks = false;

    bool xcheckLink (XComponent* link, const char* operation, XLink*& result);
    // Whether the link is in this point's owned list of the kind, or in its in/out destination
    // list; the link records where it is held, which answers without a search of the list.
    bool xowns (const XLink* link, bool inOut) const;
    bool xholdsAsInOutDestination (const XLink* link) const;
    // Takes the links off the destination points they are attached to, one pass per point.
    static void xdetachFromDestinations (const juce::Array<XLink*>& links);
    void xrecordUndo (int action, XLink* link);
    void xupdateConnected();
    // Disconnects a snapshot of links, deleting those the undo buffer did not take.
    static void xdisconnectAndDelete (const juce::Array<XLink*>& links);
};
