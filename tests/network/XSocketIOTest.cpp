#include "network/NetworkTestSupport.h"
#include "network/XSocketIO.h"

namespace xsocketiotest
{

namespace
{
    // A receiving datagram socket on loopback and a sender bound to loopback too.
    struct DatagramPair
    {
        DatagramPair()
        {
            receiver.bindToPort (0, "127.0.0.1");
            sender.bindToPort (0, "127.0.0.1");
        }

        void send (const Bytes& bytes)
        {
            ASSERT_EQ (sender.write ("127.0.0.1", receiver.getBoundPort(), bytes.data(), (int) bytes.size()), (int) bytes.size());
        }

        bool waitReadable() { return XSocketIO::XwaitReadable (receiver.getRawSocketHandle(), 10000) == 1; }

        juce::DatagramSocket receiver { false };
        juce::DatagramSocket sender { false };
    };
}

class XSocketIOTest : public NetworkTest {};

TEST_F (XSocketIOTest, ADatagramReadIsOneDatagramCutToTheBuffer)
{
    DatagramPair pair;
    const int handle = pair.receiver.getRawSocketHandle();
    ASSERT_TRUE (XSocketIO::XsetReadWait (handle, 20));
    juce::uint8 buffer[8] = {};

    // Nothing comes within the read wait: 0.
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer)), 0);

    // Queued datagrams come one per read, in order, never joined; a longer one is cut to the
    // buffer and its rest is gone (the next read has the next datagram).
    pair.send ({ 0x1B, 0x41, 0x0D });
    pair.send ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    pair.send ({ 0x42 });
    ASSERT_TRUE (pair.waitReadable());
    const std::vector<Bytes> expected { { 0x1B, 0x41, 0x0D }, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 0x42 } };
    for (const auto& datagram : expected)
    {
        ASSERT_TRUE (pair.waitReadable());
        const int got = XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer));
        ASSERT_EQ (got, (int) datagram.size());
        EXPECT_EQ (Bytes (buffer, buffer + got), datagram);
    }
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer)), 0);

    // No handle: ended; no room: nothing read, the datagram stays.
    EXPECT_EQ (XSocketIO::XwaitForDatagram (-1, buffer, (int) sizeof (buffer)), XSocketIO::C_ended);
    pair.send ({ 0x43 });
    ASSERT_TRUE (pair.waitReadable());
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, 0), 0);
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer)), 1);
}

TEST_F (XSocketIOTest, TheSenderIsGivenAsDottedTextOnlyWhenADatagramWasRead)
{
    DatagramPair pair;
    const int handle = pair.receiver.getRawSocketHandle();
    ASSERT_TRUE (XSocketIO::XsetReadWait (handle, 20));
    juce::uint8 buffer[16] = {};
    juce::String sender ("untouched");

    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer), &sender), 0);
    EXPECT_EQ (sender, "untouched");

    pair.send ({ 0x1B, 0x0D });
    ASSERT_TRUE (pair.waitReadable());
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer), &sender), 2);
    EXPECT_EQ (sender, "127.0.0.1");
}

TEST_F (XSocketIOTest, AWaitingDatagramReadTakesWhatComesAndEndsAtItsWaitOrAShutDown)
{
    DatagramPair pair;
    const int handle = pair.receiver.getRawSocketHandle();
    juce::uint8 buffer[4] = {};
    juce::String sender;

    // A datagram sent while the read waits is taken by it, cut to the buffer, with its sender.
    ASSERT_TRUE (XSocketIO::XsetReadWait (handle, 10000));
    std::thread sending ([&] { juce::Thread::sleep (50); pair.send ({ 0x1B, 0x41, 0x42, 0x43, 0x0D }); });
    EXPECT_EQ (XSocketIO::XwaitForDatagram (handle, buffer, (int) sizeof (buffer), &sender), 4);
    sending.join();
    EXPECT_EQ (Bytes (buffer, buffer + 4), Bytes ({ 0x1B, 0x41, 0x42, 0x43 }));
    EXPECT_EQ (sender, "127.0.0.1");

    // A read waiting with no limit ends when the socket is shut down (how a server is stopped);
    // a datagram sent afterwards would end a read the shut-down missed, so the test never hangs.
    ASSERT_TRUE (XSocketIO::XsetReadWait (handle, 0));
    std::atomic<int> result { 99 };
    std::thread reader ([&] { juce::uint8 b[4]; result = XSocketIO::XwaitForDatagram (handle, b, (int) sizeof (b)); });
    juce::Thread::sleep (50);
    XSocketIO::XshutDown (handle);
    const bool ended = XwaitUntil ([&] { return result.load() != 99; }, 10000);
    if (! ended)
        pair.send ({ 0x01 });
    reader.join();
    EXPECT_TRUE (ended);
    EXPECT_EQ (result.load(), 0);
}

} // namespace xsocketiotest
