#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericFieldDescription.h"
#include "definitions/XGenericProxyDescriptions.h"

// One message of a generic protocol: its fields in wire order and, for an incoming message,
// the processing proxies that turn a received message into parameter addresses and values.
// Built while its protocol loads and only read afterwards.
class XGenericMessageDescription
{
public:
    XGenericMessageDescription();
    ~XGenericMessageDescription();

    // Reads a MSG element (fields, then processing proxies) and returns its ID.
    juce::int32 XloadXML (const juce::XmlElement* element);
    // The whole MSG element.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // Makes the target (a new, empty description) a copy with its own fields and proxies.
    void XcloneObject (XGenericMessageDescription* target) const;

    XGenericFieldDescription* xcreateField();
    XGenericProxyParamDescription* xcreateProcessingProxy();
    // Every IS_PROXY field, in field order.
    void xregenerateDynamicProxyFieldList();
    // Releases the fields and proxies; ID, texts, table and direction stay.
    void xcleanup();

    int XgetNumFields() const { return fields.size(); }
    XGenericFieldDescription* XgetField (int index) const { return fields[index]; }
    int XgetNumProcessingProxies() const { return processingProxies.size(); }
    XGenericProxyParamDescription* XgetProcessingProxy (int index) const { return processingProxies[index]; }
    const juce::Array<XGenericFieldDescription*>& XgetDynamicProxyFieldList() const { return dynamicProxyFields; }

    juce::int32 messageID = 0;
    juce::String name;
    juce::String description;
    juce::int32 lookupTableID = -1;
    juce::int32 direction = 0;      // 1 incoming

private:
    juce::OwnedArray<XGenericFieldDescription> fields;
    juce::OwnedArray<XGenericProxyParamDescription> processingProxies;
    juce::Array<XGenericFieldDescription*> dynamicProxyFields;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessageDescription)
};
