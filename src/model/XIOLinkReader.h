#pragma once
#include "foundation/XJuceHeaders.h"

class XIO;
class XLink;

// Reads the link children of an output or in/out point's element: the older "LNK" elements,
// then the kind's own (code + "_LNK", built by their DEF_ID). Each is attached to the point as
// an output or in/out link; a link of an in/out point to itself is refused (logged) and left out.
class XIOLinkReader
{
public:
    explicit XIOLinkReader (XIO& readingPoint) : point (readingPoint) {}

    // False (logged) at the first link that cannot be read or attached; the links read before
    // it stay attached.
    bool XreadLinks (const juce::XmlElement& element);

private:
    bool xreadOlderLinks (const juce::XmlElement& element);
    bool xreadKindLinks (const juce::XmlElement& element);
    // Whether a link read from the element ends at the point itself (logged).
    bool xrefusesSelfLink (const XLink& link) const;
    // Attaches a link read from the element as an output or in/out link.
    bool xattach (XLink& link);

    XIO& point;

    JUCE_DECLARE_NON_COPYABLE (XIOLinkReader)
};
