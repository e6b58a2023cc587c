#pragma once
#include "foundation/XJuceHeaders.h"

class Control;

// The one-shot timer that drives Control's events; the default is Control's own juce::Timer.
class XControlTimerDriver
{
public:
    virtual ~XControlTimerDriver() = default;
    virtual void XstartTimer (int milliseconds) = 0;
    virtual void XstopTimer() = 0;
};

// What Control starts, stops and loads of the subsystems around it that are not wired yet.
// Every operation has an empty default; the subsystems fill them in as they exist. Control
// itself runs the definition libraries, both device-family services, the 3rd-party and generic
// services and the network managers.
class XControlServiceHooks
{
public:
    virtual ~XControlServiceHooks() = default;

    // Shared look constants (first start-up event).
    virtual void XinitializeSharedResources() {}
    // The proxy managers, after the newer-family, 3rd-party and generic services. The default
    // starts the parameter proxy manager.
    virtual void XstartServices();
    // Suspension of what else is not wired yet, after the device services and the 3rd-party and
    // generic clients; resumption in the same order.
    virtual void XsuspendClients() {}
    // The default also queues a read of the current values on every older-family device that
    // has parameter proxies.
    virtual void XresumeClients();
    // Shut-down, first: the proxy managers leave the device services' listener lists. The
    // default unregisters the parameter proxy manager.
    virtual void XunregisterProxyManagers();
    // Shut-down after the newer-family, 3rd-party and generic services: the control device,
    // the worker pool and the proxy managers. The default deletes the worker pool (once its
    // running commands have ended) and the parameter proxy manager.
    virtual void XstopServices();
    // Releases the shared look constants.
    virtual void XreleaseSharedResources() {}
    // The editors' and modules' copy buffers.
    virtual void XreleaseCopyBuffers() {}
};
