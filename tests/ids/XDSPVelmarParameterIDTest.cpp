/*
 * Tests XDSPVelmarParameterID through its public fields and setters: how it packs and hashes an
 * address into its two cached keys, how it builds and decodes the slash-separated target string,
 * how it writes and reads its XML element, and how it compares and copies. The helpers in the
 * anonymous namespace recompute the expected hashes independently over UTF-32 code points, so the
 * keys are checked against formulas rather than against the class itself. Most tests fill an
 * address with setAddress first, because the setters apply the same narrowing casts and dirty
 * marking that the class relies on.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XDSPVelmarParameterID.h"

namespace xdspvelmarparameteridtest
{

namespace
{
    // The framework's string hashes, computed here over the UTF-32 code points.
    std::uint64_t hash64 (const std::u32string& text)
    {
        // Polynomial hash with multiplier 101, wrapping modulo 2^64; for "EQ" the value is 69 *
        // 101 + 81 = 7050.
        std::uint64_t h = 0;
        for (char32_t c : text)
            h = h * 101u + (std::uint64_t) c;
        return h;
    }

    // Same scheme with multiplier 31, wrapping modulo 2^32; a later test checks it against
    // juce::String::hashCode for the built target strings.
    std::uint32_t hash32 (const std::u32string& text)
    {
        std::uint32_t h = 0;
        for (char32_t c : text)
            h = h * 31u + (std::uint32_t) c;
        return h;
    }

    // Each getAndAdvance yields one whole code point, so a name with a two-byte UTF-8 character
    // still contributes a single element to the hash.
    std::u32string u32 (const juce::String& text)
    {
        std::u32string out;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            out.push_back ((char32_t) p.getAndAdvance());
        return out;
    }

    // Goes through the setters rather than the fields, so the perm ID is narrowed to 16 bits and
    // the other fields to 8 bits, exactly as callers of the class would see.
    void setAddress (XDSPVelmarParameterID& id, const juce::String& name, int permID, int type, int channel, int aux, int param)
    {
        id.XsetModuleDefinitionName (name);
        id.XsetModulePermID ((juce::uint16) permID);
        id.XsetDSPModType ((juce::uint8) type);
        id.XsetDSPChannelID ((juce::uint8) channel);
        id.XsetDSPAuxID ((juce::uint8) aux);
        id.XsetDSPParamID ((juce::uint8) param);
    }

    // A failed write only records a test failure, and whatever the file holds is still returned
    // for comparison.
    juce::String writeElement (XDSPParameterID& id, const juce::String& fileName = "dsp_control.xml")
    {
        const auto file = idstest::tempFile (fileName);
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
        return file.loadFileAsString();
    }
}

// Checks the fresh state: both keys start at the all-ones sentinel and the control string starts
// dirty. With DSP mod type 0 the id asks to be queried; setting the type to 1 switches it to
// expecting periodic broadcasts instead.
TEST (XDSPVelmarParameterID, FreshAddress)
{
    XDSPVelmarParameterID id;
    EXPECT_EQ (id.proxyKey, ~(juce::uint64) 0);
    EXPECT_EQ (id.paramKey, 0xFFFFFFFFu);
    EXPECT_EQ (id.dspType, 0);
    EXPECT_EQ (id.processType, 0);
    EXPECT_TRUE (id.controlStringDirty);
    EXPECT_TRUE (id.XneedPeriodicQueryFromNetwork());
    id.XsetDSPModType (1);
    EXPECT_TRUE (id.XisPeriodicBroadcastFromNetwork());
    EXPECT_FALSE (id.XneedPeriodicQueryFromNetwork());

    // On the base class, the proxy key stays at the sentinel and the param key is 0.
    XDSPParameterID base;
    EXPECT_EQ (base.XgenerateProxyKey(), ~(juce::uint64) 0);
    EXPECT_EQ (base.XgenerateParamKey(), 0u);
    EXPECT_TRUE (base.XgetModuleDefinitionName().isEmpty());
    EXPECT_FALSE (base.XisTheSame (&id));
    EXPECT_FALSE (id.XisTheSame (&base));
}

// Each case packs type, channel, aux and param into the param key from the high byte down, so the
// first case gives 0x12345678.
TEST (XDSPVelmarParameterID, KeysMatchTheHashFormulas)
{
    struct Case { const char* utf8Name; int permID, type, channel, aux, param; };
    const Case cases[] = {
        { "EQ", 3, 0x12, 0x34, 0x56, 0x78 },
        { "Gain", 0, 0x80, 0, 0, 0 },          // param key taken as signed: upper half one less
        { "G\xc3\xa4in", 65535, 255, 255, 255, 254 },
        { "", 12, 1, 2, 3, 4 },
    };
    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.utf8Name);
        XDSPVelmarParameterID id;
        setAddress (id, name, c.permID, c.type, c.channel, c.aux, c.param);

        const std::uint32_t param = ((std::uint32_t) c.type << 24) | ((std::uint32_t) c.channel << 16)
                                  | ((std::uint32_t) c.aux << 8) | (std::uint32_t) c.param;
        EXPECT_EQ (id.XgenerateParamKey(), param);

        // The upper half of the proxy key is hash64 of the module name followed by the decimal
        // perm ID, for example "EQ3".
        const auto h = hash64 (u32 (name + juce::String (c.permID)));
        // The param key is sign-extended through int32 before it is added, so a negative low half
        // borrows from the upper half.
        const std::uint64_t expected = (h << 32) + (std::uint64_t) (std::int64_t) (std::int32_t) param;
        EXPECT_EQ (id.XgenerateProxyKey(), expected) << c.utf8Name;
        // With a type of 0x80 or above, the param key has its top bit set: 0x80000000 extends to
        // 0xFFFFFFFF80000000, so the high word comes out as h - 1 and the low word still equals
        // the param key.
        if (c.type >= 128)
        {
            EXPECT_EQ ((std::uint32_t) (expected >> 32), (std::uint32_t) h - 1u);
            EXPECT_EQ ((std::uint32_t) expected, param);
        }

        // Newer-family addressing: the hash of the target string.
        id.dspType = VELMAR_DSP_TYPE_ORVANE;
        // For the Orvane DSP type the proxy key is no longer the shift-and-add formula; it is
        // hash64 of the whole target string.
        id.processType = ORVANE_PROCESS_CTL;
        const auto target = XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_CTL, name,
            (juce::uint16) c.permID, (juce::uint8) c.type, (juce::uint8) c.channel, (juce::uint8) c.aux, (juce::uint8) c.param);
        // Regenerating also rebuilds the control string, which the next line confirms.
        EXPECT_EQ (id.XregenerateProxyKey(), hash64 (u32 (target)));
        EXPECT_EQ (id.controlString, target);
        // The framework's 32-bit hash, the formula the other address kinds key by.
        EXPECT_EQ ((std::uint32_t) target.hashCode(), hash32 (u32 (target)));
    }
}

// The generate calls return the cached key once one has been computed, and the regenerate calls
// recompute it. The setters do not invalidate either cache.
TEST (XDSPVelmarParameterID, KeyCaches)
{
    XDSPVelmarParameterID id;
    setAddress (id, "EQ", 3, 1, 2, 3, 4);
    const auto first = id.XgenerateProxyKey();
    id.XsetModulePermID (4);
    EXPECT_EQ (id.XgenerateProxyKey(), first);      // setters leave the cache alone
    EXPECT_NE (id.XregenerateProxyKey(), first);
    id.XsetDSPParamID (9);
    // The cache still holds 0x01020304 after the param ID became 9; only the regenerate call picks
    // up the change.
    EXPECT_EQ (id.XgenerateParamKey(), 0x01020304u);
    EXPECT_EQ (id.XregenerateParamKey(), 0x01020309u);

    // All ones is never taken from the cache.
    setAddress (id, "EQ", 3, 255, 255, 255, 255);
    EXPECT_EQ (id.XregenerateParamKey(), 0xFFFFFFFFu);
    id.XsetDSPParamID (0);
    // The cached value equals the fresh sentinel, so the generate call recomputes it and sees the
    // new param 0.
    EXPECT_EQ (id.XgenerateParamKey(), 0xFFFFFF00u);

    // DSP type 2 never builds a control string: the key hashes whatever it holds.
    XDSPVelmarParameterID other;
    other.dspType = (VelmarDSPType) 2;
    setAddress (other, "EQ", 1, 1, 1, 1, 1);
    EXPECT_EQ (other.XgenerateProxyKey(), 0u);
    EXPECT_TRUE (other.controlString.isEmpty());
}

// Target strings take the form /prefix/name/permID/type/channel/aux/param in decimal. CTL and D_B
// prefixes come from their process types, DSP comes from a process type value of 5, and an empty
// name leaves an empty segment.
TEST (XDSPVelmarParameterID, TargetStrings)
{
    EXPECT_EQ (XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_CTL, "LOGIC1", 12, 3, 0, 1, 7),
               "/CTL/LOGIC1/12/3/0/1/7");
    EXPECT_EQ (XDSPVelmarParameterID::XgenerateProtocolTargetString ((XOrvaneProcessType) 5, "EQ", 1, 2, 3, 4, 5),
               "/DSP/EQ/1/2/3/4/5");
    EXPECT_EQ (XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_DSP_BINARY, "", 65535, 255, 0, 0, 0),
               "/D_B//65535/255/0/0/0");

    // The process type alone does not trigger a rebuild.
    XDSPVelmarParameterID id;
    id.dspType = VELMAR_DSP_TYPE_ORVANE;
    setAddress (id, "EQ", 1, 2, 3, 4, 5);
    // A fresh id starts dirty, so this first update builds the string. The unchanged result two
    // steps later shows that the update clears the dirty flag.
    id.XupdateVelmarControlString();
    EXPECT_EQ (id.controlString, "/DSP/EQ/1/2/3/4/5");
    // Writing the field directly does not mark the string dirty, so the next update leaves it as
    // it was.
    id.processType = ORVANE_PROCESS_CTL;
    id.XupdateVelmarControlString();
    EXPECT_EQ (id.controlString, "/DSP/EQ/1/2/3/4/5");
    // The setter marks the string dirty, and the rebuild uses the CTL process type stored earlier
    // as well as the new aux.
    id.XsetDSPAuxID (9);
    id.XupdateVelmarControlString();
    EXPECT_EQ (id.controlString, "/CTL/EQ/1/2/3/9/5");

    // DSP type 0 never builds one.
    XDSPVelmarParameterID older;
    setAddress (older, "EQ", 1, 2, 3, 4, 5);
    older.XupdateVelmarControlString();
    EXPECT_TRUE (older.controlString.isEmpty());
}

// Each id starts with recognisable values: process type 9, "old", 99 in every field, and a clean
// "old" control string. This shows which fields a decode overwrites.
TEST (XDSPVelmarParameterID, DecodingTargetStrings)
{
    struct Case { const char* text; bool ok; int process; const char* name; int permID, type, channel, aux, param; const char* rebuilt; };
    const Case cases[] = {
        { "/DSP/Gain/12/3/0/1/5", true, 0, "Gain", 12, 3, 0, 1, 5, "/DSP/Gain/12/3/0/1/5" },
        { "/CTL/Gain/012/3/0/1/5/", true, 1, "Gain", 12, 3, 0, 1, 5, "/CTL/Gain/12/3/0/1/5" },
        { "/D_B/Mix/1/2/3/4/5", true, 2, "Mix", 1, 2, 3, 4, 5, "/D_B/Mix/1/2/3/4/5" },
        { "/DSP//1/2/3/4/5", true, 0, "", 1, 2, 3, 4, 5, "/DSP//1/2/3/4/5" },
        { "/DSP/X/70000/300/ 7/-1/x", true, 0, "X", 4464, 44, 7, 255, 0, "/DSP/X/4464/44/7/255/0" },
        // Refused after name, perm ID, type, channel and aux were stored.
        { "/DSP/Gain/12/3/0/1/", false, 0, "Gain", 12, 3, 0, 1, 99, "old" },
        { "/CTL/Gain/12", false, 1, "Gain", 99, 99, 99, 99, 99, "old" },
        { "/DSP/Gain", false, 0, "old", 99, 99, 99, 99, 99, "old" },
        { "/dsp/Gain/1/2/3/4/5", false, 9, "old", 99, 99, 99, 99, 99, "old" },
        { "/DSP/", false, 0, "old", 99, 99, 99, 99, 99, "old" },
    };
    // Per the table: DSP, CTL and D_B map to process types 0, 1 and 2, and any other prefix is
    // refused before anything is stored. Numbers are narrowed, so 70000 becomes 4464 (mod 65536),
    // 300 becomes 44, -1 becomes 255, and "x" becomes 0. A refused decode keeps the fields stored
    // so far, leaves the rest and the control string alone, and a successful one rebuilds the
    // string in canonical form.
    for (const auto& c : cases)
    {
        XDSPVelmarParameterID id;
        id.dspType = VELMAR_DSP_TYPE_ORVANE;
        id.processType = (XOrvaneProcessType) 9;
        setAddress (id, "old", 99, 99, 99, 99, 99);
        id.controlString = "old";
        id.controlStringDirty = false;
        // Decoding must not touch the device physical ID or the cached proxy key; the checks at
        // the end of the loop confirm both.
        id.devicePhysicalID = 5;
        id.proxyKey = 6;

        EXPECT_EQ (id.XdecodeParameterFromControlString (c.text), c.ok) << c.text;
        EXPECT_EQ ((int) id.processType, c.process) << c.text;
        EXPECT_EQ (id.moduleDefinitionName, c.name) << c.text;
        EXPECT_EQ (id.modulePermID, c.permID) << c.text;
        EXPECT_EQ (id.description.moduleType, c.type) << c.text;
        EXPECT_EQ (id.description.channel, c.channel) << c.text;
        EXPECT_EQ (id.description.aux, c.aux) << c.text;
        EXPECT_EQ (id.description.param, c.param) << c.text;
        EXPECT_EQ (id.controlString, c.rebuilt) << c.text;
        EXPECT_EQ (id.devicePhysicalID, 5u);
        EXPECT_EQ (id.proxyKey, 6u);
    }

    XDSPVelmarParameterID older;
    // DSP type 0 refuses to decode, and stores nothing.
    EXPECT_FALSE (older.XdecodeParameterFromControlString ("/DSP/Gain/12/3/0/1/5"));
    EXPECT_TRUE (older.moduleDefinitionName.isEmpty());

    // A built target round-trips through decoding.
    XDSPVelmarParameterID source, decoded;
    source.dspType = decoded.dspType = VELMAR_DSP_TYPE_ORVANE;
    source.processType = ORVANE_PROCESS_CTL;
    setAddress (source, "LOGIC1", 300, 7, 8, 9, 10);
    source.XupdateVelmarControlString();
    // The built string decodes back to an equal address and an identical string.
    ASSERT_TRUE (decoded.XdecodeParameterFromControlString (source.controlString));
    EXPECT_TRUE (decoded.XisTheSame (&source));
    EXPECT_EQ (decoded.controlString, source.controlString);
}

// The default element holds only DSP_TYPE, MN, MT, C, A and P. Attribute values are XML-escaped,
// and the physical ID is written as an unsigned decimal: 0xF000000000000001 is
// 17293822569102704641.
TEST (XDSPVelmarParameterID, DspControlElement)
{
    XDSPVelmarParameterID id;
    EXPECT_EQ (writeElement (id), "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>");

    id.descriptionName = "Gain & <Mute> \"L\"";
    id.dspType = VELMAR_DSP_TYPE_ORVANE;
    id.processType = ORVANE_PROCESS_DSP_BINARY;
    id.devicePhysicalID = 0xF000000000000001ull;
    id.deviceProjectPermID = 65535;
    setAddress (id, "A&B", 12, 1, 2, 3, 4);
    const auto first = writeElement (id, "first.xml");
    EXPECT_EQ (first, "\n<DSP_CONTROL ORV_PROC_T=\"2\" DSP_TYPE=\"1\" MN=\"A&amp;B\" MID=\"12\""
                      " DEVICE_PHYSICAL_ID=\"17293822569102704641\" DEVICE_PERM_ID=\"65535\""
                      " MT=\"1\" C=\"2\" A=\"3\" P=\"4\" DESC_NAME=\"Gain &amp; &lt;Mute&gt; &quot;L&quot;\">\n</DSP_CONTROL>");

    // Under the common header it is well-formed, and write, parse, write gives the same bytes.
    const auto file = idstest::tempFile ("dsp_control_doc.xml");
    // The common header wraps the element in a full document, so xmllint can check it as a whole.
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    auto element = idstest::readElement (file, "DSP_CONTROL");
    ASSERT_NE (element, nullptr);
    XDSPVelmarParameterID back;
    // After loading, the control string is rebuilt from the unescaped name. The proxy key stays at
    // the sentinel, so the caller has to regenerate it.
    EXPECT_TRUE (back.XloadDSPParamXML (element.get()));
    EXPECT_EQ (writeElement (back, "second.xml"), first);
    EXPECT_TRUE (back.XisTheSame (&id));
    EXPECT_EQ (back.descriptionName, id.descriptionName);
    EXPECT_EQ (back.controlString, "/D_B/A&B/12/1/2/3/4");
    EXPECT_EQ (back.proxyKey, ~(juce::uint64) 0);   // the loader's caller regenerates
}

TEST (XDSPVelmarParameterID, LongFormIsRead)
{
    // Where both forms are present, the long attribute names win over MN, MT, C, A and P. MOD_ID
    // and PARAM_ID are narrowed (70000 to 4464, 300 to 44), DEV_ID fills the project perm ID, and
    // DSP_TYPE "x" reads as 0.
    auto element = idstest::parse ("<DSP_CONTROL MOD_DEF_NAME=\"EQ\" MN=\"XX\" MOD_ID=\"70000\" DEV_ID=\"4\""
                                   " DEVICE_PHYSICAL_ID=\"99\" MOD_TYPE=\"5\" CHNL_ID=\"6\" AUX_ID=\"7\" PARAM_ID=\"300\""
                                   " MT=\"1\" C=\"1\" A=\"1\" P=\"1\" DSP_TYPE=\"x\"/>");
    XDSPVelmarParameterID id;
    id.devicePhysicalID = 12;
    EXPECT_TRUE (id.XloadDSPParamXML (element.get()));
    EXPECT_EQ (id.moduleDefinitionName, "EQ");
    EXPECT_EQ (id.modulePermID, 4464);
    EXPECT_EQ (id.deviceProjectPermID, 4);
    EXPECT_EQ (id.devicePhysicalID, 0u);
    EXPECT_EQ (id.description.moduleType, 5);
    EXPECT_EQ (id.description.channel, 6);
    EXPECT_EQ (id.description.aux, 7);
    EXPECT_EQ (id.description.param, 44);
    EXPECT_EQ (id.dspType, 0);
}

// An empty module name makes every sameness check false, even against the id itself.
TEST (XDSPVelmarParameterID, ComparisonsAndCopy)
{
    XDSPVelmarParameterID a, b;
    EXPECT_FALSE (a.XisTheSame (&a));            // empty module name: never the same
    EXPECT_FALSE (a.XisSimilarModuleType (&a));
    EXPECT_FALSE (a.XisTheSame (nullptr));
    setAddress (a, "EQ", 3, 1, 2, 3, 4);
    setAddress (b, "EQ", 3, 1, 2, 3, 4);
    EXPECT_TRUE (a.XisTheSame (&b));
    b.XsetDSPChannelID (9);
    EXPECT_FALSE (a.XisTheSame (&b));
    // The similarity check ignores the channel, which the exact comparison above does not.
    EXPECT_TRUE (a.XisSimilarModuleParamType (&b));
    EXPECT_FALSE (a.XisTheSameChannel (&b));
    EXPECT_TRUE (a.XisTheSameAux (&b));
    EXPECT_TRUE (a.XisTheSameParamID (&b));
    EXPECT_TRUE (a.XisTheSameModulePermID (&b));
    b.XsetDevicePhysicalID (1);
    EXPECT_FALSE (a.XisTheSameDevice (&b));
    b.XsetModuleDefinitionName ("eq");
    // Module names compare case-sensitively.
    EXPECT_FALSE (a.XisSimilarModuleType (&b));

    XDSPVelmarParameterID source;
    source.descriptionName = "d";
    source.dspType = VELMAR_DSP_TYPE_ORVANE;
    setAddress (source, "LOGIC", 2, 3, 4, 5, 6);
    source.XsetDevicePhysicalID (77);
    source.XregenerateProxyKey();
    XDSPVelmarParameterID copy;
    // The copy takes the address and description name and rebuilds the control string, but both
    // key caches go back to their all-ones sentinels.
    copy.XcopyFromIDObject (&source);
    EXPECT_TRUE (copy.XisTheSame (&source));
    EXPECT_EQ (copy.controlString, source.controlString);
    EXPECT_EQ (copy.descriptionName, "d");
    EXPECT_EQ (copy.proxyKey, ~(juce::uint64) 0);
    EXPECT_EQ (copy.paramKey, 0xFFFFFFFFu);

    XDSPParameterID base;
    base.descriptionName = "only";
    // Copying from a plain base object takes only the description name and keeps the existing
    // module name.
    copy.XcopyFromIDObject (&base);
    EXPECT_EQ (copy.descriptionName, "only");
    EXPECT_EQ (copy.moduleDefinitionName, "LOGIC");
}

// The C-text overload keeps at most 8 characters and stops at a 0xFF byte. Other bytes are taken
// one per character, so 0xE9 becomes U+00E9 rather than being read as UTF-8, and a null pointer
// gives an empty name.
TEST (XDSPVelmarParameterID, ModuleNameFromCText)
{
    XDSPVelmarParameterID id;
    id.XsetModuleDefinitionName ("ABCDEFGHIJ");
    EXPECT_EQ (id.moduleDefinitionName, "ABCDEFGH");
    id.XsetModuleDefinitionName ("ABC\xff" "DEFGHIJ");
    EXPECT_EQ (id.moduleDefinitionName, "ABC");
    id.XsetModuleDefinitionName ("AB\xe9");
    EXPECT_EQ (id.moduleDefinitionName, juce::String::charToString ('A') + "B" + juce::String::charToString ((juce::juce_wchar) 0xE9));
    id.XsetModuleDefinitionName ((const char*) nullptr);
    EXPECT_TRUE (id.moduleDefinitionName.isEmpty());
}

} // namespace xdspvelmarparameteridtest
