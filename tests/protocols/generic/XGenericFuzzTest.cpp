// Bounded fuzzing of what a peer or a user's file can hand the generic protocol code: received
// messages read with processing proxies, the PQ layout, and mutated description files. Every
// input lives in an allocation of exactly its size, so that AddressSanitizer sees any read
// past it.
#include "protocols/generic/GenericServiceTestSupport.h"
#include "support/TestEnvironment.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "protocols/generic/XGenericMessage.h"

namespace xgenericfuzztest
{

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Resolves the fixture under STARHARBOR_TEST_SOURCE_DIR; all three tests read this one file.
    juce::File fixtureFile()
    {
        return juce::File (STARHARBOR_TEST_SOURCE_DIR).getChildFile ("definitions/data/GenericProtocolFixture.xml");
    }

    // Adds one loaded definition per DEFINITION child of LIBRARY. ASSERT_NE returns only from this
    // void helper, so ReadingWithProcessingProxies checks the resulting count itself.
    void loadFixture (juce::OwnedArray<XGenericProtocolDefinition>& protocols)
    {
        auto root = juce::XmlDocument::parse (fixtureFile().loadFileAsString());
        ASSERT_NE (root, nullptr);
        for (auto* element : root->getChildByName ("LIBRARY")->getChildWithTagNameIterator ("DEFINITION"))
            protocols.add (new XGenericProtocolDefinition())->XloadXML (element);
    }

    // Takes the bytes by value, so the caller's seed is untouched, and applies one to four edits,
    // each picked from four kinds.
    Bytes mutate (Bytes bytes, juce::Random& random)
    {
        const int edits = 1 + random.nextInt (4);
        for (int e = 0; e < edits; ++e)
        {
            // Kinds 0 and 1 need an existing byte, so on an empty vector they fall to the last
            // branch, which appends 0 to 39 random bytes. Kind 2 inserts one byte before an
            // existing one, or at the start when the vector is empty.
            const int kind = random.nextInt (4);
            // Kind 1 resizes to a length from 0 to size - 1, so a truncation always removes at
            // least one byte.
            if (kind == 0 && ! bytes.empty())
                bytes[(size_t) random.nextInt ((int) bytes.size())] = (juce::uint8) random.nextInt (256);
            else if (kind == 1 && ! bytes.empty())
                bytes.resize ((size_t) random.nextInt ((int) bytes.size()));
            else if (kind == 2)
                bytes.insert (bytes.begin() + (long) (bytes.empty() ? 0 : random.nextInt ((int) bytes.size())), (juce::uint8) random.nextInt (256));
            else
                for (int n = random.nextInt (40); --n >= 0;)
                    bytes.push_back ((juce::uint8) random.nextInt (256));
        }
        return bytes;
    }

