/*
 * Tests exporting a module's current values to a value file and importing them into other modules,
 * using helpers that write such files by hand. valueFile wraps DSP_PARAMETER elements in the
 * header the import checks, with file type 12 and the console name. parameterElement gives the
 * definition name and group sizes that must match the module. C_currentPreset holds one value,
 * -777, in preset 1000. The import table compares each file's result with exact error texts and
 * the module's gain, and further tests cover non-regular files, export failures and XML escaping.
 */
#include "modules/ModuleTestSupport.h"
#include <sys/stat.h>

namespace xmodulevaluefiletest
{

using namespace moduletest;

namespace
{
    // Prefix of internal errors; the code and a trailing newline follow, as in C_internal +
    // "DSP0010\n".
    const juce::String C_internal ("Internal Error! Code=");
    const juce::String C_wrongType ("Invalid DSP parameter file type. Please select the correct file");
    const juce::String C_noMatch ("Parameter data stored in the file does not patch with the current module. Please try again!");

    // A value file around the given DSP_PARAMETER elements.
    juce::String valueFile (const juce::String& body, int type = 12)
    {
        // Type 12 is the type the export writes; a file of type 1, or one from another console
        // application, is refused as the wrong kind of file.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"" + juce::String (type)
             + "\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\"></VELMAR_HEADER>\n" + body
             + "\n</VELMAR>";
    }

    juce::String parameterElement (const juce::String& name, int in, int out, int aux, const juce::String& presets)
    {
        return "<DSP_PARAMETER DSP_DEF_NAME=\"" + name + "\" NUM_IN_GROUP=\"" + juce::String (in) + "\" NUM_OUT_GROUP=\""
             + juce::String (out) + "\" NUM_AUX=\"" + juce::String (aux) + "\">" + presets + "</DSP_PARAMETER>";
    }

    // Preset 1000 is the one read as current values, as the table's "only a preset 5" row shows.
    // -777 differs from the default, so a successful import is visible through currentGain.
    const juce::String C_currentPreset ("<PRESET DEF_ID=\"230000\" ID=\"1000\"><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"0\" V=\"-777\"/></PRESET>");
}

class XModuleValueFileTest : public ModuleTest
{
protected:
    // Reads the value at channel 0, aux 0, parameter 0 of the current values; the table compares
    // it before and after each import to see whether anything was applied.
    static int currentGain (XCompilableComponent* module)
    {
        juce::var v;
        module->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, v);
        return (int) v;
    }

    // Overwrites the fixture's file of that name, so every table row reuses one in.dspxml.
    juce::File write (const juce::String& name, const juce::String& content)
    {
        auto target = file (name);
        target.replaceWithText (content);
        return target;
    }
};

TEST_F (XModuleValueFileTest, ExportAndImportBetweenModulesOfOneShape)
{
    auto* source = make (C_mixer, 1, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    source->XsetCurrentValue (0, 1, 1, 0, juce::var (-250));
    file ("export").createDirectory();
    const auto target = file ("export").getChildFile ("mixer.dspxml");
    // Seeded so the test can see that a successful export leaves the error text untouched.
    juce::String error ("untouched");
    ASSERT_TRUE (source->XexportCurrentValueToFile (target, error));
    EXPECT_TEXT (error, "untouched");
    EXPECT_TRUE (xmllintAccepts (target));

    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.contains ("XML_TYPE=\"12\""));
    // The expected text is the exported layout exactly, including two spaces after DSP_PARAMETER
    // and a newline before each element.
    EXPECT_TRUE (text.contains ("\n<DSP_PARAMETER  DSP_DEF_NAME=\"MIXER__0\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"2\" NUM_AUX=\"0\">\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"));
    EXPECT_TRUE (text.contains ("\n</PRESET>\n</DSP_PARAMETER>\n</VELMAR>"));
    // Only the chosen file is left in its folder: the temporary file was the export's own.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    auto* same = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    ASSERT_TRUE (same->XimportCurrentValueFromFile (target, error));
    juce::var v;
    EXPECT_TRUE (same->XgetCurrentValuePreset()->XgetValue (0, 1, 1, 0, v));
    EXPECT_EQ ((int) v, -250);

    // Three inputs no longer match the file's NUM_IN_GROUP of 2. The import is refused with
    // C_noMatch and the current value preset remains the same object.
    auto* wider = make (C_mixer, 3, VELMAR_DSP_TYPE_ORVANE, 3, 2);
    auto* before = wider->XgetCurrentValuePreset();
    EXPECT_FALSE (wider->XimportCurrentValueFromFile (target, error));
    EXPECT_TEXT (error, C_noMatch);
    EXPECT_EQ (wider->XgetCurrentValuePreset(), before);
}

