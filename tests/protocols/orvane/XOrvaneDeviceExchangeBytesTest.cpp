#include <gtest/gtest.h>
#include "network/NetworkTestSupport.h"
#include "support/XScriptedOrvaneDevice.h"
#include "protocols/orvane/XOrvaneService.h"
#include "ids/XDSPOrvanePreset.h"
#include <map>

namespace xorvanedeviceexchangebytestest
{

// The runtime's requests to a newer-family device and what it makes of the answers, against a
// device whose answers are bytes written out here from the protocol's tables: the preset
// information records, a preset image, the netlist and current-value downloads, and the
// subscriptions with the Updates they bring.
namespace
{
    using Bytes = XScriptedOrvaneDevice::Bytes;
    using Device = XScriptedOrvaneDevice;

    const std::string z (1, '\0');   // ends a string value

    Bytes concat (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());
        return all;
    }

    Bytes bytes (const std::string& text) { return Bytes (text.begin(), text.end()); }

    // A message whose one segment carries a binary value: ESC, word, blank, target, ":", the
    // encoded value, CR.
    Bytes withBinaryValue (const std::string& wordAndTarget, const Bytes& value)
    {
        return concat ({ { 0x1B }, bytes (wordAndTarget + ":"), Device::binaryValue (value), { 0x0D } });
    }

    void putBE (Bytes& b, size_t offset, juce::uint64 value, int width)
    {
        for (int i = 0; i < width; ++i)
            b[offset + (size_t) i] = (juce::uint8) (value >> (8 * (width - 1 - i)));
    }

    void putText (Bytes& b, size_t offset, const std::string& text)
    {
        std::copy (text.begin(), text.end(), b.begin() + (std::ptrdiff_t) offset);
    }

    // A preset information record: number (offset 0, 2 bytes), length of the value text
    // (2, 4 bytes), flag byte (6), name (7, 32 bytes NUL-padded), hash text (39, 32 bytes),
    // 9 bytes not read.
    Bytes infoRecord (int number, juce::uint32 textLength, const std::string& name, const std::string& hash)
    {
        Bytes r (80, 0x00);
        putBE (r, 0, (juce::uint64) number, 2);
        putBE (r, 2, textLength, 4);
        putText (r, 7, name);
        putText (r, 39, hash);
        std::fill (r.begin() + 71, r.end(), (juce::uint8) 0xFF);
        return r;
    }

    const std::string C_gain ("/DSP/GAIN___0/2/0/0/0/0");
    const std::string C_mute ("/DSP/GAIN___0/2/0/0/0/1");
    const std::string C_level ("/DSP/METER__0/4/1/0/0/0");
    const std::string C_level2 ("/DSP/METER__0/4/1/1/0/0");
    const std::string C_text ("/CTL/TEXT___0/5/9/0/0/0");

    // Preset 2 "Lobby" with no-mute on, holding gain -12 and mute 1: the 80-byte header
    // (number, text length, no-mute byte 0xFF, name, hash text, 9 bytes 0xFF) and the text.
    struct LobbyPreset
    {
        std::string text = C_gain + ":-12;" + C_mute + ":1\r";
        Bytes image;
        std::string hash;

        LobbyPreset()
        {
            image.assign (80, 0x00);
            putBE (image, 0, 2, 2);
            putBE (image, 2, 0x36, 4);
            image[6] = 0xFF;
            putText (image, 7, "Lobby");
            std::fill (image.begin() + 39, image.end(), (juce::uint8) 0xFF);
            image.insert (image.end(), text.begin(), text.end());
            // The hash is the MD5 of header and text with the hash field all 0xFF.
            hash = juce::MD5 (image.data(), image.size()).toHexString().toStdString();
            putText (image, 39, hash);
        }
    };

    struct DSPListener : XOrvaneDSPServiceListener
    {
        juce::CriticalSection lock;
        std::map<juce::int64, juce::String> values;
        std::vector<juce::uint64> devices;
        juce::StringArray startupTargets;
        juce::OwnedArray<juce::String> owned;

