/*
 * Checks the kind-specific behaviour of the parameter address classes when they are held through
 * their common base. Recorder implements both the writable and the const visitor and logs which
 * overload Xaccept dispatched to, and with which object. kinds builds one instance of each kind,
 * including a plain base address that dispatches to nothing. The other tests check that
 * XcreateCopy yields a new object of the same kind holding the source's values, and that
 * XisOnDSPType is true only for an own-module address on its own processor type.
 */
#include <gtest/gtest.h>
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPParameterIDVisitor.h"
#include "ids/XDSPVelmarParameterID.h"
#include <functional>
#include <string>

namespace xdspparameteridkindtest
{

namespace
{
    // Records which member ran and with which address, as the writable and the read-only visitor.
    struct Recorder : XDSPParameterIDVisitor, XDSPParameterIDConstVisitor
    {
        void XvisitVelmar (XDSPVelmarParameterID& id) override { note ("velmar", &id); }
        void Xvisit3rdParty (XDSP3rdPartyParameterID& id) override { note ("3rd party", &id); }
        void XvisitGeneric (XDSPGenericParameterID& id) override { note ("generic", &id); }
        void XvisitVelmar (const XDSPVelmarParameterID& id) override { note ("const velmar", &id); }
        void Xvisit3rdParty (const XDSP3rdPartyParameterID& id) override { note ("const 3rd party", &id); }
        void XvisitGeneric (const XDSPGenericParameterID& id) override { note ("const generic", &id); }

        // Appends the member name, comma-separated after the first, and keeps the last address
        // visited, so calls shows which members ran and how often.
        void note (const char* member, const XDSPParameterID* id)
        {
            calls += (calls.empty() ? "" : ", ") + std::string (member);
            visited = id;
        }

        std::string calls;
        // Stays null when no member runs, which is what a plain address must leave.
        const XDSPParameterID* visited = nullptr;
    };

    struct KindCase
    {
        const char* name;
        // Each call makes a fresh object owned through a base pointer, so dispatch goes through
        // the virtual Xaccept.
        std::function<std::unique_ptr<XDSPParameterID>()> make;
        const char* member;         // "" for a plain address
    };

    std::vector<KindCase> kinds()
    {
        return {
            { "velmar", [] { return std::make_unique<XDSPVelmarParameterID>(); }, "velmar" },
            { "3rd party", [] { return std::make_unique<XDSP3rdPartyParameterID>(); }, "3rd party" },
            { "generic", [] { return std::make_unique<XDSPGenericParameterID>(); }, "generic" },
            { "plain", [] { return std::make_unique<XDSPParameterID>(); }, "" },
        };
    }
}

// Held through the base, every kind reaches its own member once, with itself; the read-only
// visit reaches the const member; a plain address reaches none.
TEST (XDSPParameterIDKind, EachKindVisitsItsOwnMember)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        auto id = kind.make();
        const bool plain = std::string (kind.member).empty();

        Recorder writable;
        // The cast picks the writable Xaccept overload, since Recorder is both kinds of visitor.
        id->Xaccept (static_cast<XDSPParameterIDVisitor&> (writable));
        EXPECT_EQ (writable.calls, kind.member);
        // The visited pointer must be the object itself, not a copy.
        EXPECT_EQ (writable.visited, plain ? nullptr : id.get());

        Recorder readOnly;
        // Calling through a const reference selects the const overload of Xaccept.
        const XDSPParameterID& constant = *id;
        constant.Xaccept (static_cast<XDSPParameterIDConstVisitor&> (readOnly));
        // The read-only visit must reach only the const member, and only once.
        EXPECT_EQ (readOnly.calls, plain ? std::string() : "const " + std::string (kind.member));
        EXPECT_EQ (readOnly.visited, plain ? nullptr : id.get());
    }
}

