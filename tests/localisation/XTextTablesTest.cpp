/*
 * Checks the generated label, message and tooltip tables, each with seven language columns,
 * against fixed expectations. The English column must match the fixture text. The empty cells of
 * every column must match exact row sets, whose sizes are stated as well. Edge line feeds and
 * blanks must be kept, and chosen cells must hold given translations. The lookups get and
 * XgetGuarded are then tested under each current language, which XsetCurrentLanguage sets for all
 * three tables; TearDown puts it back to English after each test.
 */
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include "localisation/XTextTables.h"
#include "localisation/TextTableFixture.h"

namespace xtexttablestest
{

namespace
{
// The values equal the column indexes of the tables and the language numbers passed to
// XsetCurrentLanguage.
enum Column { english, simplifiedChinese, traditionalChinese, german, italian, french, spanish };
const char* const columnName[7] = { "English", "Simplified Chinese", "Traditional Chinese", "German",
                                    "Italian", "French", "Spanish" };

using RowSet = std::set<int>;

// Parses "35, 51-53, 856-888" into a row set.
RowSet rowList (const char* text)
{
    RowSet rows;
    std::stringstream stream (text);
    std::string item;
    // Splits on commas; std::stoi skips the leading blank of items such as " 51-53". An item
    // without a dash is a single row. A range includes both ends, so "51-53" adds 51, 52 and 53.
    while (std::getline (stream, item, ','))
    {
        const auto dash = item.find ('-');
        const int first = std::stoi (item.substr (0, dash));
        const int last = dash == std::string::npos ? first : std::stoi (item.substr (dash + 1));
        for (int row = first; row <= last; ++row)
            rows.insert (row);
    }
    return rows;
}

// Takes the first set by value, so the callers' sets stay unchanged.
RowSet unite (RowSet a, const RowSet& b)
{
    a.insert (b.begin(), b.end());
    return a;
}

// Example: allRowsBut (889, { 569 }) holds 888 rows, every label row except 569.
RowSet allRowsBut (int numRows, const RowSet& kept)
{
    RowSet rows;
    for (int row = 0; row < numRows; ++row)
        if (kept.count (row) == 0)
            rows.insert (row);
    return rows;
}

// Rows in ascending order, separated by blanks; "none" when the set is empty, so failure messages
// always name both sides.
std::string describe (const RowSet& rows)
{
    std::string text;
    for (int row : rows)
        text += (text.empty() ? "" : " ") + std::to_string (row);
    return text.empty() ? "none" : text;
}

struct Table
{
    const char* name;
    const juce::String (*cells)[7];
    int numRows;
    // One entry per row; a nullptr entry accepts any non-empty English text (see
    // expectEnglishColumn).
    const char* const* expectedEnglish;
};

const Table labels { "label", XLabelText::C_LabelText, XLabelText::C_numRows, XTextTableFixture::C_labelEnglish };
const Table literals { "message", XLiteral::C_Literal, XLiteral::C_numRows, XTextTableFixture::C_literalEnglish };
const Table tooltips { "tooltip", XTooltips::C_Tooltips, XTooltips::C_numRows, XTextTableFixture::C_tooltipEnglish };

void expectEnglishColumn (const Table& table)
{
    for (int row = 0; row < table.numRows; ++row)
    {
        const auto& cell = table.cells[row][english];
        if (table.expectedEnglish[row] == nullptr)
            EXPECT_TRUE (cell.isNotEmpty()) << table.name << " row " << row << " needs an English text";
        else
            EXPECT_EQ (cell.toStdString(), std::string (table.expectedEnglish[row])) << table.name << " row " << row;
    }
}

// Compares the empty cells of every column with the expected sets; the stated count of each set
// guards the expectation itself.
void expectEmptyCells (const Table& table, const RowSet (&expected)[7], const int (&statedCount)[7])
{
    for (int column = 0; column < 7; ++column)
    {
        // Checked first, so a mistyped range in the expectation shows up as a count mismatch even
        // when the table agrees with it.
        EXPECT_EQ ((int) expected[column].size(), statedCount[column]) << table.name << " expectation, " << columnName[column];
        RowSet empty;
        for (int row = 0; row < table.numRows; ++row)
            if (table.cells[row][column].isEmpty())
                empty.insert (row);
        // Rows expected empty but holding text, and rows empty but not expected. Both sets must be
        // empty, so the empty cells must equal the expectation exactly.
        RowSet missing, extra;
        for (int row : expected[column])
            if (empty.count (row) == 0)
                missing.insert (row);
        for (int row : empty)
            if (expected[column].count (row) == 0)
                extra.insert (row);
        EXPECT_TRUE (missing.empty() && extra.empty())
            << table.name << " table, " << columnName[column] << ": rows that must be empty but hold a text: "
            << describe (missing) << "; rows that are empty but need a text: " << describe (extra);
    }
}

// Counts how many copies of character repeat at the start (or end) of text, stopping at the first
// other character. Example: two for leading line feeds in "\n\nSave".
int count (const juce::String& text, bool atEnd, juce::juce_wchar character)
{
    int n = 0;
    const int length = text.length();
    while (n < length && text[atEnd ? length - 1 - n : n] == character)
        ++n;
    return n;
}

// The whole run of blanks and line feeds at one edge; colons end it. Example: the trailing run of
// "Error removing device: " is " ", and that of "Model :" is empty.
juce::String edgeBlanks (const juce::String& text, bool atEnd)
{
    const int length = text.length();
    int n = 0;
    while (n < length && (text[atEnd ? length - 1 - n : n] == ' ' || text[atEnd ? length - 1 - n : n] == '\n'))
        ++n;
    return atEnd ? text.substring (length - n) : text.substring (0, n);
}

// Translations keep the line feeds at both edges of the English text; where callers join texts
// (wholeEdges), they keep the whole run of blanks and line feeds at both edges.
void expectEdgesKept (const Table& table, const RowSet& wholeEdgeRows)
{
    for (int row = 0; row < table.numRows; ++row)
    {
        const auto& source = table.cells[row][english];
        for (int column = 1; column < 7; ++column)
        {
            const auto& cell = table.cells[row][column];
            // Empty translations are skipped, because lookup shows the English text for them.
            if (cell.isEmpty())
                continue;
            if (wholeEdgeRows.count (row) != 0)
            {
                EXPECT_EQ (edgeBlanks (cell, false), edgeBlanks (source, false)) << table.name << " row " << row << ", " << columnName[column] << " (leading blanks/line feeds)";
                EXPECT_EQ (edgeBlanks (cell, true), edgeBlanks (source, true)) << table.name << " row " << row << ", " << columnName[column] << " (trailing blanks/line feeds)";
            }
            // Line-feed counts at both edges are checked for every row; whole blank runs only for
            // wholeEdgeRows.
            EXPECT_EQ (count (cell, false, '\n'), count (source, false, '\n')) << table.name << " row " << row << ", " << columnName[column] << " (leading line feeds)";
            EXPECT_EQ (count (cell, true, '\n'), count (source, true, '\n')) << table.name << " row " << row << ", " << columnName[column] << " (trailing line feeds)";
        }
    }
}

class TextTables : public ::testing::Test
{
protected:
    // The current language is shared by all three tables, so it is reset after each test.
    void TearDown() override { XTextTables::XsetCurrentLanguage (0); }
};
} // namespace

TEST_F (TextTables, LabelEnglishColumnMatchesEveryRow) { expectEnglishColumn (labels); }
TEST_F (TextTables, MessageEnglishColumnMatchesEveryRow) { expectEnglishColumn (literals); }
TEST_F (TextTables, TooltipEnglishColumnMatchesEveryRow) { expectEnglishColumn (tooltips); }

TEST_F (TextTables, LabelEmptyCellsPerLanguage)
{
    // Rows empty in every column, English included (see BlankRowsAreEmptyInEveryLanguage).
    const RowSet blankRows = rowList ("107, 108, 110, 125, 157, 158, 169, 303");
    const RowSet chinese = unite (blankRows, rowList ("35, 103, 132, 133, 137, 159, 603, 722, 856-888"));
    // One set per column, in Column order; the Italian column holds text only in row 569.
    const RowSet expected[7] = {
        blankRows,
        chinese,
        unite (chinese, rowList ("757")),
        unite (blankRows, rowList ("35, 51-53, 55-59, 103, 132, 133, 137, 153, 155, 156, 345, 484, 595-603, 630-641, 655, 657, 658, "
                                   "661-663, 674, 722, 789-795, 825-827, 841-888")),
        allRowsBut (889, { 569 }),
        unite (blankRows, rowList ("103, 132, 133, 137, 153, 155, 156, 344, 396, 597-603, 712-888")),
        unite (blankRows, rowList ("103, 132, 133, 137, 153, 155, 156, 313, 597-603, 712-888")),
    };
    // Example: the Simplified Chinese set is the 8 blank rows, 8 listed rows and 856 to 888 (33
    // rows), 49 in all. Traditional Chinese adds row 757, giving 50.
    expectEmptyCells (labels, expected, { 8, 49, 50, 113, 888, 201, 200 });
}

TEST_F (TextTables, MessageEmptyCellsPerLanguage)
{
    // 23 rows; 202-204 gives 3 and 420-432 gives 13. The English column's empty rows (171, 212,
    // 219, 297) are part of this set.
    const RowSet chinese = rowList ("23, 171, 202-204, 212, 217, 219, 297, 397, 420-432");
    const RowSet expected[7] = {
        rowList ("171, 212, 219, 297"),
        chinese,
        chinese,
        rowList ("23, 171, 201-204, 212, 219, 221, 228-231, 233, 235, 259, 290, 297, 312, 313, 315, 360, 361, 401-432"),
        allRowsBut (433, {}),
        rowList ("171, 201-204, 212, 219, 221, 254, 281-432"),
        rowList ("171, 201-204, 212, 219, 221, 281-432"),
    };
    expectEmptyCells (literals, expected, { 4, 23, 23, 55, 433, 161, 160 });
}

TEST_F (TextTables, TooltipEmptyCellsFollowTheColumnPattern)
{
    // Each tooltip row follows one column pattern: all languages but Italian, every column up to
    // German, Chinese only, or English only.
    const RowSet fiveLanguages = rowList ("0-33");
    const RowSet withGerman = rowList ("34-37, 39-71, 73-114, 116, 117, 119-142, 145-156, 160-162, 167-169, 171-178, 180-193");
    const RowSet chineseOnly = rowList ("72, 115, 118, 143, 144, 157-159, 163-166, 170, 179, 194-200");
    const RowSet englishOnly = rowList ("201-208");
    // The patterns and row 38 (English, Simplified Chinese, German) cover every row once.
    EXPECT_EQ (fiveLanguages.size() + withGerman.size() + chineseOnly.size() + englishOnly.size() + 1, 209u);

    const RowSet noSimplified = englishOnly;
    // Row 38 has English, Simplified Chinese and German only, so it also lacks Traditional
    // Chinese; this set holds 8 + 1 = 9 rows.
    const RowSet noTraditional = unite (englishOnly, { 38 });
    const RowSet noGerman = unite (englishOnly, chineseOnly);
    // Only rows 0 to 33 carry French and Spanish, so 209 - 34 = 175 rows are empty in both
    // columns.
    const RowSet onlyTheFirstRows = unite (withGerman, unite (chineseOnly, unite (englishOnly, { 38 })));
    const RowSet expected[7] = { {}, noSimplified, noTraditional, noGerman, allRowsBut (209, {}), onlyTheFirstRows, onlyTheFirstRows };
    expectEmptyCells (tooltips, expected, { 0, 8, 9, 29, 209, 175, 175 });
}

TEST_F (TextTables, FixedLabelTranslations)
{
    // cells[n] is column n + 1; "" means the cell must be empty, so lookup falls back to English.
    struct Row { int row; const char* cells[6]; };
    const Row rows[] = {
        { 35, { "", "", "", "", "Effacer", "Borrar" } },
        { 153, { "永不", "永不", "", "", "", "" } },
        { 155, { "小时", "小時", "", "", "", "" } },
        { 156, { "小时", "小時", "", "", "", "" } },
        { 159, { "", "", "Fähigkeit", "", "Capacité", "Capacidad" } },
        { 313, { "在线控制", "在線控制", "Control Online", "", "Contrôle Online", "" } },
        { 344, { "产品版本：", "產品版本：", "Produktversion", "", "", "Versión producto :" } },
        { 345, { "固定Dante名称。", "固定Dante名稱。", "", "", "Nom Dante Fixe", "Nombre Dante fijo." } },
        { 396, { "标题：", "標題：", "Titel :", "", "", "Título :" } },
        { 484, { "控制名", "控制名", "", "", "Nom Contrôle tierce partie", "Nombre Control Terceros" } },
        { 569, { "公司名称：", "公司名稱：", "Firmen :", "Firma : ", "Société :", "Empresa :" } },
    };
    for (const auto& r : rows)
        for (int column = 1; column < 7; ++column)
            EXPECT_EQ (XLabelText::C_LabelText[r.row][column], juce::String (juce::CharPointer_UTF8 (r.cells[column - 1])))
                << "label row " << r.row << ", " << columnName[column];
}

TEST_F (TextTables, FixedTooltipTranslations)
{
    struct Row { int row; const char* cells[6]; };
    const Row rows[] = {
        { 0, { "设备不在线！", "設備不在線！", "Gerät nicht Online!", "", "Appareil pas Online !", "¡Dispositivo no OnLine!" } },
        { 1, { "设备未准备！", "設備未準備", "noch kein Projekt hochgeladen!", "", "Aucun Projet chargé !", "¡Dispositivo no Preparado!" } },
        { 2, { "不支持此固件版本！", "不支持此固件版本！", "Diese Firmware wird nicht unterstützt!", "",
               "Non compatible avec cette version de firmware !", "¡No se soporta esta versión de firmware!" } },
        { 3, { "设备未登录！", "設備未登錄", "Passwortschutz!", "", "Protection par mot de passe !", "¡Dispositivo protegido con contraseña!" } },
        { 4, { "打开设备可控制DSP模块", "打開設備可控制DSP模塊", "Gerät öffnen um DSP Module einzustellen", "",
               "Ouvrir l'appareil pour installer les modules DSP.", "Abrir dispositivo para controlar módulos DSP" } },
        { 38, { "最大化窗口", "", "Fenster maximieren", "", "", "" } },
        { 43, { "对象内部的唯一ID，用于标识其父项中的对象。", "對象內部的唯一ID，用於標識其父項中的對象。",
                "Interne Objekt ID um es zu identifizieren.", "", "", "" } },
        { 72, { "包含图像（PNG格式）的文件。", "包含圖像（PNG格式）的文件。", "", "", "", "" } },
        { 201, { "", "", "", "", "", "" } },
    };
    for (const auto& r : rows)
        for (int column = 1; column < 7; ++column)
            EXPECT_EQ (XTooltips::C_Tooltips[r.row][column], juce::String (juce::CharPointer_UTF8 (r.cells[column - 1])))
                << "tooltip row " << r.row << ", " << columnName[column];
}

TEST_F (TextTables, TranslationsKeepTheEdgesCallersJoinAt)
{
    // Label rows that callers complete with a letter, number, name or another row.
    expectEdgesKept (labels, rowList ("161, 162, 168, 284, 285, 338, 499, 505, 506, 626, 647, 722, 767, 770, 771, 826"));
    // Every message and tooltip row keeps its whole blank and line-feed edges; among the labels,
    // only the listed rows must.
    expectEdgesKept (literals, allRowsBut (433, {}));
    expectEdgesKept (tooltips, allRowsBut (209, {}));

    // Row 499 is closed by the object's name and a double quote.
    for (int column = 0; column < 7; ++column)
        if (XLabelText::C_LabelText[499][column].isNotEmpty())
        {
            // English included: every non-empty column of row 499 must end in colon, blank, double
            // quote.
            EXPECT_TRUE (XLabelText::C_LabelText[499][column].endsWith (": \"")) << columnName[column];
        }
}

// get returns the cell of the current language, or the English cell when that one is empty.
// Example: French label 153 is empty, so it reads "never". German label 313 has its own text and
// reads "Control Online", while Spanish falls back.
TEST_F (TextTables, LookupFallsBackToEnglishPerCell)
{
    enum Kind { label, tooltip };
    struct Case { Column language; Kind kind; int row; const char* expected; };
    const Case cases[] = {
        { french, label, 153, "never" },
        { french, label, 35, "Effacer" },
        { german, label, 35, "Clear" },
        { spanish, label, 313, "Online Control" },
        { german, label, 313, "Control Online" },
        { german, tooltip, 0, "Gerät nicht Online!" },
        { german, tooltip, 43, "Interne Objekt ID um es zu identifizieren." },
        { german, tooltip, 72, "Image file in O/S that contains the image (PNG format)." },
        { traditionalChinese, tooltip, 38, "Maximize Window" },
        { simplifiedChinese, tooltip, 38, "最大化窗口" },
        { french, tooltip, 34, "Edit Project Web Interface Configuration" },
    };
    for (const auto& c : cases)
    {
        XTextTables::XsetCurrentLanguage ((juce::uint32) c.language);
        const auto& text = c.kind == label ? XLabelText::get (c.row) : XTooltips::get (c.row);
        EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 (c.expected))) << columnName[c.language] << " row " << c.row;
    }
}