        void XDSPOrvaneDataUpdated (juce::int64 deviceID, juce::int64 hash, juce::String& value) override
        {
            const juce::ScopedLock sl (lock);
            values[hash] = value;
            devices.push_back ((juce::uint64) deviceID);
        }
        void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>& targets) override
        {
            const juce::ScopedLock sl (lock);
            for (auto& t : startupTargets)
                targets.add (owned.add (new juce::String (t)));
        }
        juce::String valueOf (const std::string& target)
        {
            const juce::ScopedLock sl (lock);
            auto found = values.find (Device::targetHash (target));
            return found != values.end() ? found->second : juce::String ("<none>");
        }
    };

    class XOrvaneDeviceExchangeBytesTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            XSystemSetting::C_Singleton.logToFile = true;
            ASSERT_TRUE (device.start());
            XOrvaneServiceSettings settings;
            settings.controlPort = XfreeTcpPort();
            settings.updatePort = XfreeTcpPort();
            settings.groupPort = XfreeTcpPort();
            settings.udpPort = XfreeUdpPort();
            settings.deviceUdpPort = XfreeUdpPort();
            settings.deviceControlPort = device.controlPort();
            settings.clientTimings.replyTimeoutMs = 10000;
            service = std::make_unique<XOrvaneService>();
            service->XsetSettings (settings);
            service->XaddDSPServiceListener (&dsp);
            ASSERT_TRUE (service->XstartClient());
            identity = device.makeIdentity();
        }

        void TearDown() override
        {
            service->XstopClient();
            service.reset();
            device.stop();
            NetworkTest::TearDown();
        }

        // Whether the device received exactly these bytes as a control request.
        bool received (const Bytes& expected) const
        {
            for (auto& r : device.controlRequests())
                if (r == expected)
                    return true;
            return false;
        }

        // The update connection's messages other than the keep-alives, in order.
        std::vector<Bytes> updatesBeyondKeepAlives() const
        {
            std::vector<Bytes> out;
            for (auto& m : device.updateMessages())
                if (m != Device::framed ("KeepAlive "))
                    out.push_back (m);
            return out;
        }

        Device device;
        DSPListener dsp;
        std::unique_ptr<XOrvaneService> service;
        std::unique_ptr<XOrvaneDeviceID> identity;
    };
}

