/*
 * Tests Control's side of the newer-family protocol against the real service on free ports: panel
 * file uploads, information, downloads and deletes; panel reloads that raise alerts; confinement
 * of peer file names to the data folder; the targets Control answers; identify; logging of
 * requests it does not expect; long values; and suspend, resume and shut-down. The fixture fires
 * the first two timer events and then connects a TestClient to the service's control port. Each
 * TestClient request builds one message, sends it and reads bytes until a final CR, and segmentsOf
 * parses such a reply back into target/value pairs. Some checks call Control's device commands
 * directly with a reply message so they can read result codes that never appear on the wire.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "app/ControlTestSupport.h"
#include "app/ControlPanelTestSupport.h"
#include "app/XControlFileRequests.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XOrvaneDeviceID.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "foundation/XXMLUtility.h"
#include <sys/stat.h>
#include <thread>

namespace controldevicetest
{

namespace
{
    // A peer of the runtime's control port speaking the newer-family protocol.
    class TestClient
    {
    public:
        bool connect (int port)
        {
            // XconnectPeer gives null when no connection is made, so a closed or unopened port
            // shows up as false here and every later exchange returns no bytes.
            socket = XconnectPeer (port);
            return socket != nullptr;
        }

        // Sends the message and returns the reply's bytes (up to its final CR).
        Bytes exchange (const XOrvaneMessage& request)
        {
            // Copies the finished wire form; XgetBuildLength bounds the copy, so only the built
            // part of the buffer is sent.
            Bytes bytes (request.XgetBuildBuffer(), request.XgetBuildBuffer() + request.XgetBuildLength());
            // An empty result never equals an expected reply, so a lost connection fails the
            // comparison instead of hanging the test.
            if (socket == nullptr || ! XsendAll (*socket, bytes))
                return {};
            Bytes reply;
            // Five seconds is the most one reply may take; the loop below checks this deadline
            // between polls.
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            juce::uint8 buffer[65536];
            // Reading stops once the newest byte gathered is CR (0x0D), the end of every reply
            // these tests expect.
            while (juce::Time::getMillisecondCounter() < end && (reply.empty() || reply.back() != 0x0D))
            {
                // The 20 ms poll keeps the loop returning to the deadline check when nothing
                // arrives.
                if (socket->waitUntilReady (true, 20) <= 0)
                    continue;
                // Zero or a negative count means the peer closed or the read failed; whatever was
                // gathered so far is returned.
                const int n = socket->read (buffer, (int) sizeof (buffer), false);
                if (n <= 0)
                    break;
                reply.insert (reply.end(), buffer, buffer + n);
            }
            return reply;
        }

        // A request with one segment of the command's kind.
        Bytes ask (VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value = {})
        {
            // The message class is picked from the command, so numeric, string and binary commands
            // each go out in their own format.
            auto m = XOrvaneMessage::XcreateMessageForCommand (command);
            m->XinitializeMessage (command);
            m->XaddSegment (command, target, value);
            return exchange (*m);
        }

        Bytes askBinary (VelmarOrvaneCommandID command, const juce::String& target, const juce::MemoryBlock& data)
        {
            // Always a binary message, whatever the command, with target and data passed as raw
            // bytes and lengths; an empty MemoryBlock sends a segment with no data, which download
            // requests use.
            XOrvaneBinaryMessage m;
            m.XinitializeMessage (command);
            m.XaddSegment (command, reinterpret_cast<const juce::uint8*> (target.toRawUTF8()), (unsigned) target.getNumBytesAsUTF8(),
                           static_cast<const juce::uint8*> (data.getData()), (unsigned) data.getSize());
            return exchange (m);
        }

    private:
        std::unique_ptr<juce::StreamingSocket> socket;
    };

    // Copies byte for byte, embedded NULs included, so replies such as the name reply ending in
    // NUL and CR compare exactly.
    std::string text (const Bytes& bytes) { return std::string (bytes.begin(), bytes.end()); }

    // The segments of a reply read as the given kind: target -> value bytes.
    std::vector<std::pair<std::string, std::string>> segmentsOf (const Bytes& reply, VelmarOrvaneMessageType kind)
    {
        std::vector<std::pair<std::string, std::string>> out;
        // The caller picks the kind to read the reply as; a buffer that does not interpret as that
        // kind gives an empty list, which fails the callers' size checks.
        auto m = XOrvaneMessage::XcreateMessage (kind);
        if (! m->XinterpretMessageBuffer (reply.data(), (unsigned) reply.size()))
            return out;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        while (m->XinterpretNextSegment (t, tl, v, vl))
            out.emplace_back (std::string (t, t + tl), v != nullptr ? std::string (v, v + vl) : std::string());
        return out;
    }

    juce::MemoryBlock patterned (size_t size, int seed)
    {
        // juce::Random with a fixed seed gives the same bytes on every run, so the same seed
        // yields the same content.
        juce::Random random (seed);
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) random.nextInt (256);
        return block;
    }

    juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t start, size_t end)
    {
        // Copies the half-open range [start, end): slice (content, 4096, 8192) holds 4096 bytes.
        return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, end - start);
    }

    // ESC, "Ok", a space and CR: a success reply carrying no segments.
    const std::string okEmpty ("\x1bOk \r");
    // The literal is split after \x1b because a hex escape takes every following hex digit, and
    // "E" is one; errorReply (5) gives ESC "Error /Int/Error:5" CR.
    std::string errorReply (int code) { return "\x1b" "Error /Int/Error:" + std::to_string (code) + "\r"; }
}

// Control started through its events on fakes, with the real newer-family service on free ports.
class ControlDeviceTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        // The fake hosts' address and MAC are set before make(), so Control finds them when it
        // builds its identity.
        XControlFixture::SetUp();
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
    }

    // Events 1 and 2: the identity, the libraries and the service.
    void startRuntime()
    {
        // make() creates Control; the first fire runs start-up and the second starts the services,
        // leaving the periodic event pending.
        make();
        fire();
        fire();
        ASSERT_TRUE (control->XisOrvaneServiceStarted());
        ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
        // The control port is read from the service's settings only now, after the service has
        // started on it.
        ASSERT_TRUE (client.connect (XOrvaneService::C_Singleton.XgetSettings().controlPort));
    }

    // Both helpers read the shared settings; identity dereferences systemDevice, which is null
    // once Control is gone, so it may only be used while the runtime exists.
    static juce::File dataFolder() { return juce::File (XSystemSetting::C_Singleton.dataFolder); }
    static XDeviceID& identity() { return *XSystemSetting::C_Singleton.systemDevice; }

    TestClient client;
};

TEST_F (ControlDeviceTest, PanelFileUploadInfoAndDownloadThroughTheService)
{
    startRuntime();
    // 10000 bytes from seed 7, sent as three blocks.
    const auto content = patterned (10000, 7);
    // Names a peer gives start with "/./"; the file-name test shows that names outside this form
    // are refused.
    const juce::String name ("/./ControlPanelConfig.xml");
    const auto panel = dataFolder().getChildFile ("ControlPanelConfig.xml");
    // Each pair is [start, end) of one block; the file's total size, 10000, goes into every target
    // as well.
    const std::pair<unsigned, unsigned> blocks[] = { { 0, 4096 }, { 4096, 8192 }, { 8192, 10000 } };
    for (auto& b : blocks)
    {
        // The first block's target reads "/./ControlPanelConfig.xml[0 4096 10000]".
        const juce::String target = name + "[" + juce::String (b.first) + " " + juce::String (b.second) + " 10000]";
        EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, target, slice (content, b.first, b.second))), okEmpty);
        // Until the last block the target does not exist: blocks gather in the upload file.
        EXPECT_EQ (panel.existsAsFile(), b.second == 10000);
    }
    ASSERT_TRUE (panel.existsAsFile());
    auto contentOf = [] (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    };
    EXPECT_TRUE (contentOf (panel) == content);
    // Once the last block lands, the gathering upload file has been moved into place or removed.
    EXPECT_FALSE (XControlFileRequests::XgetUploadFile (panel).exists());

    // Size and hash agree with stat and md5sum.
    const auto info = segmentsOf (client.ask (VelmarOrvaneCommandGetFileInfo, name), VelmarOrvaneMessageString);
    // Exactly two segments: the size first, then the hash.
    ASSERT_EQ (info.size(), 2u);
    juce::String statOut, md5Out;
    // stat -c %s prints the size in bytes, the same text the service answers with.
    ASSERT_EQ (XrunCommand ({ "stat", "-c", "%s", panel.getFullPathName() }, &statOut), 0);
    ASSERT_EQ (XrunCommand ({ "md5sum", panel.getFullPathName() }, &md5Out), 0);
    EXPECT_EQ (info[0].first, "/CPU/File/Info/size");
    EXPECT_EQ (info[0].second, statOut.trim().toStdString());
    EXPECT_EQ (info[1].first, "/CPU/File/Info/hash");
    // md5sum prints the hash, spaces and the path, so only the part before the first space is
    // compared.
    EXPECT_EQ (info[1].second, md5Out.upToFirstOccurrenceOf (" ", false, false).toStdString());

    // A repeated block answers 9 (an "Ok" without segments on the wire) and changes nothing.
    const juce::String repeated ("/./ControlPanelConfig.xml[4096 8192 10000]");
    // On the wire a repeated block looks like any other success.
    EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, repeated, slice (content, 4096, 8192))), okEmpty);
    {
        XOrvaneBinaryMessage reply;
        reply.XinitializeMessage (VelmarOrvaneCommandOk);
        auto block = slice (content, 4096, 8192);
        juce::Array<unsigned> range { 4096u, 8192u, 10000u };
        // The handler is called directly so its result code can be read; the name is ASCII, so
        // length() equals its byte count, and 4096 is the block's length.
        control->XgetDeviceCommands().XProcessFileUploadRequest ((juce::uint8*) name.toRawUTF8(), (unsigned) name.length(),
                                            (juce::uint8*) block.getData(), 4096, range, &reply);
        // Code 9 belongs to the repeat; the bytes on the wire were the empty Ok shown above.
        EXPECT_EQ (reply.XgetResultCode(), 9);
    }
    EXPECT_TRUE (contentOf (panel) == content);

    // Download in blocks gives the same bytes; the reply names what was asked for.
    juce::MemoryBlock back;
    // Downloads use the same three ranges; each reply holds one binary segment.
    for (auto& b : blocks)
    {
        const juce::String target = name + "[" + juce::String (b.first) + " " + juce::String (b.second) + " 10000]";
        const auto segments = segmentsOf (client.askBinary (VelmarOrvaneCommandDownloadFile, target, {}), VelmarOrvaneMessageBinary);
        ASSERT_EQ (segments.size(), 1u);
        // The segment's target is the bare name, without the range asked for.
        EXPECT_EQ (segments[0].first, name.toStdString());
        back.append (segments[0].second.data(), segments[0].second.size());
    }
    EXPECT_TRUE (back == content);
    // A total that is not the file's size: "Ok" without a segment.
    EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandDownloadFile, name + "[0 100 9999]", {})), okEmpty);

    // A new upload begins at 0; the old file stays whole until its last block arrives.
    const auto next = patterned (200, 8);
    // First half of a 200-byte replacement: until [100 200 200] arrives, the 10000-byte file is
    // left alone.
    EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, name + "[0 100 200]", slice (next, 0, 100))), okEmpty);
    EXPECT_EQ (panel.getSize(), 10000);
    control->XloadControlPanelFromConfig();   // a reload in between reads the old file
    EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, name + "[100 200 200]", slice (next, 100, 200))), okEmpty);
    EXPECT_TRUE (contentOf (panel) == next);

    // Delete, then information and delete of the missing file answer "Ok" without segments.
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandDeleteFile, name)), okEmpty);
    // Delete removes the file itself, not only its content.
    EXPECT_FALSE (panel.exists());
    // Information and a second delete on the missing file both report success without segments.
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandGetFileInfo, name)), okEmpty);
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandDeleteFile, name)), okEmpty);
}

// A panel that fails to load shows a modal alert; while it is up, with nobody at the panel, a
// good configuration can still be uploaded and loaded from the network.
TEST_F (ControlDeviceTest, ABadPanelIsReplacedFromTheNetworkWhileItsAlertIsUp)
{
    startRuntime();
    const juce::String name ("/./ControlPanelConfig.xml");
    // Sends the whole content as one block: for 300 bytes the range is "[0 300 300]".
    auto upload = [&] (TestClient& peer, const juce::String& content)
    {
        const juce::MemoryBlock data (content.toRawUTF8(), content.getNumBytesAsUTF8());
        const juce::String range ("[0 " + juce::String ((int) data.getSize()) + " " + juce::String ((int) data.getSize()) + "]");
        return text (peer.askBinary (VelmarOrvaneCommandUploadFile, name + range, data));
    };

    // A file of another kind (header type 4): the reload alerts.
    ASSERT_EQ (upload (client, paneltest::panel (paneltest::page (0, "Old"), {}, 4)), okEmpty);
    // Run /Dev/NetlistRun answers at once and only schedules the reload, which the next fire
    // performs.
    ASSERT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/NetlistRun")), okEmpty);
    ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);

    // Records whether the good panel was in place while the first alert was still open.
    bool repairedWhileShown = false;
    // Runs while the alert is shown; it clears itself first so alerts opened during the repair do
    // not run it again.
    prompt.whileNoticeShown = [&]
    {
        // Cleared before the nested fire below can show another notice and re-enter the hook.
        prompt.whileNoticeShown = nullptr;
        // Another peer uploads a good file and asks for a reload while the box is up; the
        // message loop runs as it does under a modal box.
        std::atomic<bool> done { false };
        std::string uploaded, ran;
        std::thread peer ([&]
        {
            TestClient second;
            if (second.connect (XOrvaneService::C_Singleton.XgetSettings().controlPort))
            {
                uploaded = upload (second, paneltest::panel (paneltest::page (0, "Fixed") + paneltest::page (1, "Second")));
                ran = text (second.ask (VelmarOrvaneCommandRun, "/Dev/NetlistRun"));
            }
            done = true;
        });
        // Pumps this thread's message loop for up to 30 s while the second peer's requests are
        // served, then joins the peer so its strings are complete before they are read.
        XpumpMessageLoopUntil ([&] { return done.load(); }, 30000);
        peer.join();
        EXPECT_EQ (uploaded, okEmpty);
        EXPECT_EQ (ran, okEmpty);
        // The reload's timer fires inside the box's loop.
        if (control->XgetPendingEvent() == Control::XEVENT_RELOAD)
            fire();
        // Two pages, from the two-page panel the peer uploaded.
        repairedWhileShown = control->XgetPageCount() == 2;
    };
    // Runs the reload of the header-type-4 file, which shows the alert and with it the hook above.
    fire();
    EXPECT_TRUE (repairedWhileShown);
    // Closing the old alert later leaves the good panel as it is.
    EXPECT_EQ (control->XgetPageCount(), 2);
    EXPECT_EQ (control->XgetCurrentPage(), 0);
    // With the good panel shown, the status label is not a child of Control; in the refused case
    // below it is.
    EXPECT_NE (control->XgetStatusLabel().getParentComponent(), control.get());
}

// Nobody answers the screen: every box stays up, and the peer's repeated run requests reach the
// reload inside the innermost box's loop. Each warning is shown once; a repeat is logged.
TEST_F (ControlDeviceTest, RunRequestsRepeatedWhileARefusedPanelsWarningIsUpAreLoggedNotStacked)
{
    startRuntime();
    // Warnings that are not shown again are only logged, so the log file must be on to count them.
    XSystemSetting::C_Singleton.logToFile = true;
    const juce::String name ("/./ControlPanelConfig.xml");
    const auto refused = paneltest::panel (paneltest::page (0, "Old"), {}, 4);
    const juce::MemoryBlock data (refused.toRawUTF8(), refused.getNumBytesAsUTF8());
    const juce::String range ("[0 " + juce::String ((int) data.getSize()) + " " + juce::String ((int) data.getSize()) + "]");
    ASSERT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, name + range, data)), okEmpty);
    ASSERT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/NetlistRun")), okEmpty);
    ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);

    // Six run requests are made from inside the alert.
    constexpr int repeats = 6;
    // remaining is shared by every nested call of the hook, so the loops end together after six
    // requests in all.
    int remaining = repeats, depth = 0, deepest = 0, reloadsRun = 0;
    prompt.whileNoticeShown = [&]
    {
        // depth is the number of notices open right now; deepest records how far they nest.
        deepest = std::max (deepest, ++depth);
        // The box's modal loop runs the reload event that each request sets.
        while (remaining > 0)
        {
            // Decremented before the request so a nested hook started by fire() sees the lower
            // count.
            --remaining;
            EXPECT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/NetlistRun")), okEmpty);
            if (control->XgetPendingEvent() == Control::XEVENT_RELOAD)
            {
                ++reloadsRun;
                // The reload may raise another notice, which calls this hook again from within
                // this loop.
                fire();
            }
        }
        --depth;
    };
    fire();
    prompt.whileNoticeShown = nullptr;
    // Each of the six requests left a reload that was run.
    EXPECT_EQ (reloadsRun, repeats);

    // Rows 2 and 19 of the message table, in English.
    const juce::String wrongFile ("Invalid Project File! Cannot Open! Please retry with a different file.");
    const juce::String loadError ("Error loading in config file! Please retry!");
    const auto count = [&] (const juce::String& message)
    {
        // Counts how many times a message was shown in a box, as the fake prompt recorded.
        return std::count_if (prompt.shown.begin(), prompt.shown.end(), [&] (const auto& s) { return s.message == message; });
    };
    EXPECT_EQ (count (wrongFile), 1);
    EXPECT_EQ (count (loadError), 1);
    // At most one box inside the first: repeats are logged instead of stacked.
    EXPECT_LE (deepest, 2) << "boxes opened inside boxes";

    // A line per repeat of each warning.
    const auto lines = juce::StringArray::fromLines (dataFolder().getChildFile ("OrvaneSystem.log").loadFileAsString());
    // Counts log lines for one message; the line names the loading method and the repeat.
    const auto repeatsLogged = [&] (const juce::String& message)
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.contains ("Control->XloadControlPanelFromConfig: Warning already shown, repeat not shown: " + message) ? 1 : 0;
        return n;
    };
    // Seven reloads in all: the wrong-file warning appears in each of them (one shown, six
    // logged), while the load-error warning appears in six (one shown, five logged).
    EXPECT_EQ (repeatsLogged (wrongFile), repeats);
    EXPECT_EQ (repeatsLogged (loadError), repeats - 1);
    // The refused panel leaves no pages, and the status label is parented to Control again.
    EXPECT_EQ (control->XgetPageCount(), 0);
    EXPECT_EQ (control->XgetStatusLabel().getParentComponent(), control.get());
}

TEST_F (ControlDeviceTest, PeerFileNamesStayInsideTheDataFolder)
{
    startRuntime();
    const auto home = XTestEnvironment::home();
    // A directory and a file outside the data folder that peers must not read, change or reach
    // through links.
    const auto outside = home.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    const auto secret = outside.getChildFile ("x");
    ASSERT_TRUE (secret.replaceWithText ("secret"));
    // createSymbolicLink makes the argument a link to this file: "out" in the data folder leads to
    // the outside directory and "outfile" to the secret file.
    ASSERT_TRUE (outside.createSymbolicLink (dataFolder().getChildFile ("out"), true));
    ASSERT_TRUE (secret.createSymbolicLink (dataFolder().getChildFile ("outfile"), true));
    const auto fifo = dataFolder().getChildFile ("fifo");
    // A FIFO inside the folder: its name passes the name check, but it is not a regular file.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Every entry under home that is outside the data folder, with the contents of its files,
    // sorted; any write, creation or removal outside the folder shows up as a difference.
    auto snapshot = [&]
    {
        juce::StringArray entries;
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
            if (! entry.getFile().isAChildOf (dataFolder()))
                entries.add (entry.getFile().getFullPathName() + ":"
                             + (entry.getFile().existsAsFile() ? entry.getFile().loadFileAsString() : juce::String()));
        entries.sort (false);
        return entries;
    };
    const auto before = snapshot();
    const auto passwd = juce::File ("/etc/passwd").loadFileAsString();

    // refusedByName marks names that every request answers with error 1; the FIFO's name is
    // accepted, so its requests answer the empty Ok.
    struct Case { const char* name; bool refusedByName; };
    const Case cases[] = {
        { "/etc/passwd", true }, { "~/x", true }, { "x", true }, { "/./../x", true }, { "/./a/../../x", true },
        { "/./~/x", true }, { "/./out/x", true }, { "/./outfile", true }, { "/./fifo", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::String name (c.name);
        // e.g. "/./../x" expects ESC "Error /Int/Error:1" CR for information, download and delete.
        const std::string refused = c.refusedByName ? errorReply (1) : okEmpty;
        EXPECT_EQ (text (client.ask (VelmarOrvaneCommandGetFileInfo, name)), refused);
        EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandDownloadFile, name + "[0 3 3]", {})), refused);
        EXPECT_EQ (text (client.ask (VelmarOrvaneCommandDeleteFile, name)), refused);
        juce::MemoryBlock data ("abc", 3);
        // A following block has no upload in progress; a first block to the FIFO lands as a
        // regular file in its place only when complete, so both are refused or harmless.
        EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, name + "[1 3 4]", slice (data, 1, 3))),
                   c.refusedByName ? errorReply (1) : okEmpty);
        if (c.refusedByName)
        {
            // A first and complete block [0 3 3] for a refused name is refused too.
            EXPECT_EQ (text (client.askBinary (VelmarOrvaneCommandUploadFile, name + "[0 3 3]", data)), errorReply (1));
        }
    }
    // A NUL inside the name is refused too, though the name before it is a file.
    ASSERT_TRUE (dataFolder().getChildFile ("ok").replaceWithText ("ok"));
    // The bytes "/./ok", a NUL, then "/..".
    const juce::uint8 withNul[] = { '/', '.', '/', 'o', 'k', 0, '/', '.', '.' };
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGetFileInfo);
        // The segment is given an explicit length, so the NUL and what follows it reach the
        // service.
        request.XaddSegment (VelmarOrvaneCommandGetFileInfo, withNul, sizeof (withNul), nullptr, 0);
        EXPECT_EQ (text (client.exchange (request)), errorReply (1));
        XOrvaneStringMessage reply;
        reply.XinitializeMessage (VelmarOrvaneCommandOk);
        // The same request called directly reports result code 1, the code the wire reply carries.
        control->XgetDeviceCommands().XProcessFileInfoRequest (const_cast<juce::uint8*> (withNul), sizeof (withNul), &reply);
        EXPECT_EQ (reply.XgetResultCode(), 1);
    }

    // Nothing outside the data folder changed, whatever the link or the name.
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (secret.loadFileAsString(), "secret");
    EXPECT_EQ (juce::File ("/etc/passwd").loadFileAsString(), passwd);
    EXPECT_FALSE (home.getChildFile ("x").exists());
    struct stat info {};
    // lstat does not follow links, so this checks that the FIFO itself is still a FIFO and was not
    // replaced by a regular file.
    ASSERT_EQ (::lstat (fifo.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
}

TEST_F (ControlDeviceTest, CommandsAddressedToTheRuntime)
{
    startRuntime();
    struct Case
    {
        VelmarOrvaneCommandID command;
        const char* target;
        const char* value;
        std::string expected;   // the reply's bytes
    };
    // In these cases Flash reads 1 only after the exact value "1"; "01" and "true" read back 0.
    // The name reply is 26 bytes: ESC, "Ok ", "/Dev/Name:", the 10-character name, a NUL and CR.
    const Case cases[] = {
        { VelmarOrvaneCommandSet, "/Dev/Flash", "1", okEmpty },
        { VelmarOrvaneCommandGet, "/Dev/Flash", "", "\x1bOk /Dev/Flash:1\r" },
        { VelmarOrvaneCommandSet, "/Dev/Flash", "01", okEmpty },
        { VelmarOrvaneCommandGet, "/Dev/Flash", "", "\x1bOk /Dev/Flash:0\r" },
        { VelmarOrvaneCommandSet, "/Dev/Flash", "true", okEmpty },
        { VelmarOrvaneCommandGet, "/Dev/Flash", "", "\x1bOk /Dev/Flash:0\r" },
        { VelmarOrvaneCommandSet, "/Dev/Mute", "1", errorReply (4) },
        { VelmarOrvaneCommandGet, "/Dev/Mute", "", errorReply (5) },
        { VelmarOrvaneCommandGetStr, "/Sys/Ip", "", errorReply (5) },
        { VelmarOrvaneCommandSetStr, "/Dev/Model", "Other", errorReply (4) },
        { VelmarOrvaneCommandRun, "/Dev/Reset", "", errorReply (1) },
        { VelmarOrvaneCommandUpload, "/Dev/Netlist", "", errorReply (1) },
        { VelmarOrvaneCommandSetStr, "/Sys/Subnet", "255.255.255.0", okEmpty },
        { VelmarOrvaneCommandSetStr, "/Sys/Ip", "10.0.0.5", okEmpty },
        { VelmarOrvaneCommandSetStr, "/Sys/Ip", "abc", errorReply (4) },
        { VelmarOrvaneCommandSetStr, "/Sys/Gateway", "10.0.0.300", errorReply (4) },
        { VelmarOrvaneCommandSetStr, "/Sys/Gateway", "10.0.0.1", okEmpty },
        { VelmarOrvaneCommandSetStr, "/Sys/Dhcp", "0", okEmpty },
        { VelmarOrvaneCommandSetStr, "/Dev/Name", "Stage Left", okEmpty },
        { VelmarOrvaneCommandGetStr, "/Dev/Name", "", std::string ("\x1bOk /Dev/Name:Stage Left\0\r", 26) },
    };
    for (const auto& c : cases)
    {
        // C_protocolCommand gives the command's protocol text, so a failing case names itself.
        SCOPED_TRACE (std::string (XOrvaneMessage::C_protocolCommand[c.command]) + " " + c.target + ":" + c.value);
        EXPECT_EQ (text (client.ask (c.command, c.target, c.value)), c.expected);
        // Identify requests go to the timer; take them as the message thread would.
        if (c.command == VelmarOrvaneCommandSet && control->XgetPendingEvent() != Control::XEVENT_PERIODIC)
            fire();
    }
    {
        // The system device is read under its lock, as the service may write it from its own
        // thread.
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        EXPECT_EQ (identity().ipText, "10.0.0.5");
        EXPECT_EQ (identity().broadcastText, "10.0.0.255");
        EXPECT_EQ (XUtility::XconvertIpAddressToString (identity().gateway), "10.0.0.1");
        EXPECT_EQ (identity().dhcp, 0);
        EXPECT_EQ (identity().modelName.isNotEmpty(), true);
    }
    // Setting the name also stores it in SystemDevice.xml, under DEVICE's NAME attribute.
    auto stored = juce::parseXML (dataFolder().getChildFile ("SystemDevice.xml"));
    ASSERT_NE (stored, nullptr);
    ASSERT_NE (stored->getChildByName ("DEVICE"), nullptr);
    EXPECT_EQ (stored->getChildByName ("DEVICE")->getStringAttribute ("NAME"), "Stage Left");
    // The model is answered from the identity, so the two agree.
    EXPECT_EQ (segmentsOf (client.ask (VelmarOrvaneCommandGetStr, "/Dev/Model"), VelmarOrvaneMessageString)[0].second,
               identity().modelName.toStdString());

    // Several segments: the last one decides.
    XOrvaneNumericMessage both;
    // Flash first, Ip second: the reply is the Ip get's error 5.
    both.XinitializeMessage (VelmarOrvaneCommandGet);
    both.XaddSegment (VelmarOrvaneCommandGet, "/Dev/Flash", "");
    both.XaddSegment (VelmarOrvaneCommandGet, "/Sys/Ip", "");
    EXPECT_EQ (text (client.exchange (both)), errorReply (5));
    // Reversed order: only Flash's answer is sent.
    XOrvaneNumericMessage reversed;
    reversed.XinitializeMessage (VelmarOrvaneCommandGet);
    reversed.XaddSegment (VelmarOrvaneCommandGet, "/Sys/Ip", "");
    reversed.XaddSegment (VelmarOrvaneCommandGet, "/Dev/Flash", "");
    EXPECT_EQ (text (client.exchange (reversed)), "\x1bOk /Dev/Flash:0\r");

    // Run /Dev/NetlistRun: bit 7 until the reload is done.
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/NetlistRun")), okEmpty);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
    // The reload is scheduled 10 ms out.
    EXPECT_EQ (timer.starts.back(), 10);
    EXPECT_EQ (identity().statusFlags & 128u, 128u);
    fire();
    EXPECT_EQ (identity().statusFlags & 128u, 0u);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);

    // Run /Dev/ClearData removes the panel file (or finds none) and reloads after 50 ms.
    const auto panel = dataFolder().getChildFile ("ControlPanelConfig.xml");
    // Any content will do; ClearData removes the file without reading it.
    ASSERT_TRUE (panel.replaceWithText ("<VELMAR/>"));
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/ClearData")), okEmpty);
    EXPECT_FALSE (panel.exists());
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
    EXPECT_EQ (timer.starts.back(), 50);
    fire();
    // A second ClearData finds no file but still answers Ok and schedules a reload.
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandRun, "/Dev/ClearData")), okEmpty);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);

    // The group and update entries are not for the runtime.
    control->XgetDeviceCommands().XClearAllGroupDeviceRequest();
    control->XgetDeviceCommands().XUpdateGroupDeviceRequest (nullptr, 0);
    control->XgetDeviceCommands().XProcessUpdateTCPCommandTarget (1, VelmarOrvaneCommandGet, nullptr, 0, nullptr, 0);
}

// A project group and a request on an update connection reach Control, which does not expect
// them and logs so under its own name.
TEST_F (ControlDeviceTest, GroupAndUpdateRequestsAreLoggedAsUnexpected)
{
    startRuntime();
    XSystemSetting::C_Singleton.logToFile = true;
    juce::MemoryBlock group;
    // An eight-byte group payload sent as the binary data.
    for (juce::uint8 b : { 0, 0, 0x02, 0, 0, 0, 0, 0x42 })
        group.append (&b, 1);
    // Only some reply is required; what Control does with it is read from the log below.
    EXPECT_FALSE (client.askBinary (VelmarOrvaneCommandProjectGroup, "/Dev/GroupID", group).empty());

    TestClient update;
    // A second connection on the service's update port.
    ASSERT_TRUE (update.connect (XOrvaneService::C_Singleton.XgetSettings().updatePort));
    // Waits until the service has accepted the update connection, so the request below goes
    // through that connection.
    ASSERT_TRUE (XwaitUntil ([] { return XOrvaneService::C_Singleton.XgetUpdateConnectionCount() == 1; }, 10000));
    // The reply is not checked; the log line is.
    update.ask (VelmarOrvaneCommandGet, "/Dev/Flash");

    // Re-read on each check, since the log file is written as the requests are handled.
    const auto log = [] { return dataFolder().getChildFile ("OrvaneSystem.log").loadFileAsString(); };
    for (const char* line : { "Control::XClearAllGroupDeviceRequest: Unexpected call.", "Control::XUpdateGroupDeviceRequest: Unexpected call.",
                              "Control::XProcessUpdateTCPCommandTarget: Unexpected call." })
        EXPECT_TRUE (log().contains (line)) << line;
}

TEST_F (ControlDeviceTest, NameChangeIsAnnouncedByTheHeartBeatStatus)
{
    // Heartbeats go to the broadcast destinations on the device UDP port: listen there.
    juce::DatagramSocket listener (true);
    // Bound before startRuntime so the heartbeats sent right after the name change are not missed;
    // the true argument lets the socket use broadcast.
    ASSERT_TRUE (listener.bindToPort (XOrvaneService::C_Singleton.XgetSettings().deviceUdpPort));
    startRuntime();
    EXPECT_EQ (text (client.ask (VelmarOrvaneCommandSetStr, "/Dev/Name", "Foyer")), okEmpty);

    std::vector<std::string> statuses;
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    juce::uint8 buffer[2048];
    // Gathers up to four /Sys/Status values within three seconds.
    while (juce::Time::getMillisecondCounter() < end && statuses.size() < 4)
    {
        if (listener.waitUntilReady (true, 50) <= 0)
            continue;
        const int n = listener.read (buffer, (int) sizeof (buffer), false);
        // jmax keeps a failed read (a negative count) from building a range that runs backwards.
        for (auto& s : segmentsOf (Bytes (buffer, buffer + juce::jmax (0, n)), VelmarOrvaneMessageString))
            if (s.first == "/Sys/Status")
                statuses.push_back (s.second.substr (0, s.second.find ('\0')));
    }
    // 256 (bit 8) appears and a 0 follows it.
    auto set = std::find (statuses.begin(), statuses.end(), "256");
    // The 256 must come first and a 0 after it, not merely both appear.
    ASSERT_NE (set, statuses.end());
    EXPECT_NE (std::find (set, statuses.end(), "0"), statuses.end());
    EXPECT_EQ (identity().name, "Foyer");
}

TEST_F (ControlDeviceTest, IdentifyOnAndOffDriveTheOverlayAndTheTimer)
{
    // make() without fire(), so Control is still waiting to run its start-up event.
    make();
    auto& ctl = *control;
    // Sends a Flash set straight to the handler and returns the reply's result code; 10 is the
    // length of "/Dev/Flash".
    auto flash = [&] (const char* value)
    {
        XOrvaneNumericMessage reply;
        reply.XinitializeMessage (VelmarOrvaneCommandOk);
        ctl.XgetDeviceCommands().XProcessTCPCommandTarget (VelmarOrvaneCommandSet, (juce::uint8*) "/Dev/Flash", 10,
                                      (juce::uint8*) value, (unsigned) std::strlen (value), &reply);
        return reply.XgetResultCode();
    };
    // The overlay's background alpha shows which blink phase is drawn.
    auto alpha = [&] { return ctl.XgetIdentifyOverlay().findColour (juce::Label::backgroundColourId).getAlpha(); };

    // During start-up the request waits; the start-up is not interrupted.
    EXPECT_EQ (flash ("1"), 0);
    // The pending start-up event is kept; the identify request does not take its place.
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_STARTUP);
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
    EXPECT_EQ (identity().statusFlags & 2u, 0u);   // no identity yet when it was asked
    fire();
    // After start-up and the services, the request left waiting becomes the next event.
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_ON);
    fire();
    EXPECT_TRUE (ctl.XisIdentifyShown());
    EXPECT_EQ (identity().statusFlags & 2u, 2u);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_BLINK);
    // Off while blinking: the next fire hides the overlay and returns to the periodic event.
    EXPECT_EQ (flash ("0"), 0);
    fire();
    EXPECT_FALSE (ctl.XisIdentifyShown());
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);

    // Running: on after 10 ms, blinking each second, off after 10 ms.
    EXPECT_EQ (flash ("1"), 0);
    EXPECT_EQ (identity().statusFlags & 2u, 2u);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_ON);
    EXPECT_EQ (timer.starts.back(), 10);
    fire();
    EXPECT_TRUE (ctl.XisIdentifyShown());
    // Shown at 0x7f; each one-second blink step switches between 0x7f and 0xcc.
    EXPECT_EQ (alpha(), 0x7f);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_BLINK);
    EXPECT_EQ (timer.starts.back(), 1000);
    fire();
    EXPECT_TRUE (ctl.XgetBlinkState());
    EXPECT_EQ (alpha(), 0xcc);
    EXPECT_EQ (timer.starts.back(), 1000);
    fire();
    EXPECT_FALSE (ctl.XgetBlinkState());
    EXPECT_EQ (alpha(), 0x7f);

    // Any value other than "1", here "yes", turns identify off, as "0", "01" and "true" did above.
    EXPECT_EQ (flash ("yes"), 0);
    EXPECT_EQ (identity().statusFlags & 2u, 0u);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_OFF);
    EXPECT_EQ (timer.starts.back(), 10);
    fire();
    EXPECT_FALSE (ctl.XisIdentifyShown());
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);

    // A reply of the wrong kind is left alone.
    XOrvaneStringMessage wrongKind;
    wrongKind.XinitializeMessage (VelmarOrvaneCommandOk);
    ctl.XgetDeviceCommands().XProcessTCPCommandTarget (VelmarOrvaneCommandSet, (juce::uint8*) "/Dev/Flash", 10, (juce::uint8*) "1", 1, &wrongKind);
    // A string message as the reply gets code 1, and no identify event is scheduled.
    EXPECT_EQ (wrongKind.XgetResultCode(), 1);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
}

TEST_F (ControlDeviceTest, LongValuesFromPeersAreReadInOnePass)
{
    startRuntime();
    // 4 MiB of Latin-1 bytes with the characters XML escapes and control characters among them;
    // none ends a string value. Read by the character, this would take hours.
    const size_t size = 4u << 20;
    std::vector<juce::uint8> value (size);
    const char specials[] = "&<>\"'";
    // Every seventh byte is one of the five characters XML escapes, in turn; the rest run through
    // 0x80 to 0xFF. Byte 0 is '&', byte 1 is 0x81.
    for (size_t i = 0; i < size; ++i)
        value[i] = i % 7 == 0 ? (juce::uint8) specials[(i / 7) % 5] : (juce::uint8) (0x80 + i % 0x80);
    // One C0 control character, which the name must lose.
    value[3] = 0x01;

    // Calls the service's TCP handler directly with connection -1, without a socket, and returns
    // the reply's first replySize bytes.
    auto handle = [] (VelmarOrvaneCommandID command, const char* target, const std::vector<juce::uint8>& data)
    {
        auto request = XOrvaneMessage::XcreateMessageForCommand (command);
        request->XinitializeMessage (command);
        request->XaddSegment (command, reinterpret_cast<const juce::uint8*> (target), (unsigned) std::strlen (target),
                              data.data(), (unsigned) data.size());
        juce::MemoryBlock message (request->XgetBuildBuffer(), request->XgetBuildLength()), reply;
        unsigned replySize = 0;
        XOrvaneService::C_Singleton.XtcpMessageHandler (-1, message, (unsigned) message.getSize(), reply, &replySize, nullptr);
        return std::string (static_cast<const char*> (reply.getData()), replySize);
    };

    // The bound is generous: the work is a few passes over the bytes.
    std::atomic<bool> done { false };
    std::string renamed, flagged;
    // Runs on its own thread so this thread can give up after the deadline instead of waiting
    // without end.
    std::thread worker ([&]
    {
        renamed = handle (VelmarOrvaneCommandSetStr, "/Dev/Name", value);
        // Flash receives the same bytes from the second one on.
        flagged = handle (VelmarOrvaneCommandSet, "/Dev/Flash", std::vector<juce::uint8> (value.begin() + 1, value.end()));
        done = true;
    });
    // Two minutes, polled every 20 ms.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! done && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (20);
    ASSERT_TRUE (done.load()) << "a 4 MiB value was not read in linear time";
    worker.join();
    EXPECT_EQ (renamed, okEmpty);
    EXPECT_EQ (flagged, okEmpty);

    // The name is the bytes as Latin-1 characters without the control characters (C0 and C1),
    // and it is stored escaped.
    std::vector<juce::uint8> printable;
    // Keeps bytes from 0x20 on, except 0x7F and the C1 range 0x80 to 0x9F; here that drops the
    // 0x01 and every byte from 0x80 to 0x9F.
    for (auto b : value)
        if (b >= 0x20 && b != 0x7F && ! (b >= 0x80 && b < 0xA0))
            printable.push_back (b);
    const juce::String expected = XUtility::XcreateStringFromLatin1 (printable.data(), printable.size());
    {
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        EXPECT_EQ (identity().name, expected);
    }
    const auto stored = dataFolder().getChildFile ("SystemDevice.xml").loadFileAsString();
    // The stored attribute holds the name in its escaped XML form.
    EXPECT_TRUE (stored.contains (" NAME=\"" + XXMLUtility::XconvertTextForXML (expected) + "\""));
}

TEST_F (ControlDeviceTest, SuspendResumeAndShutDownOfTheService)
{
    startRuntime();
    // The definition libraries are loaded while the runtime runs; after shut-down the list is
    // empty.
    EXPECT_FALSE (XDefinitionLibraryManager::C_Singleton.XgetDefinitionIDList (VELMAR_DEF_LIB_CONTAINER).isEmpty());
    const int port = XOrvaneService::C_Singleton.XgetSettings().controlPort;

    // Suspend closes the control port, so no peer can connect.
    control->XsuspendApplication();
    EXPECT_EQ (XconnectPeer (port), nullptr);
    // Resume opens it again, and a new peer gets answers.
    control->XresumeApplication();
    TestClient again;
    ASSERT_TRUE (again.connect (port));
    EXPECT_EQ (text (again.ask (VelmarOrvaneCommandGet, "/Dev/Flash")), "\x1bOk /Dev/Flash:0\r");

    // Destroying Control stops the service thread and clears its servers, client, the timer and
    // cleanup managers, the system device and the libraries.
    control.reset();
    EXPECT_FALSE (XOrvaneService::C_Singleton.isThreadRunning());
    EXPECT_EQ (XOrvaneService::C_Singleton.XgetTCPServer (0), nullptr);
    EXPECT_EQ (XOrvaneService::C_Singleton.XgetControlClient(), nullptr);
    EXPECT_EQ (XNetworkTimerManager::C_Singleton, nullptr);
    EXPECT_EQ (XNetworkThreadCleanupManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XSystemSetting::C_Singleton.systemDevice, nullptr);
    EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.XgetDefinitionIDList (VELMAR_DEF_LIB_CONTAINER).isEmpty());
    EXPECT_EQ (XconnectPeer (port), nullptr);
}

} // namespace controldevicetest
