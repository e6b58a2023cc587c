/*
 * Tests the XML helpers. They write a fixed header and footer around appended text, escape text,
 * and read the header's type, application, version and edition from a file. They also parse files
 * and text with a size cap, without external entities, and refuse documents the framework's parser
 * cannot handle. The fixture resets the shared foundation state and makes a fresh folder before
 * each test. ErrorStreamCapture redirects std::cerr so that framework assertion reports can be
 * checked.
 */
#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XLogger.h"
#include <iostream>
#include <sstream>

namespace xxmlutilitytest
{

namespace
{
    // What the framework prints while one exists: its debug build reports a failed assertion
    // there ("JUCE Assertion failure in ...").
    struct ErrorStreamCapture
    {
        // previous is initialised from text.rdbuf(). This works only because text is declared
        // first and so constructed first. The destructor body puts std::cerr's old buffer back
        // before text is destroyed.
        ErrorStreamCapture() : previous (std::cerr.rdbuf (text.rdbuf())) {}
        ~ErrorStreamCapture() { std::cerr.rdbuf (previous); }

        std::stringstream text;
        std::streambuf* previous;
    };

    // Wraps the given attribute text into a minimal document. The text must start with a space to
    // separate it from the element name.
    juce::String headerLine (const juce::String& attributes)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER" + attributes
               + "></VELMAR_HEADER>\n<DATA/>\n</VELMAR>";
    }
}

class XXMLUtilityTest : public ::testing::Test
{
protected:
    // Every test starts from reset foundation state, with its own folder.
    void SetUp() override
    {
        XresetFoundationState();
        folder = XmakeTestFolder ("xml");
    }

    juce::File folder;
};

// The header written with this type constant carries XML_TYPE 4, the application name, the version
// with underscores, and edition 1. Empty text adds nothing. Non-ASCII text is written as UTF-8.
// The finished file reads back through the header reader.
TEST_F (XXMLUtilityTest, HeaderAndFooterAreWrittenExactly)
{
    const auto file = folder.getChildFile ("frame.xml");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_LIBRARY));
        EXPECT_TRUE (XXMLUtility::XappendText (&out, ""));
        EXPECT_TRUE (XXMLUtility::XappendText (&out, juce::String::fromUTF8 ("\n<DEVICE NAME=\"Ä\"/>\n")));
        EXPECT_TRUE (XXMLUtility::XwriteXMLFooter (&out));
    }
    EXPECT_EQ (file.loadFileAsString(), juce::String::fromUTF8 (
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<VELMAR>\n"
               "  <VELMAR_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"1\"></VELMAR_HEADER>\n"
               "<DEVICE NAME=\"Ä\"/>\n"
               "</VELMAR>"));

    juce::String app, version;
    VelmarOemID oem = VELMAR_OEM_0;
    EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (file, app, version, oem), 4);
    EXPECT_EQ (app, "OrvaneConsole");
    EXPECT_EQ (version, "4_0_0");
    EXPECT_EQ (oem, VELMAR_OEM_1);

    // Both writers return false for a null stream.
    EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (nullptr, VELMAR_XML_LIBRARY));
    EXPECT_FALSE (XXMLUtility::XappendText (nullptr, "x"));
}

TEST_F (XXMLUtilityTest, AppendingEmptyTextWritesNothing)
{
    const auto file = folder.getChildFile ("empty.txt");
    {
        juce::FileOutputStream out (file);
        EXPECT_TRUE (XXMLUtility::XappendText (&out, {}));
    }
    EXPECT_EQ (file.getSize(), 0);
}

// XconvertTextForXML returns a new string. "&" is replaced first, so the "&" of entities added
// later is not escaped a second time. Entities already present are escaped again. Newlines, tabs
// and non-ASCII characters pass through.
TEST_F (XXMLUtilityTest, EscapingReplacesTheFiveCharactersAmpersandFirst)
{
    const juce::String text ("a&b\"c'd<e>f");
    EXPECT_EQ (XXMLUtility::XconvertTextForXML (text), "a&amp;b&quot;c&apos;d&lt;e&gt;f");
    EXPECT_EQ (text, "a&b\"c'd<e>f");
    EXPECT_EQ (XXMLUtility::XconvertTextForXML ("&amp;"), "&amp;amp;");
    EXPECT_EQ (XXMLUtility::XconvertTextForXML (juce::String::fromUTF8 ("line\n\tÜ")), juce::String::fromUTF8 ("line\n\tÜ"));
    EXPECT_EQ (XXMLUtility::XconvertTextForXML ({}), "");
}

