#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericIntegerMap.h"
#include "definitions/XGenericMessageDescription.h"
#include "definitions/XGenericOutgoingMessageDescription.h"
#include "definitions/XGenericParameterIDDescription.h"
#include "definitions/XGenericStringToValueTable.h"
#include "definitions/XGenericValueTable.h"

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XGenericAttributeList;

// How message boundaries are found in a generic protocol's byte stream (FRAME_TYPE).
enum VelmarGenericFrameType : juce::int32
{
    X_FRAME_TYPE_NONE = 0,
    X_START_STOP_BYTE = 1,
    X_STOP_BYTE_ONLY = 2,
    X_FIXED_LENGTH = 3,
    X_USE_IP_FRAME = 4,
    X_LENGTH_IN_MESSAGE = 5,
    X_LENGTH_IN_MESSAGE_WITH_START_STOP = 6
};

// One foreign device protocol, loaded from the DEFINITION element of its protocol definition:
// transport and ports, framing, the key and device parameter identities, value and string
// tables, the messages, which incoming messages are interpreted and in which order, and the
// start and periodic messages. Loaded once, then only read (without a lock) by the generic
// service and the message codec; the transport gets a copy of its framing.
class XGenericProtocolDescription
{
public:
    XGenericProtocolDescription();
    ~XGenericProtocolDescription();

    // Reads the protocol attributes and children of the definition's element; adds to what
    // the description holds. Always 0.
    int XloadXML (const juce::XmlElement* element);
    // Writes the protocol attributes into the open DEFINITION start tag, closes it and writes
    // the children; false at the first failed write.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // Makes the target a deep copy of this description.
    void XcloneObject (XGenericProtocolDescription* target) const;
    // Releases every message, table, identity and outgoing record; scalars and bytes stay.
    void xcleanup();

    // Every message in map order: its ID and its DESC text.
    void XgetMessageDescriptionList (juce::Array<int>& messageIDs, juce::StringArray& descriptions) const;
    // Rebuilds an address's key attributes, then its device attributes, from the defaults.
    void XinitializeParameterIDData (XDSPGenericParameterID* parameterID) const;
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* deviceID) const;

    XGenericMessageDescription* XgetMessageDescription (int messageID) const;
    const XGenericValueTable* XgetValueTable (int tableID) const;
    const XGenericStringToValueTable* XgetStringTable (int tableID) const;
    int XgetNumMessages() const { return messages.size(); }
    int XgetNumValueTables() const { return valueTables.size(); }
    int XgetNumStringTables() const { return stringTables.size(); }

    // The incoming messages to interpret, in order (they belong to the message map).
    const juce::Array<XGenericMessageDescription*>& XgetProcessingList() const { return processingList; }
    const juce::OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPStartMessages() const { return tcpStartMessages; }
    const juce::OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPPeriodicMessages() const { return tcpPeriodicMessages; }
    const juce::OwnedArray<XGenericOutgoingMessageDescription>& XgetUDPPeriodicMessages() const { return udpPeriodicMessages; }
    const juce::OwnedArray<XGenericParameterIDDescription>& XgetKeyParamIDs() const { return keyParamIDs; }
    const juce::OwnedArray<XGenericParameterIDDescription>& XgetDeviceParamIDs() const { return deviceParamIDs; }

    juce::int32 transport = 0;          // a VelmarControlTransportType: 0 TCP, 1 UDP
    juce::int32 remotePort = 0;
    juce::int32 localUDPPort = 0;       // 0: the port of the local UDP server
    bool tcpKeep = true;
    bool needUDPServer = false;
    juce::int32 udpServerPort = 0;      // 0: a port the system assigns
    juce::int32 frameType = X_USE_IP_FRAME;
    juce::MemoryBlock startBytes;
    juce::MemoryBlock stopBytes;
    juce::int32 fixedLength = 0;
    juce::int32 lengthSize = 0;
    juce::int32 lengthStart = -1;
    bool pqSpecialHandle = false;

private:
    // A byte attribute: false when its value is above 0xFF (the load ends there).
    static bool xreadByteAttribute (const juce::XmlElement* element, const char* name, juce::MemoryBlock& bytes);
    void xlinkStringTables (XGenericMessageDescription* message) const;
    static void xappendDefaultAttribute (juce::int32 dataType, const juce::String& text, XGenericAttributeList& list);

    juce::OwnedArray<XGenericParameterIDDescription> keyParamIDs;
    juce::OwnedArray<XGenericParameterIDDescription> deviceParamIDs;
    XGenericIntegerMap<std::unique_ptr<XGenericMessageDescription>> messages;
    juce::Array<XGenericMessageDescription*> processingList;
    juce::OwnedArray<XGenericOutgoingMessageDescription> tcpStartMessages;
    juce::OwnedArray<XGenericOutgoingMessageDescription> tcpPeriodicMessages;
    juce::OwnedArray<XGenericOutgoingMessageDescription> udpPeriodicMessages;
    XGenericIntegerMap<std::unique_ptr<XGenericValueTable>> valueTables;
    XGenericIntegerMap<std::unique_ptr<XGenericStringToValueTable>> stringTables;

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolDescription)
};
