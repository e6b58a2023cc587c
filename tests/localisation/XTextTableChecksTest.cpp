/*
 * Checks the text-table generator script from outside, as a child process run on a scratch folder
 * of hand-made tab-separated files. Each case is one translated cell with the finding the
 * generator must report for it, or nullptr when the cell must pass. tableFile turns the cases into
 * a table file whose row numbers match the case indexes. expectFindings then looks up each case in
 * the combined output by file, line, row and language. SetUp must run before write or generate,
 * because it creates the folder and the glossary, timezone and fixed-cell files the generator
 * reads.
 */
#include <gtest/gtest.h>
#include <iterator>
#include <vector>
#include "support/TestEnvironment.h"
#include "support/XProcessRunner.h"

namespace xtexttablecheckstest
{

// The text-table generator refuses translated cells that leave the glossary or lose the blanks,
// colons, line feeds (and, in messages, double quotes) at the edges of their English text.
namespace
{
// Indexed by a case's column: 0 is the English column and 1 to 6 the translated ones, in the order
// of the table header written by tableFile.
const char* const languageCode[7] = { "en", "zh_CN", "zh_TW", "de", "it", "fr", "es" };

// A glossary of its own, so the cases below do not move with the project's glossary.
const char* const glossary =
    "concept\ten\tzh_CN\tzh_TW\tde\tit\tfr\tes\n"
    "preset\tpreset\t预设\t預設集\tPreset\tpreset\tpréréglage (not preset)\tpreajuste (not preset)\n"
    "default\tdefault\t默认\t預設\tStandard\tpredefinito\tpar défaut\tpredeterminado\n"
    "device\tdevice\t设备\t裝置 (not 設備)\tGerät\tdispositivo\tappareil\tdispositivo\n"
    "configuration\tconfiguration, config\t配置\t組態 (not 配置)\tKonfiguration/Konfig\tconfigurazione\tconfiguration/config\tconfiguración/config\n";

// One case: an English source text and a single translation, placed in one language column of its
// own row.
struct Cell
{
    const char* english;
    // 1 to 6, an index into languageCode; all other translated cells of the row are left empty.
    int column;
    const char* text;
    const char* finding; // nullptr: the cell is right
};

// One row per case; row 0 is listed as a given cell.
const Cell tooltipCases[] = {
    { "Device not Online!", 2, "設備不在線！", nullptr },
    { "Load Preset", 5, "Charger le preset", "uses 'preset'; the glossary term for 'preset' is 'préréglage'" },
    { "Load Preset", 5, "Charger le préréglage", nullptr },
    { "Load Preset", 2, "載入預設", "does not use the glossary term '預設集' for 'preset'" },
    { "Restore Default", 2, "還原預設集", "does not use the glossary term '預設' for 'default'" },
    { "Restore Default", 2, "還原預設值", nullptr },
    { "Device busy", 2, "設備忙碌", "uses '設備'; the glossary term for 'device' is '裝置'" },
    { "Device busy", 3, "Einheit beschäftigt", "does not use the glossary term 'Gerät' for 'device'" },
    { "Remove all offline Devices", 3, "Alle Offline-GERÄTE entfernen", nullptr },
    { "Clear Config", 3, "Konfig. löschen", nullptr },
    { "Clear Config", 1, "清除设置", "does not use the glossary term '配置' for 'configuration'" },
    { "Model :", 1, "型号：", nullptr },
    { "Model :", 5, "Modèle :", nullptr },
    { "Model :", 3, "Modell", "does not keep the blanks, colons and line feeds at the edges of the English text" },
    { "Error removing device: ", 3, "Fehler beim Entfernen des Geräts:", "does not keep the blanks, colons and line feeds" },
    { "Error removing device: ", 5, "Erreur lors du retrait de l'appareil : ", nullptr },
    { "\\nDo you want to proceed?", 6, "¿Desea continuar?", "does not keep the blanks, colons and line feeds" },
    { "Save :\\n", 1, "保存：\\n", nullptr },
};

// Callers put names between the double quotes that messages carry at their edges.
const Cell messageCases[] = {
    { "Device \\\"", 1, "设备 \\\"", nullptr },
    { "\\\" is not mapped", 3, "ist nicht zugeordnet", "does not keep the double quotes at the edges of the English text" },
};

// Builds a table file with the full header and one line per case: its index, its English text, and
// its text in only its own column. Example: case 1 ("Load Preset", column 5) becomes "1", "Load
// Preset", four empty fields, "Charger le preset" and one more empty field, joined by tabs.
juce::String tableFile (const Cell* cells, size_t count)
{
    juce::String text ("row\ten\tzh_CN\tzh_TW\tde\tit\tfr\tes\n");
    for (size_t row = 0; row < count; ++row)
    {
        // The first field is the row number that fixed_cells.tsv and the generator's report refer
        // to, so case indexes and row numbers stay equal.
        juce::StringArray fields { juce::String ((int) row), juce::CharPointer_UTF8 (cells[row].english) };
        for (int column = 1; column < 7; ++column)
            fields.add (column == cells[row].column ? juce::String (juce::CharPointer_UTF8 (cells[row].text)) : juce::String());
        text << fields.joinIntoString ("\t") << "\n";
    }
    return text;
}

class TextTableChecks : public ::testing::Test
{
protected:
    // Every test starts from the same folder: an empty timezone table, the local glossary, and
    // tooltip row 0 in zh_TW marked as a fixed cell. That mark is why case 0 passes although it
    // uses the word the glossary rules out.
    void SetUp() override
    {
        data = XTestEnvironment::home().getChildFile ("texttabledata");
        ASSERT_TRUE (data.createDirectory().wasOk());
        write ("timezones.tsv", "row\tlabel\tflag\trule\n");
        write ("glossary.tsv", juce::CharPointer_UTF8 (glossary));
        write ("fixed_cells.tsv", "table\trow\tlanguages\ntooltip\t0\tzh_TW\n");
    }
    // Deletes the folder so files written by one test never reach the next.
    void TearDown() override { data.deleteRecursively(); }