    // Reads the bytes from an allocation of exactly their size with every processing proxy.
    void readWithProxies (const XGenericProtocolDescription& protocol, const XGenericMessageDescription& description, const Bytes& bytes)
    {
        // An empty input still gets a one-byte allocation, so there is a real buffer to point at,
        // while the length passed below stays 0.
        std::unique_ptr<juce::uint8[]> exact (new juce::uint8[bytes.size() + (bytes.empty() ? 1 : 0)]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        XGenericMessage message (&description);
        // Rejecting a buffer is an allowed outcome for mutated or noise input; only accepted
        // buffers go on to the proxy reads.
        if (! message.XinterpretMessageBuffer (exact.get(), (int) bytes.size()))
            return;
        XDSPGenericParameterID id;
        // The ID is initialised once from the protocol and reused; XregenerateProxyKey runs after
        // each read, so each later proxy sees the key left by the one before.
        protocol.XinitializeParameterIDData (&id);
        for (int p = 0; p < description.XgetNumProcessingProxies(); ++p)
        {
            juce::var value;
            // Once a buffer is interpreted, every proxy read must succeed, even for random fields
            // and proxies.
            EXPECT_TRUE (message.XreadMessageProxyParam (description.XgetProcessingProxy (p), &id, value));
            id.XregenerateProxyKey();
        }
    }

    // Builds every message of the protocol with random values; the bytes, or empty.
    Bytes buildRandom (const XGenericProtocolDescription& protocol, const XGenericMessageDescription& description, juce::Random& random)
    {
        XDSPGenericParameterID id;
        protocol.XinitializeParameterIDData (&id);
        // Decimals run from -1 to 3, so a negative count is exercised too.
        id.numOfDecimal = random.nextInt (5) - 1;
        // An integer, a real in [-5e5, 5e5) and a text of up to three digits, so each field type
        // is loaded from each kind of var.
        juce::var values[3] = { random.nextInt(), random.nextDouble() * 1e6 - 5e5, juce::String (random.nextInt (1000)) };
        // Slot 2 is null, so a proxy field that lands on it has no value to take.
        juce::Array<juce::var*> proxies { &values[0], &values[1], nullptr, &values[2] };
        XGenericMessage message (&description);
        int sequence = random.nextInt();
        // The message value is one of the three vars and the fourth argument a number below 65536.
        // A refused load gives empty bytes, which readWithProxies still feeds to the parser.
        if (! message.XloadMessageParamID (&id, &proxies, values[random.nextInt (3)], juce::var (random.nextInt (65536)), sequence))
            return {};
        unsigned length = 0;
        const auto* data = message.XgenerateMessageBuffer (length);
        // A null buffer is mapped to empty bytes as well.
        return data == nullptr ? Bytes() : Bytes (data, data + length);
    }

    // A message description of random fields: every data type, width, terminator and flag.
    juce::String randomFields (juce::Random& random)
    {
        static const int codes[] = { 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 30, 31, 32, 33, 34, 35, 40, 41, 42, 100, 1000, 7 };
        juce::String text;
        const int fields = 1 + random.nextInt (8);
        for (int f = 0; f < fields; ++f)
        {
            // WIDTH runs from -2 to 9, so zero and negative widths occur. PARAM_NUM 0 to 5 reaches
            // past the three KEY_PARAM_IDs and the one DEVICE_PARAM_ID that the random-description
            // XML declares.
            text << "<FIELD FIELD_D_TYPE=\"" << codes[random.nextInt ((int) std::size (codes))] << "\" WIDTH=\"" << (random.nextInt (12) - 2) << "\"";
            text << " TERM_BYTE=\"" << juce::String::toHexString (random.nextInt (256)) << "\" PARAM_NUM=\"" << random.nextInt (6) << "\"";
            // Each flag is set independently with a chance of one in four, so contradictory mixes
            // such as key and value on one field occur.
            for (auto flag : { "IS_KEY", "IS_DEVICE_KEY", "IS_VALUE", "IS_PROXY", "IS_SEQUENCE_NUMBER", "BYTE_ORDER_LE", "WRITE_TERM",
                               "READ_TERM", "CS_REQ", "VALIDATE" })
                if (random.nextInt (4) == 0)
                    text << " " << flag << "=\"TRUE\"";
            text << " CS_TYPE=\"" << random.nextInt (5) << "\" VALUE_NUM_DEC=\"" << random.nextInt (4) << "\"";
            // Table 4 is the one STRING_TO_INT_TABLE in the random-description XML, so these
            // fields refer to a table that exists.
            if (random.nextBool())
                text << " STRING_LOOKUP_TABLE=\"4\"";
            if (random.nextInt (3) == 0)
                text << " DEFINED_V=\"" << random.nextInt (300) << "\"";
            // The format is %0Nd or %0N.2f with N from 0 to 8, whatever the field's type, so
            // format and type often disagree.
            if (random.nextInt (4) == 0)
                text << " STR_FORMAT=\"%0" << random.nextInt (9) << (random.nextBool() ? "d" : ".2f") << "\"";
            text << "/>";
        }
        // Zero to three proxies. Key field indices from -2 to 7 and value fields from -1 to 8
        // reach outside the one to eight fields, shifts up to 39 go past 32 bits, and the key
        // number stays within 0 to 2.
        for (int p = random.nextInt (4); --p >= 0;)
            text << "<PROCESS_PROXY KEY_FIELDS=\"" << (random.nextInt (10) - 2) << " " << (random.nextInt (10) - 2) << " -1\" VALUE_FIELD=\""
                 << (random.nextInt (10) - 1) << "\" VALUE_BIT_MASK=\"" << juce::String::toHexString (random.nextInt (256))
                 << "\" VALUE_BIT_SHIFT=\"" << random.nextInt (40) << "\"><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"" << random.nextInt (3)
                 << "\" FIELD_D_TYPE=\"" << codes[random.nextInt ((int) std::size (codes))] << "\" HARDCODED_VALUE=\"0a 1b\"/></PROCESS_PROXY>";
        return text;
    }
}

TEST (XGenericFuzz, ReadingWithProcessingProxies)
{
    XSystemSetting::XguardInitialized();
    juce::OwnedArray<XGenericProtocolDefinition> protocols;
    loadFixture (protocols);
    // The PQ test later uses the second definition, protocols[1].
    ASSERT_EQ (protocols.size(), 2);
    // A fixed seed feeds the same inputs on every run, so a failure reproduces.
    juce::Random random (20);

    for (int round = 0; round < 400; ++round)
    {
        for (auto* protocol : protocols)
        {
            const auto& description = protocol->protocolDescription;
            juce::Array<int> ids;
            juce::StringArray texts;
            description.XgetMessageDescriptionList (ids, texts);
            for (int id : ids)
            {
                const auto& message = *description.XgetMessageDescription (id);
                // Each message is read three ways: as built, mutated, and as 0 to 1099 bytes of
                // noise unrelated to the layout.
                const auto built = buildRandom (description, message, random);
                readWithProxies (description, message, built);
                readWithProxies (description, message, mutate (built, random));
                Bytes noise ((size_t) random.nextInt (1100));
                for (auto& b : noise)
                    b = (juce::uint8) random.nextInt (256);
                readWithProxies (description, message, noise);
            }
        }
    }

    // Random descriptions, built and read back and mutated.
    for (int round = 0; round < 1500; ++round)
    {
        // Only the data types of key 0 (1 to 13) and device 0 (0 to 14) vary; keys 1 and 2 are
        // fixed, and the single message has ID 1.
        auto element = juce::XmlDocument::parse ("<DEFINITION><KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"" + juce::String (1 + random.nextInt (13))
                                                 + "\" DEFAULT=\"7\"/><KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"ab\"/>"
                                                 "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"1\" DEFAULT=\"01 02\"/>"
                                                 "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"" + juce::String (random.nextInt (15)) + "\" DEFAULT=\"3\"/>"
                                                 "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"A\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
                                                 "<MSG ID=\"1\">" + randomFields (random) + "</MSG></DEFINITION>");
        ASSERT_NE (element, nullptr);
        XGenericProtocolDescription protocol;
        protocol.XloadXML (element.get());
        // Looked up by the ID 1 written in the XML above.
        const auto& message = *protocol.XgetMessageDescription (1);
        const auto built = buildRandom (protocol, message, random);
        readWithProxies (protocol, message, built);
        readWithProxies (protocol, message, mutate (built, random));
    }
}

TEST (XGenericFuzz, DescriptionLoaderWithMutatedXML)
{
    XSystemSetting::XguardInitialized();
    const auto text = fixtureFile().loadFileAsString();
    // Works on the raw UTF-8 bytes rather than the juce::String, so single bytes can be
    // overwritten.
    const Bytes original (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    juce::Random random (21);
    int parsed = 0;
    for (int round = 0; round < 400; ++round)
    {
        auto bytes = original;
        for (int n = 1 + random.nextInt (8); --n >= 0;)
        {
            // Flip a byte, or copy a piece of the file elsewhere (whole attributes and elements move).
            const auto at = (size_t) random.nextInt ((int) bytes.size());
            // Half the edits overwrite a byte. Half of those use one of the literal's 21
            // characters (markup signs, digits, -, x and the letters of TRUE), so results stay
            // close to markup; the index never reaches the literal's terminating null.
            if (random.nextBool())
                bytes[at] = (juce::uint8) (random.nextBool() ? random.nextInt (256) : "<>\"= 0123456789-xTRUE"[random.nextInt (21)]);
            else
            {
                const auto from = (size_t) random.nextInt ((int) bytes.size());
                // The length is clamped to the bytes left after from. The piece is copied out
                // first because inserting from the vector's own range while it grows is not valid.
                const auto length = juce::jmin ((size_t) random.nextInt (200), bytes.size() - from);
                const Bytes piece (bytes.begin() + (long) from, bytes.begin() + (long) (from + length));
                bytes.insert (bytes.begin() + (long) at, piece.begin(), piece.end());
            }
        }
        // The loader reads parsed elements: a mutation that is no longer UTF-8 text never reaches it.
        if (! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes.data()), (int) bytes.size()))
            continue;
        // The framework's parser asserts on element names that are no XML names, yet keeps them.
        XTolerateFrameworkAssertions tolerate ("juce_XmlElement.cpp");
        auto root = juce::XmlDocument::parse (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes.data()), (int) bytes.size()));
        // Inputs that no longer parse or that lost LIBRARY are skipped uncounted.
        if (root == nullptr || root->getChildByName ("LIBRARY") == nullptr)
            continue;
        // Counts inputs that reached the loader; at least 21 of the 400 must do so.
        ++parsed;
        // Every child of LIBRARY goes to the loader, not only DEFINITION, so renamed elements are
        // loaded too.
        for (auto* element : root->getChildByName ("LIBRARY")->getChildIterator())
        {
            XGenericProtocolDefinition definition;
            definition.XloadXML (element);
            XGenericProtocolDefinition copy;
            // The clone, not the loaded object, is written out and built from, so cloning a
            // half-loaded definition is exercised.
            definition.XcloneObject (&copy);
            juce::TemporaryFile temp;
            {
                // The inner scope closes the stream before the temporary file is deleted at the
                // end of the loop body.
                juce::FileOutputStream out (temp.getFile());
                copy.XupdateXML (&out);
            }
            auto& description = copy.protocolDescription;
            juce::Array<int> ids;
            juce::StringArray texts;
            description.XgetMessageDescriptionList (ids, texts);
            for (int id : ids)
            {
                const auto& message = *description.XgetMessageDescription (id);
                readWithProxies (description, message, buildRandom (description, message, random));
            }
            // Queries a random table ID from 0 to 9; the result is not checked, only the call is
            // exercised.
            copy.XgetLookupTable ((juce::uint32) random.nextInt (10), 3, 5, 7);
        }
    }
    EXPECT_GT (parsed, 20);
}