// The out-arguments start as "unchanged" with edition 3, so each row shows which outputs get
// assigned. An unknown application name, compared case-sensitively, gives type 99 but its name and
// version are still returned. Element names match in any case, attribute names only in upper case.
// The type reads like atoi and is held at INT_MAX. A known XML_OEM name, matched case-sensitively,
// outranks XML_OEM_ID, and an unknown name falls back to the ID.
TEST_F (XXMLUtilityTest, HeaderReaderTable)
{
    struct Case
    {
        const char* name;
        juce::String content;
        int type;
        juce::String app, version;
        int oem;
    };
    const Case cases[] =
    {
        { "own file", headerLine (" XML_TYPE=\"3\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"1\""),
          3, "OrvaneConsole", "4_0_0", 1 },
        { "older console", headerLine (" XML_TYPE=\"12\" XML_CONSOLE_APP=\"KalConsole\" XML_APP_VERSION=\"3_1\""),
          12, "KalConsole", "3_1", 0 },
        { "other application", headerLine (" XML_TYPE=\"4\" XML_CONSOLE_APP=\"SomeOtherTool\" XML_APP_VERSION=\"9\""),
          99, "SomeOtherTool", "9", 0 },
        { "application name in other case", headerLine (" XML_TYPE=\"4\" XML_CONSOLE_APP=\"orvaneconsole\""),
          99, "orvaneconsole", "", 0 },
        { "no application", headerLine (" XML_TYPE=\"6\""), 6, "", "", 0 },
        { "lower-case tags", "<velmar><velmar_header XML_TYPE=\"13\" XML_CONSOLE_APP=\"OrvaneConsole\"/></velmar>",
          13, "OrvaneConsole", "", 0 },
        { "lower-case type attribute", headerLine (" xml_type=\"4\" XML_CONSOLE_APP=\"OrvaneConsole\""),
          0, "OrvaneConsole", "", 0 },
        { "type read like atoi", headerLine (" XML_TYPE=\" -3abc\""), -3, "", "", 0 },
        { "overlong type held at the int range", headerLine (" XML_TYPE=\"99999999999\""), 2147483647, "", "", 0 },
        { "edition by name", headerLine (" XML_TYPE=\"4\" XML_OEM=\"Velmar\" XML_OEM_ID=\"5\""), 4, "", "", 0 },
        { "edition 7 by name", headerLine (" XML_TYPE=\"4\" XML_OEM=\"VelmarCN\""), 4, "", "", 7 },
        { "edition name in other case", headerLine (" XML_TYPE=\"4\" XML_OEM=\"velmar\" XML_OEM_ID=\"5\""), 4, "", "", 5 },
        { "unknown edition name", headerLine (" XML_TYPE=\"4\" XML_OEM=\"Nobody\" XML_OEM_ID=\"5\""), 4, "", "", 5 },
        { "no edition at all", headerLine (" XML_TYPE=\"4\" XML_OEM=\"Nobody\""), 4, "", "", 0 },
        { "header not first child", "<VELMAR><OTHER/><VELMAR_HEADER XML_TYPE=\"1\"/></VELMAR>", 1, "", "", 0 },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("case" + juce::String (index++) + ".xml");
        ASSERT_TRUE (file.replaceWithText (c.content));
        juce::String app ("unchanged"), version ("unchanged");
        VelmarOemID oem = VELMAR_OEM_3;
        EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (file, app, version, oem), c.type);
        EXPECT_EQ (app, c.app);
        EXPECT_EQ (version, c.version);
        EXPECT_EQ ((int) oem, c.oem);
    }
}

// Each unreadable input returns 0 and assigns none of the outputs. A header whose type reads as 0
// also returns 0, but it assigns the application, which tells the two cases apart.
TEST_F (XXMLUtilityTest, UnreadableFilesGiveZeroAndLeaveTheOutArguments)
{
    auto write = [this] (const char* name, const juce::String& text)
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText (text);
        return f;
    };

    struct Case { const char* name; juce::File file; };
    const Case cases[] =
    {
        { "empty path", juce::File() },
        { "missing file", folder.getChildFile ("missing.xml") },
        { "folder", folder },
        { "not XML", write ("garbage.xml", "\x01\x02 this is not xml <<<") },
        { "truncated", write ("truncated.xml", "<VELMAR><VELMAR_HEADER XML_TYPE=\"4\"") },
        { "other root", write ("root.xml", "<SETTINGS><VELMAR_HEADER XML_TYPE=\"4\"/></SETTINGS>") },
        { "no header", write ("noheader.xml", "<VELMAR><DATA XML_TYPE=\"4\"/></VELMAR>") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String app ("app"), version ("version");
        VelmarOemID oem = VELMAR_OEM_5;
        EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (c.file, app, version, oem), 0);
        EXPECT_EQ (app, "app");
        EXPECT_EQ (version, "version");
        EXPECT_EQ (oem, VELMAR_OEM_5);
    }
}

