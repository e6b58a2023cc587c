#include "drawing/DrawingGUITestSupport.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <sys/wait.h>

namespace drawingwebviewtest
{

using namespace drawingtest;

namespace
{
    // A loopback web server that answers every request with one page of a single colour and
    // counts the requests.
    class ColourPageServer : public juce::Thread
    {
    public:
        ColourPageServer() : juce::Thread ("colour page server")
        {
            if (socket.createListener (0, "127.0.0.1"))
                startThread();
        }
        ~ColourPageServer() override
        {
            signalThreadShouldExit();
            socket.close();
            stopThread (5000);
        }

        int port() const { return socket.getBoundPort(); }

        void run() override
        {
            while (! threadShouldExit())
            {
                std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());
                if (client == nullptr)
                    continue;
                char buffer[2048] = {};
                if (client->waitUntilReady (true, 5000) == 1 && client->read (buffer, sizeof (buffer) - 1, false) > 0
                    && juce::String (buffer).startsWith ("GET "))
                    ++requests;
                const juce::String body ("<html><body style=\"margin:0;background:#00ff00\"></body></html>");
                const juce::String reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                           + juce::String (body.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n" + body;
                client->write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
            }
        }

        std::atomic<int> requests { 0 };

    private:
        juce::StreamingSocket socket;
    };

    // One pixel of the whole X screen, read from an xwd dump of 3 or 4 bytes a pixel in either
    // byte order (the header's bits per pixel can say 24 for 4-byte pixels, so the line length
    // decides); transparent black when it cannot be read.
    juce::Colour screenPixel (juce::Point<int> p)
    {
        const auto file = XTestEnvironment::home().getChildFile ("screen.xwd");
        file.deleteFile();
        juce::ChildProcess xwd;
        if (! xwd.start (juce::StringArray { "xwd", "-root", "-silent", "-out", file.getFullPathName() }) || ! xwd.waitForProcessToFinish (20000))
            return {};
        juce::MemoryBlock dump;
        if (! file.loadFileAsData (dump) || dump.getSize() < 100)
            return {};
        const auto* b = static_cast<const juce::uint8*> (dump.getData());
        auto field = [b] (int i) { return juce::ByteOrder::bigEndianInt (b + 4 * i); };
        const auto headerSize = field (0), byteOrder = field (7), bytesPerLine = field (12);
        const auto width = field (4), height = field (5), colours = field (19);
        const auto pixelBytes = width > 0 ? bytesPerLine / width : 0;
        if ((pixelBytes != 3 && pixelBytes != 4) || p.x < 0 || p.y < 0 || (juce::uint32) p.x >= width
            || (juce::uint32) p.y >= height)
            return {};
        const size_t offset = headerSize + colours * 12 + (size_t) p.y * bytesPerLine + (size_t) p.x * pixelBytes;
        if (offset + pixelBytes > dump.getSize())
            return {};
        const auto* px = b + offset;
        // Least significant byte first: blue, green, red; else red, green, blue at the end.
        if (byteOrder == 0)
            return juce::Colour (px[2], px[1], px[0]);
        const auto* rgb = px + pixelBytes - 3;
        return juce::Colour (rgb[0], rgb[1], rgb[2]);
    }
}

TEST_F (DrawingGUIFixture, WebViewOpensTheHomePageOfALocalPeer)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    ColourPageServer server;
    ASSERT_GT (server.port(), 0);
    XSystemSetting::C_Singleton.webBrowserEnabled = true;
    const auto url = "http://127.0.0.1:" + juce::String (server.port()) + "/";
    auto& web = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 300, 200, [&url] (XDrawingComponent& m)
    {
        dynamic_cast<XDrawingWebBrowserComponent&> (m).homeURL = url;
    });
    ASSERT_NE (web.browser, nullptr);
    web.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    TestWindow window (web);
    web.XobtainDataFromModel();

    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return server.requests.load() > 0; }, 60000));
    const auto centre = web.browser->localPointToGlobal (web.browser->getLocalBounds().getCentre());
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return screenPixel (centre) == juce::Colour (0xff00ff00); }, 60000))
        << screenPixel (centre).toDisplayString (true);
    // A component snapshot does not hold the embedded view.
    XSystemSetting::C_Singleton.webBrowserEnabled = false;
    // The view's thread waits for the message thread to run each web-process message; one still
    // queued when the view is deleted would hold it for good. The finished load of the page is
    // the last message a load sends: once it has run, nothing is left queued.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return web.browser->lastLoadedURL == url; }, 60000))
        << web.browser->lastLoadedURL;
}

// The framework's teardown of a web view waits for the process that shows its pages, and
// waited for ever once that process had ended by a signal. Each view here has its process ended
// in another way (killed, terminated, stopped so that it answers nothing), and is then deleted
// as its page deletes it; a watchdog ends the run when a deletion does not return. Afterwards
// the process is gone and collected.
TEST_F (DrawingGUIFixture, AWebViewIsDeletedWhateverWayItsProcessEnded)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XSystemSetting::C_Singleton.webBrowserEnabled = true;
    // continueAfterMs: the stopped process is let go on that long after its deletion began, when
    // the framework has given up waiting for it to quit and has asked it to terminate.
    struct Case { const char* name; int signal; bool ends; int continueAfterMs; };
    const Case cases[] = { { "killed", SIGKILL, true, 0 }, { "terminated", SIGTERM, true, 0 },
                           { "stopped, then let go on while the view is deleted", SIGSTOP, false, 2000 },
                           { "stopped", SIGSTOP, false, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& web = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 300, 200);
        ASSERT_NE (web.browser, nullptr);
        ASSERT_NE (web.browserProcess, nullptr);
        const auto pid = web.browserProcess->XgetProcessID();
        ASSERT_GT (pid, 0);
        ASSERT_EQ (::kill (pid, c.signal), 0);
        if (c.ends)
        {
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return web.browserProcess->XhasEnded(); }, 30000));
        }

        juce::WaitableEvent deleted;
        std::thread watchdog ([&deleted, name = c.name]
        {
            if (! deleted.wait (120000))
            {
                std::fprintf (stderr, "The web view whose process was %s was not deleted within 120 s\n", name);
                std::_Exit (1);
            }
        });
        std::thread resume;
        if (c.continueAfterMs > 0)
            resume = std::thread ([pid, ms = c.continueAfterMs]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (ms));
                ::kill (pid, SIGCONT);
            });
        guis.removeObject (&web);
        deleted.signal();
        watchdog.join();
        if (resume.joinable())
            resume.join();

        int status = 0;
        EXPECT_EQ (::waitpid (pid, &status, WNOHANG), -1);
        EXPECT_EQ (errno, ECHILD);
    }
}

TEST_F (DrawingGUIFixture, WithoutTheSettingAPlaceholderIsShown)
{
    auto& web = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 300, 200, [] (XDrawingComponent& m)
    {
        dynamic_cast<XDrawingWebBrowserComponent&> (m).homeURL = "http://127.0.0.1:1/";
    });
    EXPECT_EQ (web.browser, nullptr);
    EXPECT_TRUE (web.icon.isValid());
    const auto shot = web.createComponentSnapshot (web.getLocalBounds());
    writeArtefact (shot, "web_placeholder.png");
    // The caption is drawn over the body: the middle row holds more than one colour.
    juce::Array<juce::uint32> colours;
    for (int x = 0; x < 300; ++x)
        colours.addIfNotAlreadyThere (shot.getPixelAt (x, 100).getARGB());
    EXPECT_GT (colours.size(), 2);
}

} // namespace drawingwebviewtest
