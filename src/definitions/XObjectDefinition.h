#pragma once
#include "foundation/XJuceHeaders.h"

// The read-only record that describes one object kind. Loaded once from a DEFINITION element
// and shared by every object of the kind; owned by the library that loaded it.
class XObjectDefinition
{
public:
    XObjectDefinition() = default;
    virtual ~XObjectDefinition() = default;

    // Reads the record; returns the definition ID, 0 when the record is refused.
    virtual juce::uint32 XloadXML (juce::XmlElement* element);
    // Appends ID, NAME and DESC as attributes; false at the first failed write.
    virtual bool XupdateXML (juce::FileOutputStream* stream);
    // Copies this record's fields into the target (nothing for a null target).
    virtual void XcloneObject (XObjectDefinition* target);

    juce::uint32 definitionID = 0;
    juce::String name;
    juce::String description;
    bool zeroIDAllowed = false;
    bool hidden = false;
    juce::String category1;
    juce::String category2;

protected:
    // Writes one blank, the name, ="value" (the value as given).
    static bool xwriteAttribute (juce::FileOutputStream* stream, const juce::String& attributeName,
                                 const juce::String& value);

    JUCE_DECLARE_NON_COPYABLE (XObjectDefinition)
};

// A definition with the maker, editions and sales regions of the kind.
class XManufacturerDefinition : public XObjectDefinition
{
public:
    juce::uint32 XloadXML (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream) override;
    void XcloneObject (XObjectDefinition* target) override;

    juce::String manufacturer;
    juce::String oem;
    juce::String region;
};

// A kind that the object library offers for dragging into a design.
class XDragableDefinition : public XManufacturerDefinition
{
public:
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    juce::String image;
    juce::String dragCursor;
    juce::String dragType;
    int displayOrder = 0;
    bool limited = false;
    int totalLimit = 0;
};