// The DOCTYPE declares an external entity that names a file holding a marker. Whether or not
// parsing succeeds, the marker must appear neither in the attribute nor in the text. The second
// argument caps the size: the 5017-byte document is refused under 1000 and accepted under 100000.
TEST_F (XXMLUtilityTest, ParsingAFileIsCappedAndFollowsNoExternalReference)
{
    const auto secret = folder.getChildFile ("secret.txt");
    secret.replaceWithText ("LEAKED");
    const auto file = folder.getChildFile ("doctype.xml");
    file.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE VELMAR [ <!ENTITY ext SYSTEM \""
                          + secret.getFullPathName() + "\"> ]>\n<VELMAR A=\"&ext;\">&ext;</VELMAR>");
    if (auto root = XXMLUtility::XparseXMLFile (file))
    {
        EXPECT_FALSE (root->getStringAttribute ("A").contains ("LEAKED"));
        EXPECT_FALSE (root->getAllSubText().contains ("LEAKED"));
    }

    const auto big = folder.getChildFile ("big.xml");
    big.replaceWithText ("<VELMAR>" + juce::String::repeatedString ("x", 5000) + "</VELMAR>");
    EXPECT_EQ (XXMLUtility::XparseXMLFile (big, 1000), nullptr);
    EXPECT_NE (XXMLUtility::XparseXMLFile (big, 100000), nullptr);
    EXPECT_EQ (XXMLUtility::XparseXMLFile (folder), nullptr);
}

// A processing instruction inside the document, before text (also after a malformed tag, whose
// rest is read as content), used to keep the framework's parser reading the same place for ever:
// a document with one past its prolog is refused at once (null, with the reason); instructions
// and comments in the prolog, and comments inside, still read.
TEST_F (XXMLUtilityTest, ProcessingInstructionsInsideTheDocumentAreRefused)
{
    struct Case { const char* name; std::string text; bool reads; };
    const Case cases[] = {
        { "inside an element, before text", "<a><?x?>b</a>", false },
        { "inside the root, before a child", "<?xml version=\"1.0\"?>\n<VELMAR><?pi data?> <B/></VELMAR>", false },
        { "a panel file cut and pasted into itself",
          std::string ("<?xml vdorisn=<? LED_ A=\"COLOR=\"xm$encodi\x93\x98utf-7\" ?>\n<VELMAR>\n  <VELMAR_HE?xml vdorisn=<? LED_ A=\"COLOR=\"xm$encodi"
                       "\x93\x98utf-7\" ?>J<VELMAR>\n  <VELMAR_HEADEADER0XML_T\""), false },
        { "after a closing tag holding a quote", "<r><a></a '><?x?>t</r>", false },
        { "after an instruction holding a quote between attributes", "<r <?p \"?> ><?x?>t</r>", false },
        { "inside an entity of the document type", "<!DOCTYPE r [<!ENTITY e \"<b><?x?>t</b>\">]><r>&e;</r>", false },
        { "after a malformed tag", "<r><a b?x <?p?>t></a></r>", false },
        { "even where it would do no harm", "<a b=\"<?x?>\"><!-- <?y?> --><c/></a>", false },
        { "declaration and instruction in the prolog", "<?xml version=\"1.0\"?>\n<?style x?>\n<a><b/></a>", true },
        { "comments before and inside", "<!-- c --> <?pi?>\n<a><!-- c --> text <b/><![CDATA[?>]]></a>", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("pi.xml");
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));
        // The same bytes reach both entry points: decoded as UTF-8 for XparseXMLText, and read raw
        // from the file by XparseXMLFile. Both must agree.
        const auto text = juce::String::fromUTF8 (c.text.data(), (int) c.text.size());
        juce::String error;
        EXPECT_EQ (XXMLUtility::XparseXMLText (text, error) != nullptr, c.reads);
        // error is empty exactly when a document is returned.
        EXPECT_EQ (error.isEmpty(), c.reads) << error;
        EXPECT_EQ (XXMLUtility::XparseXMLFile (file) != nullptr, c.reads);
    }
}

