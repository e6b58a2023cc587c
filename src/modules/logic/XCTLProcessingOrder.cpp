/*
 * Checks the IO buffer numbers of a set of logic modules and sorts the modules so that each one
 * comes after the modules writing the buffers it reads. Both functions report a refusal through
 * false and a text in reason. The driver calls XcheckBufferNumbers first, which also yields the
 * highest number for sizing its buffers, and then XbuildOrder. Feedback modules are treated as
 * depending on nothing, which is what lets a signal loop pass through one of them.
 */
#include "modules/logic/XCTLProcessingOrder.h"
#include "modules/logic/XCTLFeedbackModuleComponent.h"
#include <queue>
#include <unordered_map>
#include <vector>

namespace
{
    juce::String xdescribeModule (const XCTLCompilableComponent& module)
    {
        auto& m = const_cast<XCTLCompilableComponent&> (module);
        return m.XgetModuleDefinitionName() + "/" + juce::String ((int) module.componentID)
             + (module.name.isNotEmpty() ? " (" + module.name + ")" : juce::String());
    }
}

bool XCTLProcessingOrder::XcheckBufferNumbers (const juce::Array<XCTLCompilableComponent*>& modules, juce::int32 maxIOBuffer,
                                               juce::int32& highest, juce::String& reason)
{
    auto outOfRange = [] (juce::int32 number) { return number < 0 || number > C_maxIOBufferNumber; };
    if (outOfRange (maxIOBuffer))
    {
        reason = "MAX_IO_BUF " + juce::String (maxIOBuffer) + " outside 0.." + juce::String (C_maxIOBufferNumber);
        return false;
    }
    // highest starts at MAX_IO_BUF, so the buffer count covers it even when no module uses it. All
    // C_maxBufferPoints points are checked, used or not. For example, MAX_IO_BUF 10 and an
    // OUT_BUF_3 of 20 give a highest number of 20.
    highest = maxIOBuffer;
    for (auto* module : modules)
        for (int n = 0; n < XCTLCompilableComponent::C_maxBufferPoints; ++n)
            for (const bool input : { true, false })
            {
                const auto number = input ? module->inputBuffers[n] : module->outputBuffers[n];
                if (outOfRange (number))
                {
                    reason = xdescribeModule (*module) + (input ? " IN_BUF_" : " OUT_BUF_") + juce::String (n) + " = "
                           + juce::String (number) + " outside 0.." + juce::String (C_maxIOBufferNumber);
                    return false;
                }
                highest = juce::jmax (highest, number);
            }
    return true;
}

bool XCTLProcessingOrder::XbuildOrder (const juce::Array<XCTLCompilableComponent*>& modules,
                                       juce::Array<XCTLCompilableComponent*>& order, juce::String& reason)
{
    const int count = modules.size();
    // Buffer number -> the modules writing it. Buffer 0 is no buffer and joins nothing.
    std::unordered_map<juce::int32, std::vector<int>> writers;
    // One buffer may have several writers; a module reading it then waits for all of them.
    for (int m = 0; m < count; ++m)
    {
        auto* module = modules.getUnchecked (m);
        for (int n = 0; n < module->XgetBufferedOutputCount(); ++n)
            if (module->outputBuffers[n] != 0)
                writers[module->outputBuffers[n]].push_back (m);
    }

    std::vector<std::vector<int>> readers ((size_t) count);
    std::vector<int> waitingFor ((size_t) count, 0);
    for (int m = 0; m < count; ++m)
    {
        auto* module = modules.getUnchecked (m);
        // Feedback modules get no incoming edges, so they are ready at once and break any loop
        // through them.
        if (dynamic_cast<XCTLFeedbackModuleComponent*> (module) != nullptr)
            continue;
        std::vector<int> sources;
        for (int n = 0; n < module->XgetBufferedInputCount(); ++n)
        {
            const auto found = writers.find (module->inputBuffers[n]);
            if (module->inputBuffers[n] == 0 || found == writers.end())
                continue;
            for (int w : found->second)
                if (std::find (sources.begin(), sources.end(), w) == sources.end())
                    sources.push_back (w);
        }
        // sources holds each writer only once, so waitingFor counts distinct writers, one per edge
        // added.
        for (int w : sources)
        {
            readers[(size_t) w].push_back (m);
            ++waitingFor[(size_t) m];
        }
    }

    // This is a min-heap on the module index: the lowest ready index goes first, so the given
    // order is kept wherever the dependencies allow. With modules A, B and C, where A reads C's
    // output, the result is B, C, A.
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (int m = 0; m < count; ++m)
        if (waitingFor[(size_t) m] == 0)
            ready.push (m);
    order.clearQuick();
    while (! ready.empty())
    {
        const int m = ready.top();
        ready.pop();
        order.add (modules.getUnchecked (m));
        for (int r : readers[(size_t) m])
            if (--waitingFor[(size_t) r] == 0)
                ready.push (r);
    }
    // A shorter order means some modules never became ready. These are modules on a loop,
    // including a module reading its own output, or downstream of a loop, and all of them are
    // listed.
    if (order.size() == count)
        return true;

    juce::StringArray looped;
    for (int m = 0; m < count; ++m)
        if (waitingFor[(size_t) m] > 0)
            looped.add (xdescribeModule (*modules.getUnchecked (m)));
    reason = "signal loop through no feedback module, among: " + looped.joinIntoString (", ");
    order.clearQuick();
    return false;
}
