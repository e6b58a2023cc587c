/*
 * Checks the web files XKalimbreSMDevice ships as embedded resources: each style, script and CGI
 * entry must exist, stay small and be valid of its kind. The scripts are run together in Node to
 * check the globals they define. The login PHP is run against a password file produced by
 * compileSite. Each file is first written under the test home with written(), because the external
 * tools read files by path.
 */
#include "devices/SiteMasterTestSupport.h"
#include "foundation/XResources.h"
#include "foundation/XUtility.h"

namespace xsitemasterstaticfilestest
{

using namespace sitetest;

namespace
{
    juce::MemoryBlock resourceOf (const juce::String& fileName)
    {
        int size = 0;
        // The file name is converted to its resource name first. A missing resource gives an empty
        // block, which the size check then reports.
        const auto* data = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (fileName).toRawUTF8(), size);
        return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    juce::StringArray staticEntries()
    {
        juce::StringArray names;
        // Entries are gathered in style, script, CGI order, so the count covers all three lists.
        for (const auto* e : XKalimbreSMDevice::C_styleFileList)
            names.add (e);
        for (const auto* e : XKalimbreSMDevice::C_javascriptFileList)
            names.add (e);
        for (const auto* e : XKalimbreSMDevice::C_cgiFileList)
            names.add (e);
        return names;
    }

    // The resource written under a folder of the test's home, by its file name.
    juce::File written (const juce::File& folder, const juce::String& fileName)
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (fileName);
        const auto bytes = resourceOf (fileName);
        // The file is replaced each time, so repeated runs start from the resource's exact bytes.
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    bool phpAvailable()
    {
        // Only this fixed path is checked; the commands later run "php" by name.
        return juce::File ("/usr/bin/php").existsAsFile();
    }

    class XSiteMasterStaticFilesTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            XresetFoundationState();
            // The data folder points into the test home so the compile writes its output there.
            XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
        }
        void TearDown() override
        {
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            NetworkTest::TearDown();
        }
    };
}

// Each of the 40 entries is an embedded resource, small and valid of its kind.
TEST_F (XSiteMasterStaticFilesTest, EveryStaticEntryIsAValidResourceOfItsKind)
{
    const auto names = staticEntries();
    ASSERT_EQ (names.size(), 40);
    const auto folder = XTestEnvironment::home().getChildFile ("static");
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        const auto bytes = resourceOf (name);
        ASSERT_GT (bytes.getSize(), 0u);
        // Every resource must be non-empty and under 16 KiB.
        EXPECT_LT (bytes.getSize(), 16384u);
        const auto file = written (folder, name);
        juce::String output;
        if (name.endsWith (".png"))
        {
            const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
            EXPECT_TRUE (image.isValid());
            EXPECT_GT (image.getWidth() * image.getHeight(), 0);
        }
        else if (name.endsWith (".js"))
        {
            EXPECT_EQ (XrunCommand ({ "node", "--check", file.getFullPathName() }, &output), 0) << output;
        }
        else if (name.endsWith (".css"))
        {
            const auto text = bytes.toString();
            // This is a rough balance check: the text must hold an opening brace and split into as
            // many pieces at '{' as at '}'.
            EXPECT_EQ (text.indexOfChar ('{') >= 0, true);
            EXPECT_EQ (juce::StringArray::fromTokens (text, "{", "").size(), juce::StringArray::fromTokens (text, "}", "").size());
        }
        else
        {
            ASSERT_TRUE (name.endsWith (".php"));
            EXPECT_TRUE (bytes.toString().startsWith ("<?php\n"));
            // The header check always runs; the PHP syntax check runs only when PHP is installed.
            if (phpAvailable())
            {
                EXPECT_EQ (XrunCommand ({ "php", "-l", file.getFullPathName() }, &output), 0) << output;
            }
        }
    }
}