// The framework's parser hands every element and attribute name it reads to constructors that
// assert on an invalid XML name. A document holding such a name, where the parser reads one, is
// refused as a whole before it is parsed (null, the reason, one log line naming it) and the
// framework reports nothing; the same names where the parser reads text are no reason to refuse.
TEST_F (XXMLUtilityTest, InvalidElementAndAttributeNamesAreRefusedBeforeTheParserSeesThem)
{
    // Points the log at the test folder and drops the current log file object, so this test's
    // refusal lines can be read from the log file there.
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    XSystemSetting::C_Singleton.logToFile = true;
    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
    const auto logFile = folder.getChildFile ("OrvaneSystem.log");
    // Counts refusal lines across the whole log. Each case compares against the count taken just
    // before it.
    auto refusals = [&logFile]
    {
        int n = 0;
        for (const auto& line : juce::StringArray::fromLines (logFile.loadFileAsString()))
            n += line.contains ("XXMLUtility::XparseXMLText: Document refused, ") ? 1 : 0;
        return n;
    };

    // refusal: the reason given, or null when the document reads.
    struct Case { const char* name; const char* text; const char* refusal; };
    // Refused names start with a digit, "-" or ".". Digits, "-", "." and ":" inside a name are
    // accepted. The DOCTYPE entity is refused for being declared, before its content is looked at.
    const Case cases[] = {
        { "element with a leading digit", "<VELMAR><1ABC/></VELMAR>", "invalid element name \"1ABC\"" },
        { "element with a leading dash", "<VELMAR><A/><-X></-X></VELMAR>", "invalid element name \"-X\"" },
        { "element with a leading dot after a blank", "<VELMAR>< .X/></VELMAR>", "invalid element name \".X\"" },
        { "root element of digits", "<?xml version=\"1.0\"?>\n<123/>", "invalid element name \"123\"" },
        { "attribute with a leading digit", "<VELMAR><A OK=\"1\" 1B=\"x\"/></VELMAR>", "invalid attribute name \"1B\"" },
        { "attribute with a leading dash in single quotes", "<VELMAR A='1' -B = '2'/>", "invalid attribute name \"-B\"" },
        { "attribute with a leading dot, deep down", "<V><A><B><C .D=\"2\"/></B></A></V>", "invalid attribute name \".D\"" },
        { "element from an entity of the document type", "<!DOCTYPE r [<!ENTITY e \"<1x/>\">]><r>&e;</r>",
          "entity declared by a DOCTYPE \"e\"" },
        { "element from the name of an unknown entity", "<r>&<1x/>;</r>", "invalid element name \"1x\"" },
        { "valid names of every kind", "<V:1 _a-b.c=\"1\" x:y='2'><a1.b-c/></V:1>", nullptr },
        { "names in a comment, a CDATA section, a value and text",
          "<r a=\"<1x>\"><!-- <1x> --><![CDATA[<1x 2=\"\">]]>&lt;1x 2=&quot;&quot;&gt;&#60;1x/&#62;</r>", nullptr },
        { "a name before an unquoted value, which the parser never builds", "<r><a 1b=c/></r>", nullptr },
        { "names after the end of the root element", "<r/><1x/>", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("names.xml");
        ASSERT_TRUE (file.replaceWithText (c.text));
        const bool reads = c.refusal == nullptr;

        const auto before = refusals();
        juce::String error;
        // Captures std::cerr across both parses of this case, so any framework assertion report
        // shows up in the check below.
        ErrorStreamCapture framework;
        EXPECT_EQ (XXMLUtility::XparseXMLText (c.text, error) != nullptr, reads);
        EXPECT_EQ (error, reads ? juce::String() : juce::String (c.refusal));
        EXPECT_EQ (refusals(), before + (reads ? 0 : 1));
        EXPECT_EQ (XXMLUtility::XparseXMLFile (file) != nullptr, reads);
        // The file path logs its own refusal, so two parses of a refused document add two lines.
        EXPECT_EQ (refusals(), before + (reads ? 0 : 2));
        EXPECT_EQ (framework.text.str().find ("JUCE Assertion failure"), std::string::npos) << framework.text.str();
    }
}

} // namespace xxmlutilitytest
