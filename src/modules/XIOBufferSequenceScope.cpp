/*
 * Points XCompilableComponent's shared buffer-numbering pointers at one compile's sequences while
 * the scope lives and resets them to null when it is destroyed. A static flag lets only one scope
 * on the message thread install at a time.
 */
#include "modules/XIOBufferSequenceScope.h"
#include "foundation/XLogger.h"

bool XIOBufferSequenceScope::C_scopeOpen = false;

XIOBufferSequenceScope::XIOBufferSequenceScope (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (C_scopeOpen)
    {
        XLogger::Xlog (XLOG_ERROR, "XIOBufferSequenceScope: Another compile is in progress. Compile refused");
        // installed stays false, so the destructor leaves the open scope's pointers alone.
        return;
    }
    XCompilableComponent::C_audioIOBufferSequencePtr = audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = logic;
    XCompilableComponent::C_ioBufferExhausted = audio == nullptr || logic == nullptr;
    installed = C_scopeOpen = true;
}

XIOBufferSequenceScope::~XIOBufferSequenceScope()
{
    if (! installed)
        return;
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
    C_scopeOpen = false;
}