TEST_F (XModuleValueFileTest, ImportTable)
{
    struct Case { const char* what; juce::String content; bool imported; juce::String error; };
    // Definition names match case-sensitively while element names do not. A file with no preset
    // 1000 fails as unreadable with DSP0010. A matching element without current values lets the
    // search go on to the next element, but a first element with another name ends the import.
    const Case cases[] = {
        { "matching", valueFile (parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset)), true, {} },
        { "case of the name differs", valueFile (parameterElement ("gain___0", 1, 1, 0, C_currentPreset)), false, C_noMatch },
        { "other sizes", valueFile (parameterElement ("GAIN___0", 1, 2, 0, C_currentPreset)), false, C_noMatch },
        { "band count differs", valueFile (parameterElement ("GAIN___0", 1, 1, 3, C_currentPreset)), false, C_noMatch },
        { "a schematic", valueFile (parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset), 1), false, C_wrongType },
        { "another application", valueFile (parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset)).replace ("OrvaneConsole", "Other"), false, C_wrongType },
        { "only a preset 5", valueFile (parameterElement ("GAIN___0", 1, 1, 0, "<PRESET DEF_ID=\"230000\" ID=\"5\"/>")), false, C_internal + "DSP0010\n" },
        { "second element after a matching one without current values",
          valueFile (parameterElement ("GAIN___0", 1, 1, 0, "<PRESET ID=\"5\"/>") + parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset)), true, {} },
        { "a first element that does not match ends the import",
          valueFile (parameterElement ("OTHER__0", 1, 1, 0, C_currentPreset) + parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset)), false, C_noMatch },
        { "lower-case element names", valueFile (parameterElement ("GAIN___0", 1, 1, 0, C_currentPreset).replace ("DSP_PARAMETER", "dsp_parameter").replace ("PRESET", "preset")), true, {} },
        { "not XML", "not xml at all", false, C_wrongType },
        { "no root", "", false, C_wrongType },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Modules are cleared before each row, so make can reuse ID 1 and each row starts from a
        // fresh gain at its default.
        schematic.children.clear();
        auto* gain = make (C_gain, 1);
        const auto before = currentGain (gain);
        juce::String error;
        EXPECT_EQ (gain->XimportCurrentValueFromFile (write ("in.dspxml", c.content), error), c.imported);
        EXPECT_TEXT (error, c.error);
        // A successful row must show the file's -777; a refused one must leave the value as it
        // was.
        EXPECT_EQ (currentGain (gain), c.imported ? -777 : before);
    }
}

// Folders, missing files, an empty File and a named pipe all fail, and none of them changes a
// value.
TEST_F (XModuleValueFileTest, FilesThatAreNotRegularAreRefused)
{
    auto* gain = make (C_gain, 1);
    juce::String error;
    const auto folder = file ("a folder");
    folder.createDirectory();
    EXPECT_FALSE (gain->XimportCurrentValueFromFile (folder, error));
    EXPECT_TEXT (error, C_internal + "DSP0010\n");
    EXPECT_FALSE (gain->XimportCurrentValueFromFile (file ("missing.dspxml"), error));
    EXPECT_FALSE (gain->XimportCurrentValueFromFile (juce::File(), error));

    // A named pipe would block the read: refused without opening it.
    const auto pipe = file ("pipe.dspxml");
    // The pipe is made with POSIX mkfifo, so this test needs a file system that supports named
    // pipes.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    error.clear();
    EXPECT_FALSE (gain->XimportCurrentValueFromFile (pipe, error));
    EXPECT_TEXT (error, C_internal + "DSP0010\n");
}