TEST_F (TextTables, ItalianShowsEnglishExceptLabel569)
{
    // Only label row 569 has an Italian cell, so every other row of every table reads as English.
    XTextTables::XsetCurrentLanguage (italian);
    for (int row = 0; row < XLabelText::C_numRows; ++row)
        EXPECT_EQ (XLabelText::get (row), row == 569 ? juce::String ("Firma : ") : XLabelText::C_LabelText[row][english]) << row;
    for (int row = 0; row < XLiteral::C_numRows; ++row)
        EXPECT_EQ (XLiteral::get (row), XLiteral::C_Literal[row][english]) << row;
    for (int row = 0; row < XTooltips::C_numRows; ++row)
        EXPECT_EQ (XTooltips::get (row), XTooltips::C_Tooltips[row][english]) << row;
}

// Their English cells are empty too, so the fallback also yields nothing.
TEST_F (TextTables, BlankRowsAreEmptyInEveryLanguage)
{
    for (juce::uint32 language = 0; language < 7; ++language)
    {
        XTextTables::XsetCurrentLanguage (language);
        for (int row : { 107, 108, 110, 125, 157, 158, 169, 303 })
            EXPECT_TRUE (XLabelText::get (row).isEmpty()) << "label " << row << ", " << columnName[language];
        for (int row : { 171, 212, 219, 297 })
            EXPECT_TRUE (XLiteral::get (row).isEmpty()) << "message " << row << ", " << columnName[language];
    }
}