// A copy is a new address of the same kind holding the source's values; a plain address has none.
TEST (XDSPParameterIDKind, CopyKeepsKindAndValues)
{
    XDSPVelmarParameterID velmar;
    velmar.dspType = VELMAR_DSP_TYPE_ORVANE;
    velmar.processType = ORVANE_PROCESS_CTL;
    velmar.descriptionName = "Main level";
    // The values are set through the setters, so the copy is checked against values that passed
    // through them.
    velmar.XsetModuleDefinitionName (juce::String ("Gain"));
    velmar.XsetModulePermID (513);
    velmar.XsetDevicePhysicalID (0x0102030405060708ull);
    velmar.XsetDeviceProjectPermID (7);
    velmar.XsetDSPModType (9);
    velmar.XsetDSPChannelID (2);
    velmar.XsetDSPAuxID (3);
    velmar.XsetDSPParamID (4);

    XDSP3rdPartyParameterID thirdParty;
    thirdParty.deviceIPAddress = "10.77.0.5";
    thirdParty.port = 4001;
    thirdParty.writeRaw = "SET 1";
    thirdParty.dspMax = 100;
    thirdParty.dspMin = -20;

    XDSPGenericParameterID generic;
    generic.ipAddress = "10.77.0.6";
    generic.protocolID = 42;
    generic.readMsgID = 5;
    generic.dspUnit = "dB";

    Recorder kind;
    auto velmarCopy = velmar.XcreateCopy();
    ASSERT_NE (velmarCopy, nullptr);
    // The copy is a distinct object, not the source itself.
    EXPECT_NE (velmarCopy.get(), &velmar);
    // The const visit shows the copy's dynamic type.
    velmarCopy->Xaccept (static_cast<XDSPParameterIDConstVisitor&> (kind));
    EXPECT_EQ (kind.calls, "const velmar");
    // The downcast is valid only because the visit has just shown the kind.
    const auto& v = static_cast<const XDSPVelmarParameterID&> (*velmarCopy);
    EXPECT_EQ (v.dspType, VELMAR_DSP_TYPE_ORVANE);
    EXPECT_EQ (v.processType, ORVANE_PROCESS_CTL);
    EXPECT_EQ (v.descriptionName, "Main level");
    EXPECT_EQ (v.moduleDefinitionName, "Gain");
    EXPECT_EQ (v.modulePermID, 513);
    EXPECT_EQ (v.devicePhysicalID, 0x0102030405060708ull);
    EXPECT_EQ (v.deviceProjectPermID, 7);
    EXPECT_EQ (v.XgetDSPModType(), 9);
    EXPECT_EQ (v.XgetDSPChannelID(), 2);
    EXPECT_EQ (v.XgetDSPAuxID(), 3);
    EXPECT_EQ (v.XgetDSPParamID(), 4);

    // Clears the recorder before the next kind is visited.
    kind = {};
    auto thirdPartyCopy = thirdParty.XcreateCopy();
    ASSERT_NE (thirdPartyCopy, nullptr);
    thirdPartyCopy->Xaccept (static_cast<XDSPParameterIDConstVisitor&> (kind));
    EXPECT_EQ (kind.calls, "const 3rd party");
    const auto& t = static_cast<const XDSP3rdPartyParameterID&> (*thirdPartyCopy);
    EXPECT_EQ (t.deviceIPAddress, "10.77.0.5");
    EXPECT_EQ (t.port, 4001u);
    EXPECT_EQ (t.writeRaw, "SET 1");
    EXPECT_EQ (t.dspMax, 100);
    EXPECT_EQ (t.dspMin, -20);

    kind = {};
    auto genericCopy = generic.XcreateCopy();
    ASSERT_NE (genericCopy, nullptr);
    genericCopy->Xaccept (static_cast<XDSPParameterIDConstVisitor&> (kind));
    EXPECT_EQ (kind.calls, "const generic");
    const auto& g = static_cast<const XDSPGenericParameterID&> (*genericCopy);
    EXPECT_EQ (g.ipAddress, "10.77.0.6");
    EXPECT_EQ (g.protocolID, 42);
    EXPECT_EQ (g.readMsgID, 5);
    EXPECT_EQ (g.dspUnit, "dB");

    XDSPParameterID plain;
    // A plain base address cannot be copied and returns null.
    EXPECT_EQ (plain.XcreateCopy(), nullptr);
}

// Only an own-module address is on a processor kind, and only on its own.
TEST (XDSPParameterIDKind, DSPTypeIsAnOwnModuleAddressQuestion)
{
    XDSPVelmarParameterID older, newer;
    older.dspType = VELMAR_DSP_TYPE_KALIMBRE;
    newer.dspType = VELMAR_DSP_TYPE_ORVANE;
    XDSP3rdPartyParameterID thirdParty;
    XDSPGenericParameterID generic;
    XDSPParameterID plain;

    struct Case { const char* name; const XDSPParameterID* id; bool onOlder, onNewer; };
    const Case cases[] = {
        { "older-family own module", &older, true, false },
        { "newer-family own module", &newer, false, true },
        { "3rd party", &thirdParty, false, false },
        { "generic", &generic, false, false },
        { "plain", &plain, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each own-module address is on its own processor type only, and the other kinds are on
        // neither type.
        EXPECT_EQ (c.id->XisOnDSPType (VELMAR_DSP_TYPE_KALIMBRE), c.onOlder);
        EXPECT_EQ (c.id->XisOnDSPType (VELMAR_DSP_TYPE_ORVANE), c.onNewer);
    }
}

}
