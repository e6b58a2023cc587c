#pragma once
#include "model/XIO.h"

class XConnectivityComponent;

// A wire from a source point to a destination point of components in one container, named
// by component IDs and point indices, with its drawn route and an optional tag. The source
// point owns it; the destination point refers to it. The link remembers the exact point and
// list it is attached to at each end and detaches itself from both when destroyed.
class XLink : public XComponent
{
public:
    XLink() = default;
    ~XLink() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The whole element; the generic links, which have no code of their own, write "LNK",
    // the older link element that every output and in/out point reads back.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                    juce::uint32& handle) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* row, bool add, bool& taken, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& name, juce::String& refusal) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                   bool flag, juce::String& name) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                 XComponent* source, juce::String& name) override;
    XComponent* XgetContainerComponent() override;
    void XdisconnectComponent() override;

    virtual bool XinitializeNewLink (VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceIndex,
                                     juce::uint16 destID, int destIndex);

    bool XreConnectLinks();
    XIO* XreObtainSourceIOObject();
    bool XcheckLinkTagName (juce::String& name);
    void XcopyLinkPositionWithOffset (XLink* target, int dx, int dy);

    // The element name of the kind ("LA_LNK"); "LNK" for the generic links.
    virtual juce::String XgetElementName() const { return "LNK"; }

    // The end points by the cached components, or null.
    XIO* XgetSourcePoint() const;
    XIO* XgetDestinationPoint() const;
    // The points the link is attached to (set and cleared by the points' add and remove).
    XIO* XgetOwnerPoint() const { return ownerPoint; }
    XIO* XgetAttachedDestinationPoint() const { return attachedDestPoint; }

    juce::uint16 sourceCompID = 0;
    juce::uint16 destCompID = 0;
    juce::int32 sourceOutIndex = 0;
    juce::int32 destInIndex = 0;
    XConnectivityComponent* sourceComponent = nullptr;
    XConnectivityComponent* destComponent = nullptr;
    VelmarLinkBehavior linkBehavior = VELMAR_LINK_OUTPUT;
    juce::int32 xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
    juce::int32 xCoord[6] = {};
    juce::int32 yCoord[6] = {};
    juce::int32 linkType = 0;
    juce::int32 numLinkPoints = 0;
    bool hasLinkPoints = false;
    bool isTag = false;
    juce::String tagName;

    static const juce::String C_linkBehaviorTag;
    static const juce::String C_linkSourceCompIDTag;
    static const juce::String C_linkDestCompIDTag;
    static const juce::String C_linkSourceOutIndexTag;
    static const juce::String C_linkDestInIndexTag;
    static const juce::String C_linkXStartTag;
    static const juce::String C_linkYStartTag;
    static const juce::String C_linkXEndTag;
    static const juce::String C_linkYEndTag;
    static const juce::String C_linkTypeTag;
    static const juce::String C_linkIsTagTag;
    static const juce::String C_linkTagNameTag;
    static const juce::String C_linkPointTag;
    static const juce::String C_linkXCoordTag;
    static const juce::String C_linkYCoordTag;

    // Whether an object ID names a link class (290000-290016, 90000-90003).
    static bool XisLinkObjectID (VelmarObjectID id)
    {
        return (id >= 290000 && id <= 290016) || (id >= 90000 && id <= 90003);
    }

    // numLinkPoints for a link type.
    static int XgetNumLinkPoints (int type) { return (type >= 2 && type <= 4) ? 2 * type - 2 : 0; }

private:
    friend class XIO;
    // Where the link is held: the owning point and whether in its in/out source list; the
    // destination point and whether in its in/out destination list.
    XIO* ownerPoint = nullptr;
    bool ownedAsInOut = false;
    XIO* attachedDestPoint = nullptr;
    bool attachedAsInOutDest = false;

    static XIO* xpointAt (XConnectivityComponent* component, bool inputList, int index);
    static void xshowWarning (const juce::String& message);
};