TEST_F (TextTables, GuardedLookupGivesFallbackPastTheLastRow)
{
    // English and two translated columns; the fallback texts are the same in each.
    for (juce::uint32 language : { 0u, 3u, 5u })
    {
        XTextTables::XsetCurrentLanguage (language);
        // 888 is the last label row and 208 the last tooltip row; rows past the end give a
        // per-table fallback text instead of an out-of-range read, and 0xffffffff as well.
        EXPECT_EQ (XLabelText::XgetGuarded (888), XLabelText::get (888));
        EXPECT_EQ (XLabelText::XgetGuarded (889), juce::String ("*** Unknown ***"));
        EXPECT_EQ (XLabelText::XgetGuarded (0xffffffffu), juce::String ("*** Unknown ***"));
        EXPECT_EQ (XTooltips::XgetGuarded (208), juce::String ("The tag name for the wire. This need to be unique for each outgoing signal point"));
        EXPECT_EQ (XTooltips::XgetGuarded (209), juce::String ("*** Unknown Message ***"));
    }
    XTextTables::XsetCurrentLanguage (0);
    EXPECT_EQ (XLabelText::XgetGuarded (888), juce::String ("Resume wire as normal wire"));
}

TEST_F (TextTables, LanguageOutsideTheColumnsGivesEnglish)
{
    // A language past the seven columns sets every table's current language to 0 rather than
    // selecting a column that does not exist.
    XTextTables::XsetCurrentLanguage (7);
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 0u);
    EXPECT_EQ (XLiteral::C_CurrentLanguage, 0u);
    EXPECT_EQ (XTooltips::C_CurrentLanguage, 0u);
    EXPECT_EQ (XTooltips::get (0), juce::String ("Device not Online!"));
}

} // namespace xtexttablestest
