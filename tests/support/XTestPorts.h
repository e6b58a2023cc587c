#pragma once

#include <string>

// A TCP or UDP port that is free now and that no other test process on this machine is handed
// while this process runs (0 when none was found).
//
// Tests bind the ports they are handed some time later, and the runtime's datagram sockets share
// ports (SO_REUSEPORT, SO_REUSEADDR). Two dangers follow: a test running beside this one picks the
// same free port meanwhile, or a socket bound to port 0 is given a port such a socket holds; the
// second bind then fails, or the port's datagrams are split between two sockets. So ports come from
// below the system's range for port 0, where it never hands one out, and each is locked in a
// file that every test process of the machine consults.
int XreserveFreePort (bool tcp);

// The first port the system hands out for port 0.
int XfirstSystemAssignedPort();

// The file whose lock reserves a port; empty when the folder cannot be made.
std::string XtestPortLockPath (bool tcp, int port);