// The page scripts call XobjectListInit: the base script defines it, and the kind scripts
// register the object types the controls write.
TEST_F (XSiteMasterStaticFilesTest, TheScriptsDefineTheObjectListStartAndTheKinds)
{
    const auto folder = XTestEnvironment::home().getChildFile ("scripts");
    // All scripts run in one shared context, in list order, so later ones see globals from earlier
    // ones. The stub document and window.location are just enough for them to load.
    juce::StringArray arguments { "node", "-e",
        "const vm = require('vm'), fs = require('fs');\n"
        "const context = { document: {}, window: { location: { pathname: '/Main.html' } } };\n"
        "vm.createContext(context);\n"
        "for (const f of process.argv.slice(1)) vm.runInContext(fs.readFileSync(f, 'utf8'), context, { filename: f });\n"
        "console.log(typeof context.XobjectListInit + ' ' + Object.keys(context.G_objectKinds).sort().join(','));\n" };
    for (const auto* entry : XKalimbreSMDevice::C_javascriptFileList)
        arguments.add (written (folder, entry).getFullPathName());
    juce::String output;
    ASSERT_EQ (XrunCommand (arguments, &output), 0) << output;
    const auto words = juce::StringArray::fromTokens (output.trim(), " ", "");
    // The output must be exactly two words: the type of XobjectListInit and the sorted kind names
    // joined by commas.
    ASSERT_EQ (words.size(), 2) << output;
    EXPECT_EQ (words[0], "function");
    const auto kinds = juce::StringArray::fromTokens (words[1], ",", "");
    for (const auto* kind : { "ActionButton", "ToggleButton", "Dial", "VerticalSlider", "TextDial", "OptionDial", "Led", "PresetButton",
                              "Label", "Image", "Rectangle", "SolidRectangle" })
        EXPECT_TRUE (kinds.contains (kind)) << kind << " in " << words[1];
}

// The login reads the compiled password file as XML, finds each protected page's password,
// compares in constant time, and lets unprotected pages through.
TEST_F (XSiteMasterStaticFilesTest, TheLoginReadsThePasswordFileTheCompileWrites)
{
    if (! phpAvailable())
        GTEST_SKIP() << "no PHP interpreter";
    Site site;
    ASSERT_TRUE (site.ready());
    // The password holds quotes, markup characters, an apostrophe, multi-byte text and a line
    // feed, so both the XML escaping and the byte comparison are exercised.
    const auto hostile = juce::String::fromUTF8 ("p\"a&s<s>w'o\xc3\xb6rd\n2");
    site.addPage ("Open Hall");
    site.addPage ("Office", "simple");
    site.addPage ("Q\"&<x>", hostile);
    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    ASSERT_TRUE (compileSite (site, status, message)) << message;

    // The unit's layout: the web root with its "cgi" folder, "conf" beside the root.
    const auto unit = XTestEnvironment::home().getChildFile ("unit");
    unit.getChildFile ("conf").createDirectory();
    // The login looks for the password file in "conf" beside the web root.
    ASSERT_TRUE (webFile ("password.conf").copyFileTo (unit.getChildFile ("conf/password.conf")));
    const auto login = written (unit.getChildFile ("www/cgi"), "XLogin.php");
    const auto secretFile = XTestEnvironment::home().getChildFile ("given.txt");
    // The password is written as raw UTF-8 bytes so that it reaches PHP unchanged.
    secretFile.replaceWithData (hostile.toRawUTF8(), hostile.getNumBytesAsUTF8());

    // For each page, a row holds the name, its stored password or null, whether the given text
    // matches, whether the password with one extra character matches, and whether the name is
    // accepted. "Open Hall" is looked up as "Open_Hall.html".
    const juce::String script (
        "include $argv[1];\n"
        "$given = file_get_contents($argv[2]);\n"
        "foreach (array('Open_Hall.html', 'Office.html', 'Q\"&<x>.html', '../x.html', 'index.html') as $p) {\n"
        "    $w = xpagePassword($p);\n"
        "    echo json_encode(array($p, $w === null ? null : $w, $w !== null && xpasswordMatches($w, $given),\n"
        "                           $w !== null && xpasswordMatches($w, $w . 'x'), xvalidPageName($p))), \"\\n\";\n"
        "}\n");
    juce::String output;
    ASSERT_EQ (XrunCommand ({ "php", "-r", script, login.getFullPathName(), secretFile.getFullPathName() }, &output), 0) << output;
    const auto lines = juce::StringArray::fromLines (output.trim());
    ASSERT_EQ (lines.size(), 5) << output;
    // Row columns are read by index: 1 is the password, 2 and 3 are the two match results, and 4
    // is the name check.
    auto row = [&] (int i) { return juce::JSON::parse (lines[i]); };
    EXPECT_TRUE (row (0)[1].isVoid());
    EXPECT_TRUE ((bool) row (0)[4]);
    EXPECT_EQ (row (1)[1].toString(), "simple");
    // "simple" must not match the given password, and it must not match itself with an extra
    // character either.
    EXPECT_FALSE ((bool) row (1)[2]);
    EXPECT_FALSE ((bool) row (1)[3]);
    EXPECT_EQ (row (2)[1].toString(), hostile);
    EXPECT_TRUE ((bool) row (2)[2]);
    EXPECT_FALSE ((bool) row (2)[3]);
    // Names that climb out with "../" and pages that were not compiled are both rejected.
    EXPECT_FALSE ((bool) row (3)[4]);
    EXPECT_FALSE ((bool) row (4)[4]);
}

} // namespace xsitemasterstaticfilestest
