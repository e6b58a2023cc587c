/*
 * Writes the frame shared by the application's XML files and reads files from outside back.
 * XwriteXMLHeader opens the VELMAR root and leaves it open for a body written with XappendText and
 * the attribute helpers, and XwriteXMLFooter then closes it. Reading goes from XparseXMLFile
 * through XparseXMLText to juce::XmlDocument. XretrieverVelmarXMLType then takes the type,
 * application, version and OEM from VELMAR_HEADER.
 */
#include "foundation/XXMLUtility.h"
#include "foundation/XUtility.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLNameScan.h"
#include <cstring>

const juce::String XXMLUtility::C_sspace (" ");
const juce::String XXMLUtility::C_strue ("TRUE");
const juce::String XXMLUtility::C_sequal ("=");
const juce::String XXMLUtility::C_snewline ("\n");
const juce::String XXMLUtility::C_squot ("\"");
const juce::String XXMLUtility::C_slt ("<");
const juce::String XXMLUtility::C_sgt (">");
const juce::String XXMLUtility::C_scloselt ("</");
const juce::String XXMLUtility::C_amp ("&");
const juce::String XXMLUtility::C_XMLamp ("&amp;");
const juce::String XXMLUtility::C_quot ("\"");
const juce::String XXMLUtility::C_XMLquot ("&quot;");
const juce::String XXMLUtility::C_apos ("'");
const juce::String XXMLUtility::C_XMLapos ("&apos;");
const juce::String XXMLUtility::C_lt ("<");
const juce::String XXMLUtility::C_XMLlt ("&lt;");
const juce::String XXMLUtility::C_gt (">");
const juce::String XXMLUtility::C_XMLgt ("&gt;");

bool XXMLUtility::XappendText (juce::FileOutputStream* stream, const juce::String& text)
{
    // A null stream fails, so the && chain in XwriteXMLHeader stops at its first step.
    if (stream == nullptr)
        return false;
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes == 0)
        return stream->write ("", 0);
    return stream->write (text.toRawUTF8(), bytes);
}

bool XXMLUtility::XappendAttribute (juce::FileOutputStream* stream, const juce::String& name, const juce::String& value)
{
    // Nothing is escaped here: name N and value 5 give the text  N="5" with its leading blank.
    return XappendText (stream, " " + name + "=\"" + value + "\"");
}

bool XXMLUtility::XappendEscapedAttribute (juce::FileOutputStream* stream, const juce::String& name,
                                           const juce::String& value)
{
    // Escaping comes first, so the value a"b is written as N="a&quot;b".
    return XappendAttribute (stream, name, XconvertTextForXML (value));
}

