/*
 * Checks the third-party address's XML element and its identity. Fields are written with
 * XupdateDSPParamXML and read back with XloadDSPParamXML through temporary files, and rewriting
 * the loaded object must reproduce the first text. Loading applies defaults, gates fields on their
 * settings, then builds the byte blocks. Other tests cover the device physical ID derived from IP
 * and port, the cached proxy and param keys derived from a digest of command bytes, and the
 * equality and copy rules between addresses.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPVelmarParameterID.h"

namespace xdsp3rdpartyparameteridtest
{

using idstest::hex;

namespace
{
    // Writes only this element's body to a temporary file and returns its text, so tests can
    // compare exact attribute order and escaping.
    juce::String writeElement (XDSPParameterID& id, const juce::String& fileName)
    {
        const auto file = idstest::tempFile (fileName);
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
        return file.loadFileAsString();
    }

    // Parses the text into a fresh address and expects the load to report success.
    std::unique_ptr<XDSP3rdPartyParameterID> load (const juce::String& xml)
    {
        auto element = idstest::parse (xml);
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        EXPECT_TRUE (id->XloadDSPParamXML (element.get()));
        return id;
    }

    // Reference digest strings; the key tests pass them through the hash helpers to get the
    // expected keys.
    const juce::String md5OfEmpty ("d41d8cd98f00b204e9800998ecf8427e");
    const juce::String md5OfAbc ("900150983cd24fb0d6963f7d28e17f72");
}

// A default address carries all-ones keys and writes only IP, PORT, TRANSPORT, TCP_KEEP,
// WRITE_ENABLE, STRING_FORMAT and VALUE_FORMAT. Reading that text back restores the flags and
// periodic read, and writing again reproduces it exactly.
TEST (XDSP3rdPartyParameterID, FreshAddressElement)
{
    XDSP3rdPartyParameterID id;
    EXPECT_EQ (id.proxyKey, ~(juce::uint64) 0);
    EXPECT_EQ (id.paramKey, 0xFFFFFFFFu);
    EXPECT_EQ (id.valueFormat, 0);
    EXPECT_EQ (id.checksumStart, -1);
    const auto text = writeElement (id, "tp_fresh.xml");
    EXPECT_EQ (text, "\n<THIRD_PARTY_CONTROL IP=\"\" PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" WRITE_ENABLE=\"TRUE\""
                     " STRING_FORMAT=\"0\" VALUE_FORMAT=\"0\">\n</THIRD_PARTY_CONTROL>");

    auto back = load (text);
    EXPECT_TRUE (back->keepTCPConnection);
    EXPECT_TRUE (back->writeEnable);
    EXPECT_FALSE (back->readEnable);
    EXPECT_TRUE (back->periodicRead);
    EXPECT_EQ (writeElement (*back, "tp_fresh2.xml"), text);
}

TEST (XDSP3rdPartyParameterID, ReadingDefaultsAndConditions)
{
    // No flags: the three "TRUE" flags read off, periodic read on; value format and DSP max 1.
    auto bare = load ("<THIRD_PARTY_CONTROL/>");
    EXPECT_FALSE (bare->keepTCPConnection);
    EXPECT_FALSE (bare->writeEnable);
    EXPECT_FALSE (bare->readEnable);
    EXPECT_TRUE (bare->periodicRead);
    EXPECT_EQ (bare->valueFormat, 1);
    EXPECT_EQ (bare->dspMax, 1);
    EXPECT_EQ (bare->writeValueStart, -1);

    // The flags need the exact text TRUE: "true" leaves TCP keep off, while FALSE turns periodic
    // read off.
    auto flags = load ("<THIRD_PARTY_CONTROL PERIODIC_READ=\"FALSE\" TCP_KEEP=\"true\" READ_ENABLE=\"TRUE\"/>");
    EXPECT_FALSE (flags->periodicRead);
    EXPECT_FALSE (flags->keepTCPConnection);
    EXPECT_TRUE (flags->readEnable);
    EXPECT_EQ (flags->readResultValueStart, -1);

    // Checksum positions only with a checksum; raw bytes only for their types; texts only
    // when enabled.
    auto gated = load ("<THIRD_PARTY_CONTROL CHECK_SUM=\"0\" CHECK_SUM_START=\"5\" CHECK_SUM_LENGTH=\"2\""
                       " END_TYPE=\"1\" END_RAW=\"9\" START_TYPE=\"2\" START_RAW=\"7\""
                       " READ_RAW=\"01\" READ_RESULT_RAW=\"02\" READ_RESULT_VALUE_START=\"3\""
                       " WRITE_ENABLE=\"TRUE\" WRITE_RAW=\"AB\" WRITE_VALUE_START=\"2\"/>");
    // CHECK_SUM 0 drops the checksum positions. END_TYPE 1 and START_TYPE 2 ignore their raw
    // bytes. With reading disabled the read texts and value start are skipped, while the enabled
    // write texts still load.
    EXPECT_EQ (gated->checksumStart, -1);
    EXPECT_EQ (gated->checksumLength, -1);
    EXPECT_EQ (gated->endRawByte, 0);
    EXPECT_EQ (gated->startRawByte, 0);
    EXPECT_TRUE (gated->readRaw.isEmpty());
    EXPECT_TRUE (gated->readResultRaw.isEmpty());
    EXPECT_EQ (gated->readResultValueStart, -1);
    EXPECT_EQ (gated->writeRaw, "AB");
    EXPECT_EQ (gated->writeValueStart, 2);
    EXPECT_EQ (gated->writeValueLength, -1);
    EXPECT_EQ (hex (gated->writeBinary), "41 42 0D");    // byte forms are built on load
    EXPECT_EQ (gated->endByte, 0x0D);
    const auto text = writeElement (*gated, "tp_gated.xml");
    EXPECT_FALSE (text.contains ("CHECK_SUM"));
    EXPECT_FALSE (text.contains ("END_RAW"));
    EXPECT_FALSE (text.contains ("START_RAW"));

    // START_RAW 258 keeps its low 8 bits as 2, an END_RAW with no number reads as 0, and PORT
    // takes only its leading digits.
    auto raw = load ("<THIRD_PARTY_CONTROL CHECK_SUM=\"1\" START_TYPE=\"1\" START_RAW=\"258\" END_TYPE=\"4\""
                     " END_RAW=\"x\" PORT=\"80abc\" DSP_MAX=\"\"/>");
    EXPECT_EQ (raw->checksumStart, -1);    // absent: -1
    EXPECT_EQ (raw->startRawByte, 2);      // cut to 8 bits
    EXPECT_EQ (raw->endRawByte, 0);
    EXPECT_EQ (raw->port, 80u);
    EXPECT_EQ (raw->dspMax, 0);            // present but no number

    // A text that does not convert still loads (and logs); the block stays empty.
    auto broken = load ("<THIRD_PARTY_CONTROL STRING_FORMAT=\"3\" WRITE_ENABLE=\"TRUE\" WRITE_RAW=\"1 256\"/>");
    EXPECT_EQ (broken->writeRaw, "1 256");
    EXPECT_TRUE (broken->writeBinary.isEmpty());
}

// Fills every field, including characters that need escaping, and pins the full attribute order.
// TCP_KEEP is absent because it is false, and each of & " < > ' comes out as its entity.
TEST (XDSP3rdPartyParameterID, FullElementRoundTrip)
{
    XDSP3rdPartyParameterID id;
    id.descriptionName = "Volume \"main\" & <aux>";
    id.deviceIPAddress = "10.0.0.5&\"<x>";
    id.port = 4001;
    id.transportType = 1;
    id.keepTCPConnection = false;
    id.periodicRead = false;
    id.readEnable = true;
    id.checksumType = 2;
    id.checksumStart = 6;
    id.checksumLength = 1;
    id.stringFormat = 0;
    id.valueFormat = VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
    id.dspMax = 100;
    id.dspMin = -100;
    id.numOfDecimal = 2;
    id.dspUnit = "dB <&> \"'";
    id.startByteType = 1;
    id.startRawByte = 0x02;
    id.endByteType = 4;
    id.endRawByte = 0x03;
    id.writeRaw = "V=\"1\"&<>";
    id.writeValueStart = 4;
    id.writeValueLength = 3;
    id.readRaw = "V?";
    id.readResultRaw = "V=000X";
    id.readResultValueStart = 4;
    id.readResultValueLength = 3;

    const auto first = writeElement (id, "tp_full.xml");
    EXPECT_EQ (first, "\n<THIRD_PARTY_CONTROL IP=\"10.0.0.5&amp;&quot;&lt;x&gt;\" PORT=\"4001\" TRANSPORT=\"1\""
                      " PERIODIC_READ=\"FALSE\" CHECK_SUM=\"2\" CHECK_SUM_START=\"6\" CHECK_SUM_LENGTH=\"1\""
                      " WRITE_ENABLE=\"TRUE\" READ_ENABLE=\"TRUE\" STRING_FORMAT=\"0\" VALUE_FORMAT=\"1\""
                      " DSP_MAX=\"100\" DSP_MIN=\"-100\" DSP_DECIMAL=\"2\" DSP_UNIT=\"dB &lt;&amp;&gt; &quot;&apos;\""
                      " START_TYPE=\"1\" START_RAW=\"2\" END_TYPE=\"4\" END_RAW=\"3\""
                      " WRITE_RAW=\"V=&quot;1&quot;&amp;&lt;&gt;\" WRITE_VALUE_START=\"4\" WRITE_VALUE_LENGTH=\"3\""
                      " READ_RAW=\"V?\" READ_RESULT_RAW=\"V=000X\" READ_RESULT_VALUE_START=\"4\" READ_RESULT_VALUE_LENGTH=\"3\""
                      " DESC_NAME=\"Volume &quot;main&quot; &amp; &lt;aux&gt;\">\n</THIRD_PARTY_CONTROL>");

    const auto file = idstest::tempFile ("tp_doc.xml");
    // Writes under a document header so xmllint can check the file, then reads the element back by
    // its tag name.
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    auto element = idstest::readElement (file, "THIRD_PARTY_CONTROL");
    ASSERT_NE (element, nullptr);
    XDSP3rdPartyParameterID back;
    EXPECT_TRUE (back.XloadDSPParamXML (element.get()));
    // Loading and rewriting gives the first text again, so the escaping survives a full round
    // trip.
    EXPECT_EQ (writeElement (back, "tp_full2.xml"), first);
    EXPECT_EQ (back.deviceIPAddress, id.deviceIPAddress);
    EXPECT_EQ (back.dspUnit, id.dspUnit);
    EXPECT_EQ (back.writeRaw, id.writeRaw);
    // Text format: start byte, the text, end byte; type 2 checksum at position 6.
    EXPECT_EQ (hex (back.readBinary), "02 56 3F 03");
    EXPECT_FALSE (back.xgenerateControlAllBinary());        // position 6 is past "V?"'s block
    EXPECT_EQ (back.proxyKey, ~(juce::uint64) 0);           // keys are the caller's
}

TEST (XDSP3rdPartyParameterID, DevicePhysicalIDAndKeys)
{
    struct Case { const char* ip; juce::uint32 port; juce::uint64 expected; };
    const Case cases[] = {
        { "10.1.2.3", 80, 0x0AFF020300000050ull },
        { "10.200.2.3", 80, 0x0AFF020300000050ull },     // the second octet takes no part
        { "192.168.1.10", 0xFFFFFFFFu, 0xC0FF010AFFFFFFFFull },
        { "10.0.0.05x", 23, 0x00FF000000000017ull },     // no valid address
        { "", 0, 0x00FF000000000000ull },
    };
    for (const auto& c : cases)
    {
        XDSP3rdPartyParameterID id;
        id.deviceIPAddress = c.ip;
        id.port = c.port;
        // Regenerating the proxy key also refreshes devicePhysicalID, which both checks below
        // read.
        id.XregenerateProxyKey();
        EXPECT_EQ (id.devicePhysicalID, c.expected) << c.ip;
        EXPECT_EQ (id.XgetDevicePhysicalID(), c.expected);
    }

    // Keys: MD5 of the read bytes (of the write bytes when there are none), hashed.
    XDSP3rdPartyParameterID id;
    id.writeRaw = "abc";
    ASSERT_TRUE (id.xgenerateControlAllBinary());
    // With no read bytes the proxy key comes from the write bytes. The param key matches the
    // hashed md5OfEmpty reference, so it does not take the write bytes.
    EXPECT_EQ (id.XgenerateProxyKey(), idstest::hash64 (md5OfAbc));
    EXPECT_EQ (id.XgenerateParamKey(), idstest::hash32 (md5OfEmpty));

    id.readRaw = "abc";
    id.writeRaw = "other";
    ASSERT_TRUE (id.xgenerateControlAllBinary());
    EXPECT_EQ (id.XgenerateProxyKey(), idstest::hash64 (md5OfAbc));     // cached
    EXPECT_EQ (id.XgenerateParamKey(), idstest::hash32 (md5OfEmpty));
    // Only the regenerate calls recompute from the new read bytes and replace the cached keys.
    EXPECT_EQ (id.XregenerateParamKey(), idstest::hash32 (md5OfAbc));
    EXPECT_EQ (id.XregenerateProxyKey(), idstest::hash64 (md5OfAbc));

    // Same read command on two devices: same keys, other device IDs, the same address.
    XDSP3rdPartyParameterID a, b;
    // Both addresses read with the same hex command, but only a has a write command, and their IPs
    // differ.
    a.readRaw = b.readRaw = "01";
    a.stringFormat = b.stringFormat = 1;
    a.writeRaw = "02";
    a.deviceIPAddress = "10.0.0.5";
    b.deviceIPAddress = "10.0.1.6";
    a.xgenerateControlAllBinary();
    b.xgenerateControlAllBinary();
    a.XgenerateProxyKey();
    EXPECT_FALSE (a.XisTheSame (&b));                    // b's key is not made: caches compared as they stand
    EXPECT_EQ (a.XgenerateProxyKey(), b.XgenerateProxyKey());
    EXPECT_EQ (a.XgenerateParamKey(), b.XgenerateParamKey());
    EXPECT_NE (a.devicePhysicalID, b.devicePhysicalID);
    // Once both keys are cached they are equal, so the addresses count as the same even though
    // their device IDs differ.
    EXPECT_TRUE (a.XisTheSame (&b));
    EXPECT_FALSE (a.XisTheSameDevice (&b));
}

TEST (XDSP3rdPartyParameterID, SameDeviceAndCopy)
{
    XDSP3rdPartyParameterID a, b, c;
    a.deviceIPAddress = "10.0.0.5";
    a.port = 23;
    b.deviceIPAddress = "10.0.0.5";
    b.port = 4001;
    c.deviceIPAddress = "10.0.0.05";
    EXPECT_TRUE (a.XisTheSameDevice (&b));
    EXPECT_FALSE (a.XisTheSameDevice (&c));
    XDSPVelmarParameterID other;
    EXPECT_FALSE (a.XisTheSameDevice (&other));
    EXPECT_FALSE (a.XisTheSame (&other));
    EXPECT_FALSE (a.XisTheSame (nullptr));

    XDSP3rdPartyParameterID source;
    source.descriptionName = "desc";
    source.deviceIPAddress = "10.1.2.3";
    source.port = 80;
    source.readEnable = true;
    source.stringFormat = 1;
    source.startByteType = 1;
    source.startRawByte = 0x7E;
    source.readRaw = "01 02";
    source.readResultRaw = "01 00";
    source.readResultValueStart = 3;
    source.checksumType = 3;
    source.xgenerateControlAllBinary();
    source.XregenerateProxyKey();
    source.XregenerateParamKey();
    juce::MemoryBlock scratch;
    // Fills readTokens and the test fields on the source, to show that the copy leaves them out.
    source.xconvertStringToBinary ("01 02", scratch, source.readTokens, true);
    source.testStatus = 2;
    source.lastTestReply = idstest::bytes ("01");

    XDSP3rdPartyParameterID copy;
    // Copies settings, byte blocks, framing fields and cached keys without regenerating anything.
    copy.XcopyFromIDObject (&source);
    EXPECT_TRUE (copy.XisTheSame (&source));             // the cached keys come along
    EXPECT_EQ (copy.paramKey, source.paramKey);
    EXPECT_EQ (copy.devicePhysicalID, source.devicePhysicalID);
    EXPECT_EQ (copy.descriptionName, "desc");
    EXPECT_EQ (hex (copy.readBinary), hex (source.readBinary));
    EXPECT_EQ (hex (copy.readResultBinary), hex (source.readResultBinary));
    EXPECT_EQ (copy.startByte, 0x7E);
    EXPECT_EQ (copy.startLength, 1);
    EXPECT_EQ (copy.readResultValueStart, 3);
    EXPECT_TRUE (copy.readTokens.isEmpty());             // not copied: tokens and test data
    EXPECT_EQ (copy.testStatus, 0u);
    EXPECT_TRUE (copy.lastTestReply.isEmpty());

    XDSPParameterID base;
    base.descriptionName = "only";
    // From a plain base object only the base fields change; the IP keeps its earlier value.
    copy.XcopyFromIDObject (&base);
    EXPECT_EQ (copy.descriptionName, "only");
    EXPECT_EQ (copy.deviceIPAddress, "10.1.2.3");
    // Copying from itself or from null leaves the blocks as they were.
    copy.XcopyFromIDObject (&copy);
    copy.XcopyFromIDObject (nullptr);
    EXPECT_EQ (hex (copy.readBinary), hex (source.readBinary));
}

} // namespace xdsp3rdpartyparameteridtest