TEST_F (XOrvaneDeviceExchangeBytesTest, PresetInformationRecordsAndAPresetImage)
{
    const LobbyPreset lobby;
    ASSERT_EQ (lobby.text.size(), 0x36u);
    const std::string fullName ("Abcdefghijklmnopqrstuvwxyz012345");   // 32 characters, no NUL
    const auto records = concat ({ infoRecord (2, 0x36, "Lobby", lobby.hash),
                                   infoRecord (7, 0, "Unused", "ffffffffffffffffffffffffffffffff"),
                                   infoRecord (199, 1048576, fullName, "0123456789abcdef0123456789abcdef"),
                                   infoRecord (200, 16, "Beyond", "0123456789abcdef0123456789abcdef"),
                                   Bytes (40, 0x11) });   // a partial record at the end
    device.answer ("\x1b" "Download /Dev/PresetInfo:", withBinaryValue ("Ok /Dev/PresetInfo", records));
    device.answer ("\x1b" "Download /Dev/Preset/3:", withBinaryValue ("Ok /Dev/Preset/3", lobby.image));
    device.answer ("\x1b" "Upload /Dev/Preset/3:", Device::framed ("Ok "));

    std::vector<juce::uint8> flags (200, 0x77);
    std::vector<int> lengths (200, -1);
    std::vector<juce::String> names (200), hashes (200);
    ASSERT_TRUE (service->XreadDevicePresetInfo (identity.get(), flags.data(), lengths.data(), names.data(), hashes.data(), 200));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/PresetInfo:")));
    for (int n = 0; n < 200; ++n)
    {
        SCOPED_TRACE (n);
        const bool held = n == 2 || n == 199;
        EXPECT_EQ (flags[(size_t) n], held ? 0x00 : 0xFF);
        EXPECT_EQ (lengths[(size_t) n], n == 2 ? 0x36 : n == 199 ? 1048576 : 0);
    }
    EXPECT_EQ (names[2], "Lobby");
    EXPECT_EQ (hashes[2], juce::String (lobby.hash));
    EXPECT_EQ (names[199], juce::String (fullName));
    EXPECT_EQ (hashes[199], "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE (names[7].isEmpty());

    // The image of preset 2: the header and the 0x36 bytes of text the record announced.
    Bytes image (80 + 0x36, 0x00);
    ASSERT_TRUE (service->XreadDevicePresetData (identity.get(), 2, image.data(), (unsigned) image.size()));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/Preset/3:")));
    EXPECT_EQ (image, lobby.image);

    // The same preset made by the compile side's preset set travels as exactly these bytes.
    XDSPOrvanePreset presets;
    presets.XinitializePresetHeader (device.deviceID());
    ASSERT_TRUE (presets.XenablePreset (2, "Lobby", true));
    ASSERT_TRUE (presets.XwriteNextPresetValue (2, juce::String (C_gain), -12));
    ASSERT_TRUE (presets.XwriteNextPresetValue (2, juce::String (C_mute), 1));
    EXPECT_EQ (presets.XgenerateHash (2), juce::String (lobby.hash));
    juce::uint32 size = 0;
    const auto* built = presets.XgetFilledPresetBuffer (2, size);
    ASSERT_NE (built, nullptr);
    ASSERT_TRUE (service->XloadDevicePresetData (identity.get(), 2, built, size));
    EXPECT_TRUE (received (withBinaryValue ("Upload /Dev/Preset/3", lobby.image)));
}

TEST_F (XOrvaneDeviceExchangeBytesTest, ConfigurationNetlistAndCurrentValueDownloads)
{
    // A one-core netlist: core block of 8192 bytes (header with one module, two program words,
    // the used length 28 in the trailer), then the data region: perm ID 4 and dynamic ID 0 of
    // the module, no action triggers, and from 0x6000 the parameter-target text.
    const std::string text = C_level + ":-80000;" + C_gain + ":-12\r";
    Bytes netlist (8192 + 0x6000, 0xFF);
    std::fill (netlist.begin(), netlist.begin() + 24, (juce::uint8) 0x00);
    putBE (netlist, 0, 1, 2);
    putBE (netlist, 24, 0x1001, 2);
    putBE (netlist, 26, 0x0000, 2);
    putBE (netlist, 8188, 28, 2);
    putBE (netlist, 8190, 0, 2);
    putBE (netlist, 8192 + 0x0000, 4, 2);
    putBE (netlist, 8192 + 0x1000, 0, 2);
    netlist.insert (netlist.end(), text.begin(), text.end());
    ASSERT_EQ (netlist.size(), 8192u + 0x6000u + 59u);
    const auto netlistHash = juce::MD5 (netlist.data(), 8192).toHexString().toStdString();   // the core blocks only
    const std::string schematic ("<SCHEMATIC NAME=\"Written out\"/>");
    const auto schematicHash = juce::MD5 (schematic.data(), schematic.size()).toHexString().toStdString();

    device.answer ("\x1b" "GetStr /Dev/ProjectID:",
                   Device::framed ("Ok /Dev/ProjectID:P-7" + z + ";/Dev/Netlist/Hash:" + netlistHash + z + ";/Dev/Netlist/Size:32827" + z
                                   + ";/Dev/Schematic/Hash:" + schematicHash + z + ";/Dev/Schematic/Size:32" + z));
    device.answer ("\x1b" "Download /Dev/Netlist:", withBinaryValue ("Ok /Dev/Netlist", netlist));
    const std::string values = C_gain + ":-12;" + C_text + ":Hello" + z + ";" + C_mute + ":1\r";
    device.answer ("\x1b" "Download /Dev/CurrentValue:", withBinaryValue ("Ok /Dev/CurrentValue", bytes (values)));

    juce::String projectID, gotNetlistHash, gotSchematicHash;
    unsigned netlistSize = 0, schematicSize = 0;
    ASSERT_TRUE (service->XreadDeviceConfigInfo (identity.get(), projectID, gotNetlistHash, netlistSize, gotSchematicHash, schematicSize));
    EXPECT_TRUE (received (Device::framed ("GetStr /Dev/ProjectID:0" + z + ";/Dev/Netlist/Hash:0" + z + ";/Dev/Netlist/Size:0" + z
                                           + ";/Dev/Schematic/Hash:0" + z + ";/Dev/Schematic/Size:0" + z)));
    EXPECT_EQ (projectID, "P-7");
    EXPECT_EQ (gotNetlistHash, juce::String (netlistHash));
    EXPECT_EQ (netlistSize, 32827u);
    EXPECT_EQ (gotSchematicHash, juce::String (schematicHash));
    EXPECT_EQ (schematicSize, 32u);

    Bytes read (netlistSize, 0x00);
    ASSERT_TRUE (service->XreadDeviceNetlist (identity.get(), read.data(), netlistSize));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/Netlist:")));
    EXPECT_EQ (read, netlist);

    Bytes block (0x100000, 0x00);
    unsigned size = (unsigned) block.size();
    ASSERT_TRUE (service->XreadDeviceCurrentDSPValue (identity.get(), block.data(), size));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/CurrentValue:")));
    ASSERT_EQ (size, values.size());
    EXPECT_EQ (Device::text (Bytes (block.begin(), block.begin() + size)), values);
}

TEST_F (XOrvaneDeviceExchangeBytesTest, SubscriptionsAndTheUpdatesTheyBring)
{
    auto waitForUpdates = [&] (size_t count)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 10000;
        while (updatesBeyondKeepAlives().size() < count && juce::Time::getMillisecondCounterHiRes() < end)
            juce::Thread::sleep (5);
        return updatesBeyondKeepAlives();
    };

    // The update connection does not exist yet: it opens with the listeners' subscriptions,
    // then carries the new one. Subscriptions carry empty values.
    dsp.startupTargets = { juce::String (C_level) };
    juce::String level (C_level), level2 (C_level2), text (C_text);
    juce::Array<juce::String*> second { &level2 };
    ASSERT_TRUE (service->XsendDSPSubscriptionMessage (identity.get(), second));
    EXPECT_EQ (waitForUpdates (2), (std::vector<Bytes> { Device::framed ("Subscribe " + C_level + ":"),
                                                        Device::framed ("Subscribe " + C_level2 + ":") }));

    // Several targets go in one message, one segment each.
    juce::Array<juce::String*> two { &level, &text };
    ASSERT_TRUE (service->XsendDSPSubscriptionMessage (identity.get(), two));
    juce::Array<juce::String*> one { &level2 };
    ASSERT_TRUE (service->XsendDSPUnsubscriptionMessage (identity.get(), one));
    const auto messages = waitForUpdates (4);
    ASSERT_EQ (messages.size(), 4u);
    EXPECT_EQ (messages[2], Device::framed ("Subscribe " + C_level + ":;" + C_text + ":"));
    EXPECT_EQ (messages[3], Device::framed ("Unsubscribe " + C_level2 + ":"));

    // The device's Updates: numeric values as their text, string values up to their NUL, each
    // under the hash of its target and the device's ID.
    device.sendOnUpdateConnections (Device::framed ("Update " + C_level + ":-6000;" + C_level2 + ":-200"));
    device.sendOnUpdateConnections (Device::framed ("UpdateStr " + C_text + ":Hello" + z));
    ASSERT_TRUE (XwaitUntil ([&] { return dsp.valueOf (C_text) == "Hello"; }, 10000));
    EXPECT_EQ (dsp.valueOf (C_level), "-6000");
    EXPECT_EQ (dsp.valueOf (C_level2), "-200");
    const juce::ScopedLock sl (dsp.lock);
    ASSERT_EQ (dsp.devices.size(), 3u);
    for (auto id : dsp.devices)
        EXPECT_EQ (id, device.deviceID());
}