bool XXMLUtility::XwriteXMLHeader (juce::FileOutputStream* stream, VelmarXMLType type)
{
    // The chain stops at the first failed write, which can leave a partial header in the file.
    // VELMAR_XML_LIBRARY, for example, writes XML_TYPE="4". Only XML_OEM_ID is written, never
    // XML_OEM.
    return XappendText (stream, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n")
        && XappendText (stream, "<VELMAR>\n")
        && XappendText (stream, "  <VELMAR_HEADER")
        && XappendAttribute (stream, "XML_TYPE", juce::String ((int) type))
        && XappendAttribute (stream, "XML_CONSOLE_APP", "OrvaneConsole")
        && XappendAttribute (stream, "XML_APP_VERSION", "4_0_0")
        && XappendAttribute (stream, "XML_OEM_ID", juce::String ((int) XOem::C_CurrentOEM))
        && XappendText (stream, "></VELMAR_HEADER>");
}

bool XXMLUtility::XwriteXMLFooter (juce::FileOutputStream* stream)
{
    return XappendText (stream, "</VELMAR>");
}

juce::String XXMLUtility::XconvertTextForXML (const juce::String& text)
{
    // One pass over the UTF-8 bytes (the five characters are ASCII), so that long texts from
    // peers cost their length, not its square.
    const char* bytes = text.toRawUTF8();
    std::string out;
    // Each replacement adds 3 to 5 bytes, so the 16 spare bytes cover a few before the string has
    // to grow.
    out.reserve (text.getNumBytesAsUTF8() + 16);
    // Bytes of multi-byte characters are 0x80 or above, so they match no case and are copied
    // unchanged.
    for (const char* p = bytes; *p != 0; ++p)
    {
        switch (*p)
        {
            case '&':  out += C_XMLamp.toRawUTF8(); break;
            case '"':  out += C_XMLquot.toRawUTF8(); break;
            case '\'': out += C_XMLapos.toRawUTF8(); break;
            case '<':  out += C_XMLlt.toRawUTF8(); break;
            case '>':  out += C_XMLgt.toRawUTF8(); break;
            default:   out.push_back (*p); break;
        }
    }
    // Example: a<b&c becomes a&lt;b&amp;c.
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

std::unique_ptr<juce::XmlElement> XXMLUtility::XparseXMLFile (const juce::File& file, juce::int64 maxBytes)
{
    // The size is checked before the file is opened, so a missing file or one over the cap is
    // never read.
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;
    juce::MemoryBlock data;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return nullptr;
        // Reading one byte past the cap is enough to notice a file that grew after the size check.
        // The stream closes at the end of this block, before parsing.
        in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    }
    // Example: with a cap of 10 and a file grown to 12 bytes, 11 bytes are read, 11 > 10, and the
    // result is null.
    if ((juce::int64) data.getSize() > maxBytes)
        return nullptr;
    // A file that is not valid UTF-8 is read as Latin-1, never as a malformed string.
    juce::String error;
    return XparseXMLText (XUtility::XcreateStringFromBytes (data.getData(), data.getSize()), error);
}

namespace xxmlutility
{
    // True when a processing instruction stands after the prolog. Inside an element the
    // framework's parser reads the same place for ever when one stands before text, and after a
    // malformed tag it reads the rest of the tag as content, so no instruction past the prolog
    // is let through (quoted or in a comment either).
    static bool hasInstructionInside (const char* p)
    {
        // Skips whitespace, comments and instructions such as the XML declaration; anything else,
        // a DOCTYPE too, ends the prolog. An unclosed comment or instruction there gives false and
        // is left to the parser.
        for (;;)
        {
            while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
                ++p;
            const bool comment = std::strncmp (p, "<!--", 4) == 0;
            if (! comment && std::strncmp (p, "<?", 2) != 0)
                break;
            p = std::strstr (p + (comment ? 4 : 2), comment ? "-->" : "?>");
            if (p == nullptr)
                return false;
            p += comment ? 3 : 2;
        }
        // Any later <? counts, so <A><?x?></A> is refused.
        return std::strstr (p, "<?") != nullptr;
    }
}

std::unique_ptr<juce::XmlElement> XXMLUtility::XparseXMLText (const juce::String& text, juce::String& error)
{
    error.clear();
    // Both checks run on the raw text before any juce::XmlDocument is built, and only the name
    // refusal is logged.
    if (xxmlutility::hasInstructionInside (text.toRawUTF8()))
    {
        error = "processing instruction inside the document";
        return nullptr;
    }
    // The parser hands every name it reads to the element and attribute constructors unchecked.
    const auto refusal = XXMLNameScan::XfindRefusal (text);
    if (refusal.isNotEmpty())
    {
        error = refusal;
        XLogger::Xlog (XLOG_ERROR, "XXMLUtility::XparseXMLText: Document refused, " + error);
        return nullptr;
    }
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr)
        error = document.getLastParseError();
    return element;
}

int XXMLUtility::XretrieverVelmarXMLType (const juce::File& file, juce::String& consoleApp,
                                          juce::String& appVersion, VelmarOemID& oem)
{
    // An empty path, a missing file or a directory gives 0 at once and leaves the output
    // parameters untouched.
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
        return 0;
    const auto root = XparseXMLFile (file);
    return XretrieverVelmarXMLType (root.get(), consoleApp, appVersion, oem);
}

int XXMLUtility::XretrieverVelmarXMLType (const juce::XmlElement* root, juce::String& consoleApp,
                                          juce::String& appVersion, VelmarOemID& oem)
{
    // The tag is matched ignoring case; on a mismatch the output parameters keep their old values.
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("VELMAR"))
        return 0;

    juce::XmlElement* header = nullptr;
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("VELMAR_HEADER"))
        {
            header = child;
            break;
        }
    if (header == nullptr)
        return 0;

    // A missing XML_TYPE gives 0.
    const int type = header->hasAttribute ("XML_TYPE")
                         ? XUtility::XparseLeadingInt (header->getStringAttribute ("XML_TYPE")) : 0;
    consoleApp = header->getStringAttribute ("XML_CONSOLE_APP");
    appVersion = header->getStringAttribute ("XML_APP_VERSION");

    // -1 means no match by name. XML_OEM is compared exactly with each row of XOem::C_oemName, and
    // the matching row becomes the ID; otherwise XML_OEM_ID is read, or 0 when it is absent.
    // XwriteXMLHeader writes only XML_OEM_ID, so its files take the fallback.
    int edition = -1;
    const auto oemName = header->getStringAttribute ("XML_OEM");
    if (oemName.isNotEmpty())
        for (int row = 0; row < XOem::C_numEditions; ++row)
            if (XOem::C_oemName[row] == oemName)
            {
                edition = row;
                break;
            }
    if (edition < 0)
        edition = header->hasAttribute ("XML_OEM_ID")
                      ? XUtility::XparseLeadingInt (header->getStringAttribute ("XML_OEM_ID")) : 0;
    oem = (VelmarOemID) edition;

    // Any non-empty name other than these two gives 99 (VELMAR_XML_OTHER_APPLICATION) whatever
    // XML_TYPE says, with the outputs still filled. Foo with XML_TYPE 3 gives 99, while an empty
    // name keeps 3.
    if (consoleApp.isNotEmpty() && consoleApp != "KalConsole" && consoleApp != "OrvaneConsole")
        return 99;
    return type;
}
