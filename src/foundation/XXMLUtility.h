#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XOem.h"

// Kind of an XML file, written in its header as XML_TYPE.
enum VelmarXMLType
{
    VELMAR_XML_UNREADABLE = 0,
    VELMAR_XML_SCHEMATIC = 1,
    VELMAR_XML_CONTROL_PANEL = 3,
    VELMAR_XML_LIBRARY = 4,
    VELMAR_XML_SMALL_PANEL = 6,
    VELMAR_XML_MODULE_VALUES = 12,
    VELMAR_XML_WALL_CONTROLLER_PROJECT = 13,
    VELMAR_XML_OTHER_APPLICATION = 99
};

// The common frame of every XML file (declaration, VELMAR root, VELMAR_HEADER), raw text
// output, attribute escaping, and reading a file's header back.
class XXMLUtility
{
public:
    static bool XwriteXMLHeader (juce::FileOutputStream* stream, VelmarXMLType type);
    static bool XwriteXMLFooter (juce::FileOutputStream* stream);
    // Writes the UTF-8 bytes of the text as they are, in one write.
    static bool XappendText (juce::FileOutputStream* stream, const juce::String& text);
    // One attribute in one write: a blank, the name, "=" and the value between double quotes.
    // The value is written as it stands (numbers, or text already escaped).
    static bool XappendAttribute (juce::FileOutputStream* stream, const juce::String& name, const juce::String& value);
    // The same with the value escaped by XconvertTextForXML.
    static bool XappendEscapedAttribute (juce::FileOutputStream* stream, const juce::String& name,
                                         const juce::String& value);
    // The text with & " ' < > replaced by their entities.
    static juce::String XconvertTextForXML (const juce::String& text);
    // Reads a file's header: its type, 0 when unreadable, 99 for another application's file.
    static int XretrieverVelmarXMLType (const juce::File& file, juce::String& consoleApp,
                                        juce::String& appVersion, VelmarOemID& oem);
    // The same for a file already parsed, from its root element.
    static int XretrieverVelmarXMLType (const juce::XmlElement* root, juce::String& consoleApp,
                                        juce::String& appVersion, VelmarOemID& oem);

    // Parses a file that may come from outside: the text is read under a size cap and parsed
    // as a string (no external entities or DOCTYPE references are followed). Null on failure.
    static std::unique_ptr<juce::XmlElement> XparseXMLFile (const juce::File& file,
                                                            juce::int64 maxBytes = 64 * 1024 * 1024);
    // Parses text that may come from outside into its root element; null, with the reason in
    // error, when it does not parse. A processing instruction past the prolog is refused before
    // parsing: the framework's parser reads the same place for ever when one stands before text.
    static std::unique_ptr<juce::XmlElement> XparseXMLText (const juce::String& text, juce::String& error);

    static const juce::String C_sspace, C_strue, C_sequal, C_snewline, C_squot, C_slt, C_sgt, C_scloselt;
    static const juce::String C_amp, C_XMLamp, C_quot, C_XMLquot, C_apos, C_XMLapos, C_lt, C_XMLlt, C_gt, C_XMLgt;
};
