/*
 * Checks the module preset object the factory builds for ID 230000. It covers its empty start, how
 * four byte-sized indices pack into one 32-bit key, setting, reading, adding and removing values
 * with their type codes, applying one preset onto another, copying, cloning, preset number limits,
 * and its XML form written and read. Values live in records found by packed key, and each record
 * has a type code that follows the value it holds. makePreset, write and read wrap the factory,
 * XupdateXML and XloadXML, and key wraps XModuleValue::XpackKey. The last test checks the global
 * copy buffer held by XCompilableComponent.
 */
#include "modules/ModuleTestSupport.h"

namespace xmodulepresettest
{

using namespace moduletest;

namespace
{
    // Ownership moves from the base-typed holder to an XModulePreset holder after the cast is
    // checked.
    std::unique_ptr<XModulePreset> makePreset()
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (230000, nullptr, nullptr));
        auto* preset = dynamic_cast<XModulePreset*> (object.get());
        EXPECT_NE (preset, nullptr);
        object.release();
        return std::unique_ptr<XModulePreset> (preset);
    }

    juce::String write (XModulePreset& preset, const juce::File& file)
    {
        return writeToText (file, [&] (juce::FileOutputStream* s) { return preset.XupdateXML (s, true, false, false); });
    }

    // Both the parse and the load must succeed, so every text passed here has to be loadable,
    // including texts whose PRESET has no DEF_ID.
    std::unique_ptr<XModulePreset> read (const juce::String& text)
    {
        auto element = juce::XmlDocument::parse (text);
        EXPECT_NE (element, nullptr) << text;
        auto preset = makePreset();
        EXPECT_TRUE (preset->XloadXML (element.get()));
        return preset;
    }

    // Each index is narrowed to one byte before packing, so a value above 255 wraps, 256 becoming
    // 0, before XpackKey sees it.
    juce::int32 key (int mt, int c, int a, int p)
    {
        return XModuleValue::XpackKey ((juce::uint8) mt, (juce::uint8) c, (juce::uint8) a, (juce::uint8) p);
    }
}

class XModulePresetTest : public ModuleTest {};

