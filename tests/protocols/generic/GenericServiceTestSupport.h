/*
 * One shared service singleton is driven by the fixture. SetUp configures and starts it, and
 * TearDown takes it apart in reverse order before dropping the descriptions it may still point to.
 * protocol() builds descriptions and parks them in a static list, so they stay alive while the
 * service's thread can still read them. registerDevice registers a description for an address.
 * stopLoopAfterPasses lets a test end the service's loop once it has run enough passes.
 */
#pragma once
#include "network/NetworkTestSupport.h"
#include "definitions/XGenericProtocolDescription.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "support/XGenericDevicePeer.h"
#include <map>

// The generic DSP service against generic device peers: descriptions written inline, a
// listener that records what the service reports, and the service stopped after each test.
namespace servicetest
{
    // Descriptions outlive the test body: the service reads them until the fixture stops it.
    inline std::vector<std::shared_ptr<XGenericProtocolDescription>>& keptDescriptions()
    {
        // A function-local static shared by all tests. It is only cleared in TearDown, after the
        // service thread has stopped.
        static std::vector<std::shared_ptr<XGenericProtocolDescription>> kept;
        return kept;
    }

    // On a parse failure the EXPECT fails, but an empty description is still returned and kept.
    inline std::shared_ptr<XGenericProtocolDescription> protocol (const juce::String& attributes, const juce::String& children)
    {
        auto element = juce::XmlDocument::parse ("<DEFINITION " + attributes + ">" + children + "</DEFINITION>");
        EXPECT_NE (element, nullptr) << attributes << children;
        auto description = std::make_shared<XGenericProtocolDescription>();
        if (element != nullptr)
            description->XloadXML (element.get());
        keptDescriptions().push_back (description);
        return description;
    }

    // What one XDSPGenericDataUpdated call carried.
    struct Report
    {
        juce::String address;
        juce::uint64 physicalID;
        juce::uint64 proxyKey;
        juce::StringArray keys;
        juce::var value;
        bool create;
    };

    class RecordingListener : public XGenericDSPServiceListener
    {
    public:
        void XDSPGenericDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) override
        {
            // The id's fields are copied into a Report outside the lock, and each key attribute is
            // read as text by index. Only the push is locked.
            Report report { id->ipAddress, id->devicePhysicalID, id->proxyKey, {}, value, create };
            for (juce::uint32 i = 0; i < id->keyAttributes.count; ++i)
                report.keys.add (id->keyAttributes.XgetValueText (i));
            const juce::ScopedLock sl (lock);
            reports.push_back (report);
        }

        std::vector<Report> all() const
        {
            const juce::ScopedLock sl (lock);
            return reports;
        }

        // Polls all() and succeeds once at least count reports exist, so extra reports do not fail
        // the wait.
        bool waitForCount (size_t count, int timeoutMs) const
        {
            return XwaitUntil ([&] { return all().size() >= count; }, timeoutMs);
        }

    private:
        juce::CriticalSection lock;
        std::vector<Report> reports;
    };

    class GenericServiceTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            auto& service = XGenericDSPService::C_Singleton;
            service.XsetPassInterval (20);
            service.XstartClient();
            // The stop flag is cleared before startThread because the singleton keeps any flag a
            // previous test set through stopLoopAfterPasses.
            service.XsetStopFlag (false);
            service.startThread();
            service.XaddDSPServiceListener (&listener);
        }

        void TearDown() override
        {
            auto& service = XGenericDSPService::C_Singleton;
            // The listener is removed first, so no report can land in a fixture that is being torn
            // down. Clients are removed and descriptions dropped only after the thread has
            // stopped.
            service.XremoveDSPServiceListener (&listener);
            service.XstopService();
            service.stopThread (10000);
            service.XremoveClients();
            keptDescriptions().clear();
            NetworkTest::TearDown();
        }

        static bool registerDevice (const juce::String& address, XGenericProtocolDescription& description,
                                    XDeviceGenericParameterID* device = nullptr)
        {
            juce::String ip (address), error;
            // The service writes its reason into error, which is printed when registration fails.
            const bool ok = XGenericDSPService::C_Singleton.XregisterGenericProtocolProcessing (ip, &description, device, error);
            EXPECT_TRUE (ok) << error;
            return ok;
        }

        // The service's loop ends; what it sent in its passes has been handed to the transport.
        static int stopLoopAfterPasses (int passes)
        {
            auto& service = XGenericDSPService::C_Singleton;
            // Waits up to 20000 ms, then stops anyway. The returned count may be lower than passes
            // after a timeout, or higher if another pass ran first.
            XwaitUntil ([&] { return service.XgetPassCount() >= passes; }, 20000);
            service.XsetStopFlag (true);
            service.stopThread (10000);
            return service.XgetPassCount();
        }

        RecordingListener listener;
    };
}
