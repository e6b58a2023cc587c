/*
 * Builds one logic module through the object factory and drives it alone, the way a processing
 * driver would. The constructor loads the definition libraries when needed and rebuilds the IO
 * points. It then gives input point n buffer n + 1 and output point n buffer 101 + n, and sizes
 * the value arrays. A test sets current values and buffer numbers, calls Xinitialize, places
 * inputs with XsetInput or XsetBuffer, and runs Xpass. Each pass hands the module the parallel
 * store, values, present and changed arrays, collects its reports as rows, and keeps the changed
 * flags for XoutputWritten before clearing them. The accessors index those arrays by the buffer
 * number a point names.
 */
#include "support/XLogicModuleHarness.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <gtest/gtest.h>

// Loads the libraries only when the probe definition cannot be resolved yet, so tests that call
// this repeatedly load them once.
void XloadLogicModuleDefinitions()
{
    // 800100 is the AND gate of the embedded logic module library.
    if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) 800100) == nullptr)
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
}

XLogicModuleHarness::XLogicModuleHarness (VelmarObjectID definitionID, int inputGroups, int outputGroups,
                                          juce::uint16 componentID)
{
    XloadLogicModuleDefinitions();
    auto* object = XBaseObject::XcreateObject (definitionID, nullptr, nullptr);
    // The factory can make an object that is not a logic module; the unique_ptr then holds null
    // and does not own the object, so it is deleted here and the test is marked failed without
    // stopping.
    moduleObject.reset (dynamic_cast<XCTLCompilableComponent*> (object));
    if (moduleObject == nullptr)
    {
        delete object;
        ADD_FAILURE() << "no logic module for definition " << definitionID;
        return;
    }
    moduleObject->componentID = componentID;
    // A negative count keeps the definition's own group count. The counts must be set before
    // XreConstructIOPointsFromDefinition, which builds the points from them.
    if (inputGroups >= 0)
        moduleObject->numInputGroups = inputGroups;
    if (outputGroups >= 0)
        moduleObject->numOutputGroups = outputGroups;
    moduleObject->XreConstructIOPointsFromDefinition();
    // Slots past the module's buffered point counts get buffer 0. For example, two buffered inputs
    // and one buffered output give inputBuffers 1, 2, 0, ... and outputBuffers 101, 0, ....
    for (int n = 0; n < XCTLCompilableComponent::C_maxBufferPoints; ++n)
    {
        moduleObject->inputBuffers[n] = n < moduleObject->XgetBufferedInputCount() ? n + 1 : 0;
        moduleObject->outputBuffers[n] = n < moduleObject->XgetBufferedOutputCount() ? C_firstOutputBuffer + n : 0;
    }
    moduleObject->XsetClock (&clock);
    // Covers the highest default output buffer, so the default numbering never needs the arrays to
    // grow later.
    xensureSize (C_firstOutputBuffer + XCTLCompilableComponent::C_maxBufferPoints);
}

XLogicModuleHarness::~XLogicModuleHarness()
{
    // moduleObject is null when construction failed.
    if (moduleObject != nullptr)
        moduleObject->XcleanupProcessControl();
}

XLogicModuleHarness& XLogicModuleHarness::XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                            juce::uint8 parameter, const juce::var& value)
{
    // A module without a current-value preset has nowhere to take the value, so the test fails
    // instead.
    if (auto* preset = moduleObject->XgetCurrentValuePreset())
        preset->XsetValue (moduleType, channel, aux, parameter, value);
    else
        ADD_FAILURE() << "module without current values";
    return *this;
}

XLogicModuleHarness& XLogicModuleHarness::XsetInputBuffer (int point, juce::int32 buffer)
{
    moduleObject->inputBuffers[point] = buffer;
    // Grows the arrays when the new buffer number is beyond them.
    xensureSize (buffer);
    return *this;
}

XLogicModuleHarness& XLogicModuleHarness::XsetOutputBuffer (int point, juce::int32 buffer)
{
    moduleObject->outputBuffers[point] = buffer;
    xensureSize (buffer);
    return *this;
}

