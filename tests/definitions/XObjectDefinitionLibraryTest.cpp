/*
 * Tests the definition library containers: loading library XML text, refusing and logging
 * duplicate IDs and names, ownership of added, refused and retired definitions, and the order of
 * the ID and description lists. XCountedDefinition keeps a static count of live instances, so each
 * test can see exactly when the library deletes what it holds. expectedOrder replays the same
 * inserts into a JUCE HashMap and takes that map's iteration order, because the library's ID list
 * follows its own hash table rather than insertion order. Tests that count log lines call
 * D::useDataFolder first.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraries.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XSimpleDefinitions.h"

namespace xobjectdefinitionlibrarytest
{

using D = XDefinitionTestData;

namespace
{
    // Counts its live instances, so that tests can see deletions.
    struct XCountedDefinition : public XObjectDefinition
    {
        // Sets the inherited id and name fields directly and bumps alive, so alive always equals
        // instances constructed minus destroyed, stack objects included.
        XCountedDefinition (juce::uint32 id, const juce::String& n) { definitionID = id; name = n; ++alive; }
        ~XCountedDefinition() override { --alive; }
        static int alive;
    };
    int XCountedDefinition::alive = 0;

    // The iteration order of a JUCE hash map of the same inserts: the order the id list shows.
    juce::Array<int> expectedOrder (const juce::Array<int>& inserted)
    {
        // Starts at 101 slots, the size the ID list's slot order in FileShapes is traced against;
        // the comparison holds only while the library's table starts and grows the same way.
        juce::HashMap<int, int> map (101);
        for (auto id : inserted)
            map.set (id, id);
        juce::Array<int> order;
        // The JUCE iterator walks slot by slot, which gives the order the ID list is expected to
        // match.
        for (juce::HashMap<int, int>::Iterator it (map); it.next();)
            order.add (it.getKey());
        return order;
    }
}

TEST (XObjectDefinitionLibrary, LoadStopsAtTheFirstRefusedDefinition)
{
    D::useDataFolder();
    XContainerDefinitionLibrary library;
    // The third record has no ID, so it is refused and loading stops there: the call returns
    // false, the first two stay loaded and ID 4 is never read.
    EXPECT_FALSE (library.XloadLibraryText (D::libraryText (
        "<DEFINITION ID=\"1\" NAME=\"a\"/><DEFINITION ID=\"2\" NAME=\"b\"/><DEFINITION NAME=\"c\"/><DEFINITION ID=\"4\" NAME=\"d\"/>"), "t"));
    EXPECT_EQ (library.XgetNumDefinitions(), 2);
    EXPECT_EQ (library.XfindDefinition (4u), nullptr);
    EXPECT_NE (dynamic_cast<XContainerDefinition*> (library.XfindDefinition (1u)), nullptr);
    // Exactly one refusal line: the load stops at the first refused record, so nothing after it is
    // logged.
    EXPECT_EQ (D::countLogLines ("XContainerDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"), 1);
}

TEST (XObjectDefinitionLibrary, DuplicatesByIDAndByName)
{
    D::useDataFolder();
    XControlDefinitionLibrary library;
    EXPECT_TRUE (library.XloadLibraryText (D::libraryText (
        "<DEFINITION ID=\"7\" NAME=\"first\"/><DEFINITION ID=\"7\" NAME=\"other\"/>"
        "<DEFINITION ID=\"8\" NAME=\"first\"/><DEFINITION ID=\"9\" NAME=\"FIRST\"/>"), "t"));
    // The second ID 7 is refused outright, but ID 8 is kept despite repeating the name "first", so
    // three remain: 7, 8 and 9.
    EXPECT_EQ (library.XgetNumDefinitions(), 3);
    EXPECT_EQ (library.XfindDefinition (7u)->name, "first");
    EXPECT_EQ (library.XfindDefinition ("other"), nullptr);
    EXPECT_EQ (library.XfindDefinition (8u)->name, "first");
    // Name lookup keeps pointing at the first holder of a name; a later duplicate name is logged
    // but does not take over the lookup.
    EXPECT_EQ (library.XfindDefinition ("first")->definitionID, 7u);
    // Names are matched case-sensitively, so "FIRST" is a separate entry from "first".
    EXPECT_EQ (library.XfindDefinition ("FIRST")->definitionID, 9u);
    EXPECT_EQ (D::countLogLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=7"), 1);
    EXPECT_EQ (D::countLogLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=first"), 1);
}

TEST (XObjectDefinitionLibrary, OwnershipRefusedRemovedAndCleanedUp)
{
    D::useDataFolder();
    XCountedDefinition::alive = 0;
    {
        XEditorDefinitionLibrary library;
        auto* a = new XCountedDefinition (1, "a");
        auto* b = new XCountedDefinition (2, "b");
        // A successful add hands ownership to the library, which now deletes these at cleanup.
        EXPECT_TRUE (library.xaddDefinition (a));
        EXPECT_TRUE (library.xaddDefinition (b));
        // A refused duplicate ID is deleted at once, not leaked.
        EXPECT_FALSE (library.xaddDefinition (new XCountedDefinition (1, "dup")));
        EXPECT_EQ (XCountedDefinition::alive, 2);

        // Removing twice retires the definition only once; the second call finds nothing to
        // remove, so the retired count stays at 1.
        library.xremoveDefinition (a);
        library.xremoveDefinition (a);
        EXPECT_EQ (library.XfindDefinition (1u), nullptr);
        EXPECT_EQ (library.XfindDefinition ("a"), nullptr);
        EXPECT_EQ (library.XgetNumRetired(), 1);
        EXPECT_EQ (XCountedDefinition::alive, 2);  // still valid for whoever points at it

        // A definition the library never held is not adopted.
        XCountedDefinition foreign (3, "f");
        // The library never held this one, so removing it neither retires nor deletes it.
        library.xremoveDefinition (&foreign);
        EXPECT_EQ (library.XgetNumRetired(), 1);

        library.xaddDefinition (nullptr);
        library.xremoveDefinition (nullptr);
        EXPECT_EQ (D::countLogLines ("XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping"), 1);
        EXPECT_EQ (D::countLogLines ("XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping"), 1);

        // Cleanup deletes both held and retired definitions: alive drops from 3 (b, retired a and
        // the stack one) to 1.
        library.XcleanupLibraries();
        EXPECT_EQ (XCountedDefinition::alive, 1);  // only the stack one
        EXPECT_EQ (library.XgetNumDefinitions(), 0);
        EXPECT_EQ (library.XgetNumRetired(), 0);
        library.xaddDefinition (new XCountedDefinition (5, "e"));
    }
    EXPECT_EQ (XCountedDefinition::alive, 0);
}

TEST (XObjectDefinitionLibrary, RemovingASecondNameHolderKeepsTheFirstFindable)
{
    XEditorDefinitionLibrary library;
    auto* first = new XCountedDefinition (1, "same");
    auto* second = new XCountedDefinition (2, "same");
    library.xaddDefinition (first);
    library.xaddDefinition (second);
    // The second holder of "same" never took the name lookup, so removing it must leave the lookup
    // on the first.
    library.xremoveDefinition (second);
    EXPECT_EQ (library.XfindDefinition ("same"), first);
    // Deletes first, which is still held, and second, which is retired.
    library.XcleanupLibraries();
}

TEST (XObjectDefinitionLibrary, FileShapes)
{
    XSystemComponentDefinitionLibrary library;
    // Other root: true, nothing loaded.
    EXPECT_TRUE (library.XloadLibraryText ("<OTHER><LIBRARY><DEFINITION ID=\"1\" NAME=\"x\"/></LIBRARY></OTHER>", "t"));
    EXPECT_EQ (library.XgetNumDefinitions(), 0);
    // Lower-case tags load; definitions outside LIBRARY and other children are skipped.
    EXPECT_TRUE (library.XloadLibraryText ("<velmar><DEFINITION ID=\"9\" NAME=\"outside\"/><library><definition ID=\"1\" NAME=\"x\"/>"
                                           "<OTHER ID=\"2\"/><!-- c --></library><Library><Definition ID=\"3\" NAME=\"y\"/></Library></velmar>", "t"));
    // Only IDs 1 and 3, read inside the lower- and mixed-case LIBRARY elements, are loaded; the
    // list is compared to the hash order, not to the file order.
    EXPECT_EQ (library.XgetDefinitionIDList(), expectedOrder ({ 1, 3 }));
    // One description per loaded ID, even though neither record has a DESC.
    EXPECT_EQ (library.XgetDefinitionDescriptionList().size(), 2);

    // Slot by slot (ID modulo 101), the latest insert first within a slot.
    XSystemComponentDefinitionLibrary slots;
    slots.XloadLibraryText (D::libraryText ("<DEFINITION ID=\"1\" NAME=\"a\"/><DEFINITION ID=\"102\" NAME=\"b\"/>"
                                            "<DEFINITION ID=\"5\" NAME=\"c\"/>"), "t");
    // 1 and 102 both fall in slot 1 (102 mod 101 = 1), where the later 102 comes first; 5 sits in
    // slot 5, so the list is 102, 1, 5.
    EXPECT_EQ (slots.XgetDefinitionIDList(), juce::Array<int> ({ 102, 1, 5 }));

    XSystemComponentDefinitionLibrary empty;
    EXPECT_TRUE (empty.XgetDefinitionIDList().isEmpty());
}

TEST (XObjectDefinitionLibrary, IDListFollowsTheGrownHashTable)
{
    XEditorDefinitionLibrary library;
    juce::Array<int> inserted;
    juce::String definitions;
    // Two hundred IDs from 1000 to 8363 in steps of 37: enough entries to grow the table past 101
    // slots, so the order can only be predicted by replaying the inserts.
    for (int i = 0; i < 200; ++i)
    {
        const int id = 1000 + i * 37;
        inserted.add (id);
        definitions << "<DEFINITION ID=\"" << id << "\" NAME=\"n" << i << "\" DESC=\"d" << id << "\"/>";
    }
    EXPECT_TRUE (library.XloadLibraryText (D::libraryText (definitions), "t"));
    const auto ids = library.XgetDefinitionIDList();
    EXPECT_EQ (ids.size(), 200);
    EXPECT_EQ (ids, expectedOrder (inserted));
    const auto descriptions = library.XgetDefinitionDescriptionList();
    // The description list runs parallel to the ID list: entry i belongs to ids[i].
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (descriptions[i], "d" + juce::String (ids[i]));
}

TEST (XObjectDefinitionLibrary, LenientParsingOfEmbeddedFiles)
{
    D::useDataFolder();
    // A misspelt closing tag ends the current element; a bare "<" stays in an attribute value.
    const juce::String text = D::libraryText (
        "<DEFINITION ID=\"30\" NAME=\"MOD\"><DSP_ORVANE_MIPS MIPS_BASE=\"5\"></DSP_ORVANE_MISP>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"p\"/></DEFINITION>"
        "<DEFINITION ID=\"31\" NAME=\"cmp\" DESC=\"a < b\"><CTL_PARAMETER ID=\"0\" STR_0=\"x<y\" MAP_STR=\"TRUE\" D_MAX=\"0\"/></DEFINITION>");
    XDSPDefinitionLibrary library;
    EXPECT_TRUE (library.XloadLibraryText (text, "fixture"));
    auto* module = dynamic_cast<XDSPModuleDefinition*> (library.XfindDefinition (30u));
    ASSERT_NE (module, nullptr);
    // The misspelt close still ends the resource element, so DSP_PARAMETER is read as the
    // definition's next child and gives one parameter.
    EXPECT_EQ (module->resources[1].mipsBase, 5);
    EXPECT_EQ (module->parameters.size(), 1);
    auto* logic = dynamic_cast<XDSPModuleDefinition*> (library.XfindDefinition (31u));
    ASSERT_NE (logic, nullptr);
    EXPECT_EQ (logic->description, "a < b");
    // With MAP_STR set, raw value 0 displays STR_0 verbatim, the bare "<" included.
    EXPECT_EQ (logic->XgetParameterDefinition (0)->XconvertRawValueToDisplayString (0), "x<y");
    // Lenient parsing logs nothing at all.
    EXPECT_EQ (D::logLines().size(), 0);
}

TEST (XObjectDefinitionLibrary, BrokenOrMissingResources)
{
    D::useDataFolder();
    XDSPDefinitionLibrary library;
    // A resource name that finds nothing, a null name and truncated text all return false.
    EXPECT_FALSE (library.XloadLibraryXML ("VelmarNoSuchConf_xml"));
    EXPECT_FALSE (library.XloadLibraryXML (nullptr));
    EXPECT_FALSE (library.XloadLibraryText ("<VELMAR><LIBRARY", "broken"));
    // The failure line names the resource, or the source name given to XloadLibraryText, as
    // "broken" is on the next line.
    EXPECT_EQ (D::countLogLines ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:VelmarNoSuchConf_xml *** Error : "), 1);
    EXPECT_EQ (D::countLogLines ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:broken *** Error : "), 1);
    EXPECT_EQ (library.XgetNumDefinitions(), 0);
}

} // namespace xobjectdefinitionlibrarytest