TEST_F (XModulePresetTest, FactoryMakesAnEmptyPresetWithoutGuiCounterpart)
{
    auto preset = makePreset();
    EXPECT_EQ (preset->objectID, 230000);
    // A factory-made preset has no GUI object, number 0 and no values.
    EXPECT_EQ (preset->guiObjectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (preset->presetNumber, 0);
    EXPECT_EQ (preset->XgetNumValues(), 0);
}

TEST_F (XModulePresetTest, PackedKeysAndTheirBytes)
{
    // Most significant byte first; a module type of 128 or more gives a negative key.
    EXPECT_EQ ((juce::uint32) key (3, 1, 0, 7), 0x03010007u);
    // 200 is c8 in hex, so the packed key c8010203 has its top bit set and reads as negative in an
    // int32; unpacking must still give back 200.
    EXPECT_LT (key (200, 1, 2, 3), 0);
    const auto d = XModuleValue::XunpackKey (key (200, 1, 2, 3));
    EXPECT_EQ ((int) d.moduleType, 200);
    EXPECT_EQ ((int) d.channel, 1);
    EXPECT_EQ ((int) d.aux, 2);
    EXPECT_EQ ((int) d.param, 3);

    auto preset = makePreset();
    // The four-index overloads of XsetValue and XgetValue reach the same record as the packed key,
    // as the removal by key shows.
    ASSERT_TRUE (preset->XsetValue (200, 1, 2, 3, juce::var (5)));
    juce::var out;
    EXPECT_TRUE (preset->XgetValue (200, 1, 2, 3, out));
    EXPECT_EQ ((int) out, 5);
    EXPECT_TRUE (preset->XremoveValue (key (200, 1, 2, 3)));

    // A missing key reported in the log begins with c8.
    auto target = makePreset();
    preset->XsetValue (200, 1, 2, 3, juce::var (1));
    // The target is empty, so the key is missing there and the applied value is logged rather than
    // added.
    preset->XapplyPreset (target.get());
    EXPECT_TRUE (logLines().contains ("XModulePreset::XapplyPreset: Error applying preset value key:c8010203"));
}

TEST_F (XModulePresetTest, SetGetAddRemoveAndValueTypes)
{
    auto preset = makePreset();
    ASSERT_TRUE (preset->XsetValue (key (1, 0, 0, 2), juce::var (7)));
    EXPECT_EQ (preset->XfindValue (key (1, 0, 0, 2))->valueType, 0);

    // A string on a key that held an integer changes the type to 3; the record stays.
    auto* record = preset->XfindValue (key (1, 0, 0, 2));
    EXPECT_TRUE (preset->XsetValue (key (1, 0, 0, 2), juce::var ("text")));
    EXPECT_EQ (preset->XfindValue (key (1, 0, 0, 2)), record);
    EXPECT_EQ (record->valueType, 3);

    // Type codes by value: 0 for int and int64, 1 for bool, 2 for double, 3 for string, and 4 for
    // both a void var and binary data.
    const struct { juce::var value; int type; } types[] = {
        { juce::var (1), 0 }, { juce::var ((juce::int64) 1), 0 }, { juce::var (true), 1 }, { juce::var (1.5), 2 },
        { juce::var ("s"), 3 }, { juce::var(), 4 }, { juce::var (juce::MemoryBlock ("ab", 2)), 4 } };
    for (const auto& t : types)
        EXPECT_EQ (XModulePreset::XgetValueTypeOf (t.value), t.type);

    // A missing key leaves the caller's value; removing it logs.
    juce::var kept ("unchanged");
    EXPECT_FALSE (preset->XgetValue (9, 9, 9, 9, kept));
    EXPECT_TEXT (kept.toString(), "unchanged");
    EXPECT_FALSE (preset->XremoveValue (key (9, 9, 9, 9)));
    EXPECT_TRUE (logLines().contains ("XModulePreset::XremoveValue: Error removing DSP value from preset"));

    // A record whose key is taken stays the caller's; a null one is refused.
    auto duplicate = std::make_unique<XModuleValue>();
    duplicate->description = XModuleValue::XunpackKey (key (1, 0, 0, 2));
    EXPECT_FALSE (preset->XaddValue (duplicate.get()));
    // Even though it was refused, the record's key has been packed from its description to key (1,
    // 0, 0, 2).
    EXPECT_EQ (duplicate->key, key (1, 0, 0, 2));
    EXPECT_FALSE (preset->XaddValue (nullptr));
    // One line comes from the duplicate and one from the null record.
    EXPECT_EQ (countLog ("XModulePreset::XaddValue: Error adding DSP value to preset"), 2);
}

TEST_F (XModulePresetTest, ApplyAndCopy)
{
    // A, B and C differ only in the last byte, so their keys are 1, 2 and 3.
    const auto A = key (0, 0, 0, 1), B = key (0, 0, 0, 2), C = key (0, 0, 0, 3);
    auto source = makePreset();
    source->XsetValue (A, juce::var (1));
    source->XsetValue (B, juce::var (2));

    // Apply: B changes, C stays, A is not added and is logged once.
    auto target = makePreset();
    target->XsetValue (B, juce::var ("old"));
    target->XsetValue (C, juce::var (30));
    source->XapplyPreset (target.get());
    juce::var v;
    EXPECT_TRUE (target->XgetValue (B, v));
    EXPECT_EQ ((int) v, 2);
    // B held a string; after applying it holds the int 2, and its type follows back to 0.
    EXPECT_EQ (target->XfindValue (B)->valueType, 0);
    EXPECT_TRUE (target->XgetValue (C, v));
    EXPECT_EQ ((int) v, 30);
    EXPECT_EQ (target->XfindValue (A), nullptr);
    // The log shows the missing key as eight hex digits, 00000001 for A.
    EXPECT_EQ (countLog ("XModulePreset::XapplyPreset: Error applying preset value key:00000001"), 1);

    // Copy: exactly the source's keys and values, the number kept.
    auto copy = makePreset();
    copy->XsetPresetID (7);
    copy->XsetValue (B, juce::var (99));
    copy->XsetValue (C, juce::var (99));
    // Copying drops C, which the source lacks, overwrites B and adds A.
    copy->XcopyPreset (source.get());
    EXPECT_EQ (copy->XgetNumValues(), 2);
    EXPECT_TRUE (copy->XgetValue (A, v) && (int) v == 1);
    EXPECT_TRUE (copy->XgetValue (B, v) && (int) v == 2);
    EXPECT_EQ (copy->presetNumber, 7);

    auto empty = makePreset();
    // An empty source leaves the copy with no values.
    copy->XcopyPreset (empty.get());
    EXPECT_EQ (copy->XgetNumValues(), 0);
}

TEST_F (XModulePresetTest, PresetNumbers)
{
    auto preset = makePreset();
    // In the cases shown, 0 to 199 and 1000 are kept, while 200, 999 and 65535 are logged and the
    // number becomes 1000; the same preset is reused, so a logged row leaves 1000 behind for the
    // next one.
    const struct { int number; int expected; bool logged; } cases[] = {
        { 0, 0, false }, { 199, 199, false }, { 1000, 1000, false }, { 200, 1000, true }, { 999, 1000, true }, { 65535, 1000, true } };
    for (const auto& c : cases)
    {
        preset->XsetPresetID ((juce::uint16) c.number);
        EXPECT_EQ ((int) preset->presetNumber, c.expected) << c.number;
        // The log line ends with the rejected number in decimal.
        EXPECT_EQ (logLines().contains ("XModulePreset::XsetPresetID: Error Setting preset ID:" + juce::String (c.number)), c.logged);
    }
}

TEST_F (XModulePresetTest, CloneCopiesNumberAndValuesOnly)
{
    auto source = makePreset();
    source->XsetPresetID (5);
    source->XsetValue (key (1, 2, 3, 4), juce::var (1.25));
    // listed is set on the source record so the clone below can show it is not carried.
    source->XfindValue (key (1, 2, 3, 4))->listed = true;

    auto target = makePreset();
    target->XsetValue (key (1, 2, 3, 4), juce::var ("target's"));
    // With the second argument true, the target's existing value for the same key is kept while
    // its number still becomes 5.
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (target->presetNumber, 5);
    juce::var v;
    EXPECT_TRUE (target->XgetValue (key (1, 2, 3, 4), v));
    EXPECT_TEXT (v.toString(), "target's");

    auto fresh = makePreset();
    // With false, cloning into an empty preset copies the value 1.25, but listed comes out false.
    source->XobjectClone (fresh.get(), false);
    EXPECT_TRUE (fresh->XgetValue (key (1, 2, 3, 4), v));
    EXPECT_EQ ((double) v, 1.25);
    EXPECT_FALSE (fresh->XfindValue (key (1, 2, 3, 4))->listed);

    XBaseObject other;
    // A plain XBaseObject is not a preset, so the clone is refused with a log line.
    source->XobjectClone (&other, false);
    EXPECT_TRUE (logLines().contains ("XModulePreset::XobjectClone: Invalid object type!"));
}

TEST_F (XModulePresetTest, XmlFormAndItsEdges)
{
    // The worked example: preset 3 with the double -3.5 at 12/0/0/5.
    auto preset = makePreset();
    preset->XsetPresetID (3);
    preset->XsetValue (12, 0, 0, 5, juce::var (-3.5));
    // VT 2 marks the double, and each value is one DSP_V element on its own line between the
    // PRESET tags.
    EXPECT_TEXT (write (*preset, file ("p.xml")),
                 "\n<PRESET DEF_ID=\"230000\" ID=\"3\">\n<DSP_V MT=\"12\" C=\"0\" A=\"0\" P=\"5\" VT=\"2\" V=\"-3.5\"></DSP_V>\n</PRESET>");

    // No values: start tag and end tag on the next line; reads back empty with its number.
    auto empty = makePreset();
    empty->XsetPresetID (9);
    const auto emptyText = write (*empty, file ("e.xml"));
    EXPECT_TEXT (emptyText, "\n<PRESET DEF_ID=\"230000\" ID=\"9\">\n</PRESET>");
    auto back = read (emptyText);
    EXPECT_EQ (back->presetNumber, 9);
    EXPECT_EQ (back->XgetNumValues(), 0);

    // A table of value texts written and read.
    struct Case { const char* element; int type; juce::var expected; };
    // Rows give element text, expected type code and value: no VT means type 0; with VT 1 the text
    // is read as a number, so 1 gives true and the word true gives false; VT 3 decodes XML
    // entities; an unknown VT 7 is kept with the value 0.
    const Case cases[] = {
        { "<DSP_V MT=\"1\" C=\"0\" A=\"0\" P=\"1\" V=\"42\"/>", 0, juce::var (42) },
        { "<DSP_V MT=\"1\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"1\"/>", 1, juce::var (true) },
        { "<DSP_V MT=\"1\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"true\"/>", 1, juce::var (false) },
        { "<DSP_V MT=\"1\" C=\"0\" A=\"0\" P=\"1\" VT=\"3\" V=\"a&lt;b&amp;c\"/>", 3, juce::var ("a<b&c") },
        { "<DSP_V MT=\"1\" C=\"0\" A=\"0\" P=\"1\" VT=\"7\" V=\"junk\"/>", 7, juce::var (0) },
    };
    for (const auto& c : cases)
    {
        // The wrapping PRESET has no DEF_ID and still loads.
        auto loaded = read (juce::String ("<PRESET ID=\"1\">") + c.element + "</PRESET>");
        auto* record = loaded->XfindValue (key (1, 0, 0, 1));
        ASSERT_NE (record, nullptr) << c.element;
        EXPECT_EQ (record->valueType, c.type) << c.element;
        EXPECT_TRUE (record->value == c.expected) << c.element << " gives " << record->value.toString();
    }
    auto binary = makePreset();
    // Binary data is written as lower-case hex pairs, 01 and ab for the two bytes, and reads back
    // as a two-byte block.
    binary->XsetValue (0, 255, 0, 6, juce::var (juce::MemoryBlock ("\x01\xab", 2)));
    const auto binaryText = write (*binary, file ("b.xml"));
    EXPECT_TRUE (binaryText.contains ("VT=\"4\" V=\"01ab\"")) << binaryText;
    const auto binaryBack = read (binaryText);
    const auto* block = binaryBack->XfindValue (key (0, 255, 0, 6))->value.getBinaryData();
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->getSize(), 2u);

    auto strings = makePreset();
    strings->XsetValue (0, 0, 0, 1, juce::var ("x<y&\"z\""));
    // Quotes, less-than signs and ampersands survive a write and a read unchanged.
    EXPECT_TEXT (read (write (*strings, file ("s.xml")))->XfindValue (key (0, 0, 0, 1))->value.toString(), "x<y&\"z\"");

    // ID in 16 bits, not a number reads 0.
    EXPECT_EQ (read ("<PRESET ID=\"70000\"/>")->presetNumber, 4464);
    EXPECT_EQ (read ("<PRESET ID=\"abc\"/>")->presetNumber, 0);

    // The long index names apply only with a non-empty MOD_DEF_NAME.
    auto longForm = read ("<PRESET><DSP_V MOD_DEF_NAME=\"GAIN___0\" MOD_TYPE=\"2\" CHNL_ID=\"3\" AUX_ID=\"4\" PARAM_ID=\"5\" MT=\"9\" V=\"1\"/>"
                          "<DSP_V MOD_DEF_NAME=\"\" MOD_TYPE=\"2\" MT=\"6\" C=\"7\" A=\"8\" P=\"9\" V=\"2\"/><dsp_v MT=\"1\" V=\"3\"/></PRESET>");
    // The first element has a non-empty MOD_DEF_NAME, so MOD_TYPE, CHNL_ID, AUX_ID and PARAM_ID
    // give 2, 3, 4, 5 and its MT of 9 adds no record; the second has an empty name and falls back
    // to MT, C, A and P.
    EXPECT_NE (longForm->XfindValue (key (2, 3, 4, 5)), nullptr);
    EXPECT_NE (longForm->XfindValue (key (6, 7, 8, 9)), nullptr);
    EXPECT_EQ (longForm->XgetNumValues(), 2);   // lower-case elements are passed over

    // A second value with the same key: the first stays, one line, the load succeeds.
    auto twice = read ("<PRESET><DSP_V MT=\"1\" C=\"1\" A=\"1\" P=\"1\" V=\"10\"/><DSP_V MT=\"1\" C=\"1\" A=\"1\" P=\"1\" V=\"20\"/></PRESET>");
    juce::var first;
    EXPECT_TRUE (twice->XgetValue (1, 1, 1, 1, first));
    EXPECT_EQ ((int) first, 10);
    // Exactly one add failure is logged, for the second element.
    EXPECT_EQ (countLog ("XModulePreset::XaddValue: Error adding DSP value to preset"), 1);
}

TEST_F (XModulePresetTest, CopyBufferStartsEmptyAndIsNeverMadeByTheFactory)
{
    // The buffer is a static member, so anything an earlier test in the same process put in it
    // stays there; these first checks rely on nothing having done so.
    auto& buffer = XCompilableComponent::C_globalModuleParamCopyBuffer;
    EXPECT_EQ (buffer.objectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (buffer.XgetNumValues(), 0);
    EXPECT_TEXT (buffer.moduleDefinitionName, "");
    buffer.XsetValue (1, 1, 1, 1, juce::var (1));
    buffer.moduleDefinitionName = "GAIN___0";
    buffer.inputCount = 2;
    // XclearBuffer must reset the values, the definition name and the input count together.
    buffer.XclearBuffer();
    EXPECT_EQ (buffer.XgetNumValues(), 0);
    EXPECT_TEXT (buffer.moduleDefinitionName, "");
    EXPECT_EQ (buffer.inputCount, 0);
}

} // namespace xmodulepresettest