TEST_F (XOrvaneDeviceExchangeBytesTest, AnImageReadTakesAtMostTheSizeAskedForAndAnUnreadableOkAsNothingCopied)
{
    // Schematic reads into a buffer of 4 bytes, each answered with bytes written out here.
    const juce::String readBackError ("XOrvaneService->XreadDeviceSchematic: Error reading back Schematic data");
    struct Case
    {
        const char* what;
        Bytes answer;
        bool succeeds;
        Bytes buffer;   // the 4 bytes afterwards; each read starts from EE EE EE EE
    };
    const Bytes untouched { 0xEE, 0xEE, 0xEE, 0xEE };
    const Case cases[] = {
        // 11 00 22 encodes as 0F 1C 0F 2F.
        { "three bytes", concat ({ bytes ("\x1b" "Ok /Dev/Schematic:"), { 0x0F, 0x1C, 0x0F, 0x2F, 0x0D } }), true,
          { 0x11, 0x00, 0x22, 0xEE } },
        // 11 00 22 33 encodes as 0F 1C 0E 2F 3E.
        { "four bytes", concat ({ bytes ("\x1b" "Ok /Dev/Schematic:"), { 0x0F, 0x1C, 0x0E, 0x2F, 0x3E, 0x0D } }), true,
          { 0x11, 0x00, 0x22, 0x33 } },
        // 11 00 22 33 44 encodes as 0F 1C 09 2F 3E 49.
        { "five bytes", concat ({ bytes ("\x1b" "Ok /Dev/Schematic:"), { 0x0F, 0x1C, 0x09, 0x2F, 0x3E, 0x49, 0x0D } }), false, untouched },
        { "no segment", bytes ("\x1b" "Ok \r"), false, untouched },
        { "no value", bytes ("\x1b" "Ok /Dev/Schematic:\r"), false, untouched },
        // 41 encodes as 0F 4C.
        { "another image", concat ({ bytes ("\x1b" "Ok /Dev/Netlist:"), { 0x0F, 0x4C, 0x0D } }), false, untouched },
        // A message number without its closing ">" does not parse.
        { "unreadable Ok", concat ({ bytes ("\x1b" "Ok <12/Dev/Schematic:"), { 0x0F, 0x4C, 0x0D } }), true, untouched },
        // The second code byte 0A announces six bytes where one follows: decoding breaks off.
        { "broken value", concat ({ bytes ("\x1b" "Ok /Dev/Schematic:"), { 0x0F, 0x1C, 0x0A, 0x2F, 0x0D } }), false, untouched },
    };
    int errors = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        device.answer ("\x1b" "Download /Dev/Schematic:", c.answer);
        Bytes buffer (untouched);
        EXPECT_EQ (service->XreadDeviceSchematic (identity.get(), buffer.data(), 4), c.succeeds);
        EXPECT_EQ (buffer, c.buffer);
        errors += c.succeeds ? 0 : 1;
        EXPECT_EQ (countInLog (readBackError), errors);
    }
    EXPECT_TRUE (received (Device::framed ("Download /Dev/Schematic:")));
}

} // namespace xorvanedeviceexchangebytestest