class XGenericFuzzService : public servicetest::GenericServiceTest {};

TEST_F (XGenericFuzzService, PQLayoutAndReceivedMessages)
{
    const int serverPort = XfreeUdpPort();
    // The PQ protocol listens on serverPort and declares five keys.
    auto pq = servicetest::protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" NEED_UDP_SERVER=\"TRUE\" PQ_SPECIAL_HANDLE=\"TRUE\" REMOTE_PORT=\"9\""
                                     " UDP_SERVER_PORT=\"" + juce::String (serverPort) + "\"",
                                     "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" DEFAULT=\"00\"/>"
                                     "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\"/><KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\"/>"
                                     "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"2\"/><KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"12\"/>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *pq));
    juce::OwnedArray<XGenericProtocolDefinition> protocols;
    loadFixture (protocols);
    const int otherPort = XfreeUdpPort();
    // Moved to a second free port so the two registered protocols do not share one. protocols must
    // outlive the service, hence the stop at the end.
    auto& fixture = protocols[1]->protocolDescription;
    fixture.udpServerPort = otherPort;
    ASSERT_TRUE (registerDevice ("127.0.0.1", fixture));

    auto& service = XGenericDSPService::C_Singleton;
    juce::String ip ("127.0.0.1");
    juce::Random random (22);
    // Starts with 0x01, as the random inputs below are forced to.
    const Bytes seed { 0x01, 0, 0, 0x03, 1, 2, 3, 4, 0x0B, 0x25, 0x0C, 0x26, 0x09, 0x27, 0x10, 0x22, 0x1F, 0x12, 0x20, 0x20, 0x21, 0x1F, 0x02 };
    for (int round = 0; round < 3000; ++round)
    {
        Bytes bytes;
        if (random.nextBool())
        {
            bytes = mutate (seed, random);
        }
        else
        {
            // 0 to 63 bytes, each below 0x21.
            bytes.resize ((size_t) random.nextInt (64));
            for (auto& b : bytes)
                b = (juce::uint8) random.nextInt (0x21);
            if (! bytes.empty())
                bytes[0] = 0x01;
        }
        // One spare byte past the length passed, which never includes it.
        std::unique_ptr<juce::uint8[]> exact (new juce::uint8[bytes.size() + 1]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        // Each input is delivered on both ports, so both registered protocols see it.
        service.XgenericMessageHandler (VelmarControlTransportUDP, ip, serverPort, exact.get(), (unsigned) bytes.size());
        service.XgenericMessageHandler (VelmarControlTransportUDP, ip, otherPort, exact.get(), (unsigned) bytes.size());
    }
    // Of the 6000 deliveries, more than 100 must reach the listener, so the inputs are not all
    // discarded early.
    EXPECT_GT (listener.all().size(), 100u);
    service.XstopService();   // before the fixture protocols go
}

} // namespace xgenericfuzztest
