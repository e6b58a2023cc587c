#include "live/XDSP3rdPartyTestProcessor.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "protocols/X3rdPartyService.h"

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (int testMode, std::shared_ptr<XDSP3rdPartyParameterID> address)
    : juce::Thread ("3rdPartyTest_Processor"), mode (testMode), parameterID (std::move (address))
{
}

XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor()
{
    stopThread (-1);
}

void XDSP3rdPartyTestProcessor::run()
{
    if (parameterID != nullptr)
    {
        auto& address = *parameterID;
        auto& service = X3rdPartyService::C_Singleton;
        if (mode == XTEST_READ || mode == XTEST_WRITE)
        {
            address.lastTestCommand.reset();
            address.lastTestReply.reset();
            juce::MemoryBlock command (mode == XTEST_READ ? address.readBinary : address.writeBinary);
            if (address.checksumType != 0)
                address.xgenerateCheckSum (command);
            int value = 0;
            if (mode == XTEST_READ)
                service.XsendDSPTestReadCommand (&address, command, value);
            else
                service.XsendDSPTestWriteCommand (&address, command, 0);
        }
        else
        {
            address.testStatus = service.XtestTCPConnection (&address) ? 2u : 3u;
        }
    }
    finished = true;
}
