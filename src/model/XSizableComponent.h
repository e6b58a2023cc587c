#pragma once
#include "model/XComponent.h"

// The control hash of the web export: per control, a map of int to int.
using XWebControlHash = juce::HashMap<int, juce::HashMap<int, int>*>;

// A component with a place and size in its container, three colours (names of colour-table
// entries), a font size and the set of container kinds it may be pasted into. A container
// that is also sizable reads and writes its own size and, through the container part, its
// children here.
class XSizableComponent : public XComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XtriggerSizableComponentDataModelUpdatedCallback() override;
    XComponent* XgetContainerComponent() override;

    bool XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                    juce::uint32& handle) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;

    // The common lines of the component's entry in a web page script (position, size,
    // colours). False, with a log line, without streams or without a definition.
    virtual bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                    XWebControlHash& controlHash, int& first, int& second);
    // Writes nothing; kinds with web configuration files override it.
    virtual bool XgenerateWebConfigFiles (juce::FileOutputStream* stream, XWebControlHash& controlHash);

    // The 24-bit colour of a colour name for drawings: 0xFFFFFF for a name outside the table.
    static juce::uint32 XgetDXFColour (const juce::String& colourName);
    // Drawing objects draw themselves: the box of the base is not drawn for them.
    virtual bool XisDrawingObject() const { return false; }
    // How the drawing export fills the component's box, and the caption it writes into it
    // (none when empty; from 30 units in when shifted). Grey, and light grey for a container;
    // the module kinds give their own.
    struct XDXFBox
    {
        juce::uint32 fill = 0x808080u;
        juce::String caption;
        bool captionShifted = false;
    };
    virtual XDXFBox XgetDXFBox();
    // Escapes a text for a double-quoted JavaScript string.
    static juce::String XescapeForJavaScript (const juce::String& text);

    // Whether the name is an entry of the colour table (without regard to case).
    static bool XisColourName (const juce::String& colourName);
    // The ARGB colour of a colour name; a name outside the table gives the default name's.
    static juce::uint32 XgetColourARGB (const juce::String& colourName, const juce::String& defaultName);

    juce::uint32 XgetComponentColourARGB() const { return XgetColourARGB (componentColour, C_blackColourName); }
    juce::uint32 XgetBorderColourARGB() const { return XgetColourARGB (borderColour, C_darkGreyColourName); }
    juce::uint32 XgetTextColourARGB() const { return XgetColourARGB (textColour, C_whiteColourName); }

    juce::int32 x = 0;
    juce::int32 y = 0;
    juce::int32 width = 10;
    juce::int32 height = 10;
    juce::String componentColour { C_blackColourName };
    juce::String textColour { C_whiteColourName };
    juce::String borderColour { C_darkGreyColourName };
    juce::int32 fontSize = 15;
    juce::uint32 pasteMask = 0;

    static const juce::String C_compXTag;
    static const juce::String C_compYTag;
    static const juce::String C_compWidthTag;
    static const juce::String C_compHeightTag;
    static const juce::String C_compColorTag;
    static const juce::String C_compBorderColorTag;
    static const juce::String C_compTextColorTag;
    static const juce::String C_compFontSizeTag;

    // Limits of a width or height set through the property sheet.
    static constexpr juce::int32 C_minEditSize = 10;
    static constexpr juce::int32 C_maxEditSize = 3000;

private:
    bool xapplyGeometry (int property, int value);
    juce::String xreadColour (const juce::XmlElement& element, const char* attribute, const juce::String& absent);
};