TEST_F (XModuleValueFileTest, ExportFailures)
{
    // No current values: DSP0009 and no file.
    std::unique_ptr<XDSPCompilableComponent> bare (dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_gain, &schematic, nullptr)));
    juce::String error;
    const auto target = file ("none.dspxml");
    EXPECT_FALSE (bare->XexportCurrentValueToFile (target, error));
    EXPECT_TEXT (error, C_internal + "DSP0009\n");
    EXPECT_FALSE (target.exists());

    // A file in a folder that does not exist cannot take the written file: DSP0008.
    auto* gain = make (C_gain, 1);
    EXPECT_FALSE (gain->XexportCurrentValueToFile (file ("no such folder").getChildFile ("x.dspxml"), error));
    EXPECT_TEXT (error, C_internal + "DSP0008\n");
    // The failed copy must not create the missing folder on its way.
    EXPECT_FALSE (file ("no such folder").exists());
    EXPECT_TRUE (logLines().contains ("XCompilableComponent::XexportCurrentValueToFile: Error copying temp file"));

    // A temporary file that cannot be made (a name at the file system's length limit has no
    // room for the temporary's longer one): DSP0009, nothing written.
    const auto longest = file (juce::String::repeatedString ("n", 250) + ".dspx");
    ASSERT_TRUE (longest.create().wasOk());
    ASSERT_TRUE (longest.deleteFile());
    EXPECT_FALSE (gain->XexportCurrentValueToFile (longest, error));
    EXPECT_TEXT (error, C_internal + "DSP0009\n");
    EXPECT_FALSE (longest.exists());

    // A target that is a folder cannot be replaced: DSP0008, the folder untouched.
    const auto folder = file ("taken");
    folder.createDirectory();
    // Replacing a folder fails at the copy step; the test checks the folder survives and the same
    // log line is written.
    EXPECT_FALSE (gain->XexportCurrentValueToFile (folder, error));
    EXPECT_TEXT (error, C_internal + "DSP0008\n");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (logLines().contains ("XCompilableComponent::XexportCurrentValueToFile: Error copying temp file"));
}

// Kind 21's name holds entity-escaped &, < and >, and its text value has quotes and markup. The
// export must escape both so xmllint accepts the file, and the import must recover the exact text.
TEST_F (XModuleValueFileTest, DefinitionNamesAreEscaped)
{
    defineModule ("<DEFINITION ID=\"21\" NAME=\"A&amp;B&lt;1&gt;\" DESC=\"Escaped\" CAT1=\"TEST\"><IO G_1_T_0_IN=\"1\" IN_1_TO_64=\"TRUE\"/>"
                  "<DSP_PARAMETER ID=\"0\" NAME=\"P\" VT=\"3\" DEFAULT=\"x\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/></DEFINITION>");
    auto* module = make (21, 1);
    module->XsetCurrentValue (0, 255, 0, 0, juce::var ("\"quoted\" & <tagged>"));
    juce::String error;
    const auto target = file ("escaped.dspxml");
    ASSERT_TRUE (module->XexportCurrentValueToFile (target, error)) << error;
    EXPECT_TRUE (xmllintAccepts (target));
    auto* other = make (21, 2);
    ASSERT_TRUE (other->XimportCurrentValueFromFile (target, error)) << error;
    juce::var v;
    EXPECT_TRUE (other->XgetCurrentValuePreset()->XgetValue (0, 255, 0, 0, v));
    EXPECT_TEXT (v.toString(), "\"quoted\" & <tagged>");
}

} // namespace xmodulevaluefiletest
