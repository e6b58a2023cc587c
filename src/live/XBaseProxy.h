#pragma once
#include "foundation/XJuceHeaders.h"
#include "model/XBaseObject.h"
#include <atomic>

// Where a proxy command runs: on a worker of the proxy processor pool, or at once on the
// caller's thread.
enum XProxyProcessingMode : juce::int32
{
    XPROXY_MODE_POOLED = 0,
    XPROXY_MODE_IMMEDIATE = 1
};

// The number of a proxy command; it means the same on every proxy kind.
enum XProxyCommandType : juce::int32
{
    XPROXY_CMD_REMOTE_RESET = 0,
    XPROXY_CMD_SET_NAME = 1,
    XPROXY_CMD_FLASH = 2,
    XPROXY_CMD_MUTE = 3,
    XPROXY_CMD_SET_PASSWORD = 4,
    XPROXY_CMD_SET_ETHERNET = 5,
    XPROXY_CMD_DEVICE_ONLINE = 6,
    XPROXY_CMD_DEVICE_OFFLINE = 7,
    XPROXY_CMD_TCP_TEST = 9,
    XPROXY_CMD_UDP_TEST = 10,
    XPROXY_CMD_UDP_TEST_ON_INTERFACE = 11,
    XPROXY_CMD_CLEAR_UDP_TEST = 12,
    XPROXY_CMD_PUSH_PROJECT = 13,
    XPROXY_CMD_PUSH_PROJECT_FULL = 14,
    XPROXY_CMD_READ_DEVICE_AGAIN = 15,
    XPROXY_CMD_CLEAR_USER_DATA = 16,
    XPROXY_CMD_PUSH_PANEL_PROJECT = 17,
    XPROXY_CMD_PUSH_MINI_PANEL_PROJECT = 18,
    XPROXY_CMD_PUSH_CONTROL_PROJECT = 19,
    XPROXY_CMD_PUSH_SITE_MASTER_PROJECT = 20,
    XPROXY_CMD_RECALL_PRESET = 21,
    XPROXY_CMD_SEND_BRIDGE_CONFIG = 22,
    XPROXY_CMD_LOAD_FIRMWARE = 23,
    XPROXY_CMD_LOAD_USB_FIRMWARE = 24,
    XPROXY_CMD_SET_CLOCK = 25,
    XPROXY_CMD_SET_DNS = 26,
    XPROXY_CMD_SET_TIME_ZONE = 27,
    XPROXY_CMD_READ_DIAGNOSTIC_FILE = 31,
    XPROXY_CMD_READ_RESOURCE_INFO = 32,
    XPROXY_CMD_SET_SAMPLING_RATE = 36,
    XPROXY_CMD_READ_PROJECT_BACKUP = 37,
    XPROXY_CMD_READ_TOUCH_PANEL_FILE = 38,
    XPROXY_CMD_WRITE_PARAMETER = 100,
    XPROXY_CMD_READ_PARAMETER = 101
};

// Base of every proxy: the device proxies (one per device) and the parameter proxies (one per
// bound parameter). It carries numbered commands with up to eight arguments, run at once or on
// a pooled worker; a change broadcast for the controls and an action broadcast of one-character
// event texts for the physical devices; and the online flag.
//
// Proxies are reference-counted: whoever keeps one across threads (a manager's map, a worker
// from hand-over to the end of its command, a report path) holds a Ptr. The last release runs
// the destructor on the message thread: from another thread it is posted there.
class XBaseProxy : public XBaseObject,
                   public juce::ChangeBroadcaster,
                   public juce::ActionBroadcaster
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XBaseProxy>;

    XBaseProxy();
    ~XBaseProxy() override;

    // Clears the online flag, then the object's own initialisation.
    void XobjectInitialize() override;
    // Proxies are never cloned: logs and leaves the target alone.
    void XobjectClone (XBaseObject* target, bool flag) override;

    // Called by a worker right before and right after it carries out a pooled command.
    virtual void XpreppareProxyObjectForAsyncProcessing() {}
    virtual void XfinishProxyObjectForAsyncProcessing() {}

    // Mode 1 carries the command out here and returns its result; mode 0 hands it to a pooled
    // worker and returns whether that was done; other modes are refused.
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6, juce::var a7);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6, juce::var a7,
                                        juce::var a8);

    // Carries the command out on the calling thread. Kinds override the overloads they need
    // and pass unknown numbers up; the base knows no command and logs the refusal.
    virtual bool XperformRemoteCommand (XProxyCommandType command);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6, juce::var a7);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6, juce::var a7, juce::var a8);

    // Stores the flag; false when it did not change. The kinds announce the change.
    virtual bool XsetProxyOnlineStatus (bool online);
    bool XgetProxyOnlineStatus() const { return onlineStatus.load(); }

    // Calls the XperformRemoteCommand overload with count arguments (0 to 8).
    bool XperformRemoteCommandWithArguments (XProxyCommandType command, int count, const juce::var* arguments);

    // One command of an ordered sequence, with up to eight arguments.
    struct XCommandStep
    {
        XProxyCommandType command;
        juce::Array<juce::var> arguments;
    };
    // Hands the steps to one pooled worker, which carries them out in order, each once the one
    // before has ended (whatever its result); false (logged) when no worker can be had or a
    // step has more than eight arguments.
    bool XqueueCommandsInOrder (const juce::Array<XCommandStep>& steps);

    // Reference counting for Ptr.
    void incReferenceCount() noexcept { ++referenceCount; }
    // Drops one reference; the last one deletes the proxy on the message thread. Never asks
    // the pointer to delete.
    bool decReferenceCountWithoutDeleting() noexcept;
    void decReferenceCount() noexcept { decReferenceCountWithoutDeleting(); }
    int getReferenceCount() const noexcept { return referenceCount.load(); }

    static constexpr int C_numActionTexts = 40;
    // The event texts: "a" to "z", then "A" to "N".
    static const juce::String C_actionText[C_numActionTexts];
    static constexpr int C_maxCommandArguments = 8;

protected:
    // Hands the command, and the steps to carry out after it in order, to a pooled worker;
    // false (logged) when none can be had.
    bool xqueueCommand (XProxyCommandType command, int count, const juce::var* arguments,
                        const juce::Array<XCommandStep>& following = {});
    bool xprocess (XProxyProcessingMode mode, XProxyCommandType command, int count, const juce::var* arguments);
    static bool xrefuse (int count, XProxyCommandType command);

private:
    void xdeleteOnMessageThread();

    std::atomic<bool> onlineStatus { false };
    std::atomic<int> referenceCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (XBaseProxy)
};
