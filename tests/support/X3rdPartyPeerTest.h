#pragma once
// The 3rd-party message and test dialogs against a device peer in the namespace: the service
// with fresh clients, the look constants and a scripted prompt; the dialogs go before the peer.
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "gui/look/XGUIConstant.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XGenericDevicePeer.h"
#include <gtest/gtest.h>
#include <vector>

class X3rdPartyPeerTest : public ::testing::Test
{
public:
    using Bytes = std::vector<juce::uint8>;
    using Peer = XGenericDevicePeer;

protected:
    void SetUp() override
    {
        XGUIConstant::XinitializeConstant();
        X3rdPartyService::C_Singleton.XstartClient();
        ASSERT_TRUE (peer.start());
    }

    void TearDown() override
    {
        XConsole3rdPartyTestDialog::XdeleteInstance();
        XConsole3rdPartyDialog::XdeleteInstance();
        peer.stop();
        X3rdPartyService::C_Singleton.XremoveClients();
        XGUIConstant::XreleaseConstant();
    }

    static Bytes bytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    static Bytes textBytes (const char* text) { return Peer::bytesOf (text); }

    XScriptedUserPrompt prompt;
    Peer peer;
};