    void write (const char* name, const juce::String& text)
    {
        // Written without a byte-order mark and with plain line feeds, so the line numbers the
        // generator reports match the rows tableFile wrote.
        ASSERT_TRUE (data.getChildFile (name).replaceWithText (text, false, false, "\n"));
    }

    // Runs the generator on the fixture folder; returns its exit code, output in report.
    int generate (juce::String& report)
    {
        // The script is found in the tools folder next to the test source directory.
        const auto tool = juce::File (STARHARBOR_TEST_SOURCE_DIR).getSiblingFile ("tools").getChildFile ("gen_text_tables.py");
        juce::ChildProcess process;
        // -1 on a failed start or a timeout cannot equal the 0 or 1 the tests expect, so either
        // case fails the test.
        if (! process.start (juce::StringArray { XdebianPython(), tool.getFullPathName(), "--data-dir", data.getFullPathName(),
                                                 "--output", data.getChildFile ("out.cpp").getFullPathName() },
                             juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return -1;
        // Reads both streams until the process closes them, then waits at most 60 seconds for its
        // exit code.
        report = process.readAllProcessOutput();
        return process.waitForProcessToFinish (60000) ? (int) process.getExitCode() : -1;
    }

    // Each case's finding is reported at its file and line, and a right cell is not reported.
    static void expectFindings (const juce::String& report, const char* file, const char* table, const Cell* cells, size_t count)
    {
        const auto lines = juce::StringArray::fromLines (report);
        for (size_t row = 0; row < count; ++row)
        {
            const juce::String where = juce::String (file) + ":" + juce::String ((int) row + 2) + ": " + table + " row " + juce::String ((int) row) + ", "
                                     + languageCode[cells[row].column] + " cell ";
            const juce::String finding = cells[row].finding == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (cells[row].finding));
            bool reported = false, expectedFound = false;
            for (const auto& line : lines)
                if (line.contains (where))
                {
                    reported = true;
                    // Findings are matched as substrings, so a shortened finding such as "does not
                    // keep the blanks, colons and line feeds" matches the full message.
                    expectedFound = expectedFound || (finding.isNotEmpty() && line.contains (finding));
                }
            // A right cell must not appear on any line; a wrong one needs at least one line that
            // names both its place and its finding.
            if (finding.isEmpty())
                EXPECT_FALSE (reported) << table << " row " << row << " is right but was reported:\n" << report;
            else
                EXPECT_TRUE (expectedFound) << table << " row " << row << " needs \"" << finding << "\":\n" << report;
        }
    }

    juce::File data;
};
} // namespace

// Any finding makes the generator exit with 1 without writing out.cpp; every case in both files
// must still be reported.
TEST_F (TextTableChecks, ReportEveryCellThatLeavesTheGlossaryOrLosesItsEdges)
{
    write ("tooltips.tsv", tableFile (tooltipCases, std::size (tooltipCases)));
    write ("messages.tsv", tableFile (messageCases, std::size (messageCases)));
    juce::String report;
    EXPECT_EQ (generate (report), 1) << report;
    EXPECT_FALSE (data.getChildFile ("out.cpp").exists());
    expectFindings (report, "tooltips.tsv", "tooltip", tooltipCases, std::size (tooltipCases));
    expectFindings (report, "messages.tsv", "message", messageCases, std::size (messageCases));
}

TEST_F (TextTableChecks, RightAndGivenCellsPass)
{
    // Keeps only the cases without a finding, in their order, so the fixed cell stays first.
    std::vector<Cell> right;
    for (const auto& cell : tooltipCases)
        if (cell.finding == nullptr)
            right.push_back (cell);
    ASSERT_STREQ (right.front().text, "設備不在線！"); // the given cell stays row 0
    write ("tooltips.tsv", tableFile (right.data(), right.size()));
    juce::String report;
    EXPECT_EQ (generate (report), 0) << report;
    EXPECT_TRUE (data.getChildFile ("out.cpp").existsAsFile());
}

// Only row 0 is written, and it is a fixed cell, so a failure here can come only from the
// glossary.
TEST_F (TextTableChecks, MalformedGlossaryStopsTheBuild)
{
    write ("tooltips.tsv", tableFile (tooltipCases, 1));
    const char* const glossaries[] = {
        // a variant that every right cell contains
        "concept\ten\tzh_CN\tzh_TW\tde\tit\tfr\tes\npreset\tpreset\t预设\t預設集 (not 預設)\tPreset\tpreset\tpréréglage\tpreajuste\n",
        // a missing language
        "concept\ten\tzh_CN\tzh_TW\tde\tit\tfr\tes\npreset\tpreset\t预设\t預設集\tPreset\tpreset\tpréréglage\n",
    };
    // Each glossary in turn replaces the file; both must stop the build and be reported at their
    // first data line.
    for (const char* text : glossaries)
    {
        write ("glossary.tsv", juce::CharPointer_UTF8 (text));
        juce::String report;
        EXPECT_EQ (generate (report), 1) << report;
        EXPECT_TRUE (report.contains ("glossary.tsv:2:")) << report;
    }
}

} // namespace xtexttablecheckstest
