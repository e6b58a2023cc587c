/*
 * Provides the transport benchmarks with a free loopback TCP port and a server whose listener
 * answers every TCP message with one fixed reply. Server picks the port with freePort, builds an
 * XTCPServer on it, registers its EchoListener and then starts the server thread. Its destructor
 * stops the server and then waits up to ten seconds for the thread to end.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XTCPServer.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// What the transport benchmarks share: a free loopback port and a server that answers every
// message with a fixed reply.
namespace networkbenchmark
{
    inline int freePort()
    {
        // Binding to port 0 lets the kernel choose a free port, which getsockname reads back
        // before the socket is closed. If the socket or the bind fails, the result is 0.
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        int port = 0;
        if (::bind (fd, (sockaddr*) &address, sizeof (address)) == 0)
        {
            socklen_t length = sizeof (address);
            ::getsockname (fd, (sockaddr*) &address, &length);
            port = ntohs (address.sin_port);
        }
        ::close (fd);
        return port;
    }

    // Answers every message with a fixed reply.
    struct EchoListener : public XServerListener
    {
        explicit EchoListener (juce::MemoryBlock r) : reply (std::move (r)) {}
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned, juce::MemoryBlock& out, unsigned* size, unsigned char*) override
        {
            // The request is ignored. The reply bytes are copied into out and size is set to their
            // count, so every TCP message gets the same answer.
            out.replaceAll (reply.getData(), reply.getSize());
            *size = (unsigned) reply.getSize();
        }
        juce::MemoryBlock reply;
    };

    struct Server
    {
        Server (XNetworkProtocol protocol, const juce::MemoryBlock& reply, const juce::String& address = "127.0.0.1") : listener (reply)
        {
            port = freePort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, protocol, ok, address);
            // The listener is registered before the thread starts, so no message can arrive with
            // no one to answer it.
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~Server()
        {
            // The server is stopped before its thread is joined, with a 10,000 ms limit on the
            // join.
            server->XstopServer();
            server->stopThread (10000);
        }
        int port = 0;
        EchoListener listener;
        std::unique_ptr<XTCPServer> server;
    };
}
