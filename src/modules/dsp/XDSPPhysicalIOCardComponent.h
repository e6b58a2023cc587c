#pragma once
#include "modules/dsp/XDSPModuleComponent.h"

// A device IO card in the schematic of a newer-family DSP device: a DSP module of a fixed
// definition whose points are the card's physical points. It knows its slot, the IO buffer
// number of each of its points, which channels of the schematic's system modules belong to
// it, and mirrors its point labels onto the device's own points. Its kinds (one per card
// kind) differ in device point type, naming, channel offset and buffer numbering.
class XDSPPhysicalIOCardComponent : public XDSPModuleComponent
{
public:
    explicit XDSPPhysicalIOCardComponent (VelmarIOType devicePointType);
    ~XDSPPhysicalIOCardComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XallowDelete() override { return false; }
    bool XallowCopy() override { return false; }
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point, XComponent* origin,
                                                      juce::String& label, juce::String& refusal) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* origin,
                                                                 juce::String& label) override;
    // (slot - 1) x points per card for the kinds that do not say otherwise.
    juce::int32 XgetModuleChannelOffset() override;
    // Captioned and filled by slot, IO type and direction.
    XDXFBox XgetDXFBox() override;

    // Sets the slot; a new point count rebuilds the points. Kinds then name the card.
    virtual void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points);
    // Gives the system modules back the defaults of the card's channels.
    virtual void XresetSystemModuleParameters() {}
    // The IO buffer of the card point at the index; 0xFFFF (logged) where the kind has none.
    virtual juce::uint16 XgetIOBufferForPhysicalPoint (int index);

    // Whether a card kind brings signals into the schematic (its points are outputs).
    static bool XisInputCardID (VelmarObjectID id);

    void XsetIOBufferBase (juce::uint16 base) { ioBufferBase = base; }
    void XsetTypeOrder (juce::int32 order) { typeOrder = order; }
    void XsetSystemModules (XCompilableComponent* hardware, XCompilableComponent* system, XCompilableComponent* cpu)
    {
        hardwareComponent = hardware;
        systemComponent = system;
        cpuComponent = cpu;
    }

    static const juce::String C_slotNumberTag;
    static const juce::String C_pointsPerCardTag;
    static const juce::String C_nameOverrideTag;
    static const juce::String C_typeOrderTag;

    VelmarIOType devicePointType;
    juce::uint32 slotNumber = 0;
    juce::uint16 ioBufferBase = 0;
    juce::int32 typeOrder = 0;
    juce::int32 pointsPerCard = 0;
    juce::String nameOverride;
    bool inputCard = false;
    // Fixed system modules of the schematic; not owned, set by the schematic.
    XCompilableComponent* hardwareComponent = nullptr;
    XCompilableComponent* systemComponent = nullptr;
    XCompilableComponent* cpuComponent = nullptr;

protected:
    // base + index + step x (slot - 1), modulo 65536.
    juce::uint16 xbufferOf (int index, juce::int64 step) const;
    // (slot - 1) x factor, held within the 32-bit range.
    juce::int32 xslotOffset (juce::int64 factor) const;
    // Resets the card's channels of the components (in turn per channel), at most as many
    // channels as the card has points.
    void xresetChannels (std::initializer_list<XCompilableComponent*> components) const;
    // The number of the card's own points (its output points on an input card).
    int xcardPointCount() const;
};