void XLogicModuleHarness::xensureSize (juce::int32 buffer)
{
    // Buffer b needs b + 1 entries, and a negative number is treated as 0. The arrays only ever
    // grow: a smaller number returns at once.
    const auto size = (size_t) juce::jmax (0, buffer) + 1;
    if (store.size() >= size)
        return;
    store.resize (size);
    values.resize (size);
    // values points into store, and store may reallocate on resize, so every pointer is rebuilt,
    // not only the new ones.
    for (size_t b = 0; b < size; ++b)
        values[b] = &store[b];
    // New flags start at 0, and existing flags keep their values.
    present.resize (size, 0);
    changed.resize (size, 0);
    writtenInLastPass.resize (size, 0);
}

void XLogicModuleHarness::Xinitialize()
{
    moduleObject->XsetClock (&clock);
    moduleObject->XinitializeProcessControl();
}

void XLogicModuleHarness::Xcleanup()
{
    moduleObject->XcleanupProcessControl();
}

juce::int32 XLogicModuleHarness::xinputBuffer (int point) const { return moduleObject->inputBuffers[point]; }
juce::int32 XLogicModuleHarness::xoutputBuffer (int point) const { return moduleObject->outputBuffers[point]; }

void XLogicModuleHarness::XsetBuffer (juce::int32 buffer, const juce::var& value, bool isChanged)
{
    xensureSize (buffer);
    store[(size_t) buffer] = value;
    present[(size_t) buffer] = 1;
    changed[(size_t) buffer] = isChanged ? 1 : 0;
}

void XLogicModuleHarness::XsetInput (int point, const juce::var& value, bool isChanged)
{
    XsetBuffer (xinputBuffer (point), value, isChanged);
}

void XLogicModuleHarness::XmarkInputChanged (int point)
{
    // Does not resize: the point's buffer must already be covered, which the constructor or
    // XsetInputBuffer ensures.
    changed[(size_t) xinputBuffer (point)] = 1;
}

void XLogicModuleHarness::XremoveInput (int point)
{
    const auto b = (size_t) xinputBuffer (point);
    store[b] = juce::var();
    present[b] = 0;
    changed[b] = 0;
}

bool XLogicModuleHarness::XneedsProcessing()
{
    // The flags are kept as char so their storage can be read as one bool flag per buffer number.
    return moduleObject->XneedToProcessModule (reinterpret_cast<const bool*> (changed.data()));
}

XLogicModuleHarness::Rows XLogicModuleHarness::Xpass()
{
    juce::Array<juce::String*> targets;
    juce::StringArray texts;
    auto* presentFlags = reinterpret_cast<bool*> (present.data());
    auto* changedFlags = reinterpret_cast<bool*> (changed.data());

    auto* feedback = dynamic_cast<XCTLFeedbackModuleComponent*> (moduleObject.get());
    // A feedback module is processed on every pass whatever its inputs; any other module is
    // processed only when XneedToProcessModule accepts the changed flags.
    processed = feedback != nullptr || XneedsProcessing();
    if (processed)
        moduleObject->XprocessControlModule (values.data(), presentFlags, changedFlags, (int) values.size(), targets, texts);
    if (feedback != nullptr)
        feedback->XpostProcessControlModule (values.data(), presentFlags, changedFlags, (int) values.size(), targets, texts);

    Rows rows;
    for (int k = 0; k < targets.size(); ++k)
        rows.push_back ((*targets.getUnchecked (k) + "=" + texts[k]).toStdString());
    // Whatever flags the pass left set are kept for XoutputWritten, then cleared so the next pass
    // sees only what the test sets anew.
    writtenInLastPass = changed;
    std::fill (changed.begin(), changed.end(), 0);
    return rows;
}

XLogicModuleHarness::Rows XLogicModuleHarness::XpassAt (juce::int64 time)
{
    XsetTime (time);
    return Xpass();
}

juce::var XLogicModuleHarness::Xoutput (int point) const
{
    return store[(size_t) xoutputBuffer (point)];
}

bool XLogicModuleHarness::XoutputPresent (int point) const
{
    return present[(size_t) xoutputBuffer (point)] != 0;
}

bool XLogicModuleHarness::XoutputWritten (int point) const
{
    return writtenInLastPass[(size_t) xoutputBuffer (point)] != 0;
}
