#pragma once
#include "modules/logic/XCTLModuleComponent.h"
#include "containers/XControlLogicModule.h"
#include <vector>

class XDSPModuleDefinition;

// A logic channel of one input and one output point: its two targets, (9, n, 0, 0) and
// (9, n, 0, 1), and the states last seen on them.
struct XCTLLogicChannel
{
    juce::String inputTarget;
    juce::String outputTarget;
    bool inputState = false;
    bool outputState = false;
};

// The compilable logic module: the IO buffer numbers of its first 64 input and output points
// (0 for none), saved with the module and read by the processing hooks, its dynamic ID, and
// the IO buffer hand-out of a compile for the controller point kinds 17 to 19. The control
// schematic gives it the newer family's DSP type when it is added.
class XCTLCompilableComponent : public XCTLModuleComponent, public XControlLogicModule
{
public:
    XCTLCompilableComponent();
    ~XCTLCompilableComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XisSource() override;
    bool XisOutput() override;
    juce::uint16 XgetNextIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    void XreleaseIOBuffer (VelmarIOType type, juce::uint16 buffer) override;
    juce::uint16 XgetEmptyInputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    juce::uint16 XgetEmptyOutputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) override;
    VelmarDSPType XgetDSPDeviceType() override { return VELMAR_DSP_TYPE_ORVANE; }
    void XsetLogicModuleDSPType (VelmarDSPType type) override { XsetDSPType (type); }
    // The process-request flag, or the changed flag of any input point's buffer.
    bool XneedToProcessModule (const bool* changed) override;
    // Every parameter the duplicate policy writes, per channel pass, aux and definition order:
    // the current value (the default when there is none) as a "/CTL/" target entry.
    bool XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPOrvaneNetlist* netlist) override;

    // The counts a netlist takes: a write with more already counted fails.
    static constexpr juce::uint32 C_maxNetlistParameters = 0x4000;
    static constexpr juce::uint32 C_maxNetlistMeters = 0x800;

    static constexpr int C_maxBufferPoints = 64;
    // Number of the input and output points that have buffer numbers (at most 64 each).
    int XgetBufferedInputCount() const { return juce::jlimit (0, C_maxBufferPoints, (int) numInputs); }
    int XgetBufferedOutputCount() const { return juce::jlimit (0, C_maxBufferPoints, (int) numOutputs); }

    juce::int32 inputBuffers[C_maxBufferPoints] = {};
    juce::int32 outputBuffers[C_maxBufferPoints] = {};
    juce::uint16 dynamicID = 0;
    // The module's definition; not owned, null when the object's definition is another kind.
    XDSPModuleDefinition* moduleDefinition = nullptr;

    static const juce::String C_dynamicIDTag;

protected:
    // Channel 255 (the whole module) or a channel below the number of input points: the
    // channels a network update of most modules may name.
    bool xisModuleOrInputChannel (juce::uint8 channel) const { return channel == 255 || (int) channel < numInputs; }
    // Sizes the channels by the input points (at most 64) and builds each channel's targets
    // and states from the current values, channel by channel. The module lock is held.
    template <class Channel>
    void xloadLogicChannels (std::vector<Channel>& channels)
    {
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            XCTLLogicChannel& channel = channels[c];
            const auto n = (juce::uint8) c;
            channel.inputTarget = xbuildTarget (9, n, 0, 0);
            channel.inputState = (bool) xreadCurrentValue (9, n, 0, 0);
            channel.outputTarget = xbuildTarget (9, n, 0, 1);
            channel.outputState = (bool) xreadCurrentValue (9, n, 0, 1);
        }
    }

private:
    juce::uint16 xcontrollerBuffer (VelmarIOType type, juce::uint16 number, juce::uint16& logicHigh, const char* invalidText);
};
