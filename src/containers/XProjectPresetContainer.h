#pragma once
#include "containers/XNamedContainer.h"
#include "containers/XProjectPreset.h"
#include "containers/XProjectPresetContainerListener.h"
#include <array>

// The project's preset list ("PROJECT_PRESET_LIST"): one XProjectPreset per preset slot in
// use, a table of their names by slot, the choices offered for preset properties, and the
// listeners told when a preset was added. Presets carrying an ID outside 0-199 (200, 1000,
// or any other a file holds) are kept and written back but name no slot and are no choice.
class XProjectPresetContainer : public XNamedContainer
{
public:
    XProjectPresetContainer();
    ~XProjectPresetContainer() override;

    // Adds the child; a preset of ID 0-199 with a name takes the table slot of its ID (the
    // other ones are logged and stay children).
    bool XaddChild (XBaseObject* child) override;
    // Removes the child, a preset of any ID (logged when outside 0-199). Its table slot goes
    // to another preset of the same ID that is still here, else it is emptied.
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // The attributes, then the children; the choices are rebuilt after a successful load.
    bool XloadXML (juce::XmlElement* element) override;
    // The named component's attributes, LAST_ONLINE and LAST_OFFLINE (200 when absent).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // The label "Last Power Off Value" for 200 and 1000; otherwise the name of the first
    // preset carrying the ID, or (logged) the label "Invalid Preset".
    juce::String XgetPresetName (juce::uint16 presetID);
    // Creates and adds a preset with a free slot ID (0-199) and a new non-empty name, rebuilds
    // the choices and tells the listeners, last entered first. False, logged, otherwise.
    bool XaddProjectPresetData (juce::uint16 presetID, juce::String& name, bool noMute);
    // The choices: "Last Power Off Value" with option ID 201, then each slot preset in child
    // order with its ID + 1.
    void xregeneratePresetOptionNameIDList();

    // The label "Last Power Off Value", the name of preset IDs 200 and 1000.
    static const juce::String& XgetLastPowerOffName();

    // The name in the table slot of an ID; empty for a free slot or an ID outside 0-199.
    const juce::String& XgetPresetSlotName (juce::uint16 presetID) const;

    void XaddPresetListener (XProjectPresetContainerListener* listener);
    void XremovePresetListener (XProjectPresetContainerListener* listener);

    juce::uint16 lastOnlinePreset = XProjectPreset::C_noPresetID;
    juce::uint16 lastOfflinePreset = XProjectPreset::C_noPresetID;
    // The preset last recalled; 1000 while none is current. Not saved.
    juce::uint16 currentPresetID = XProjectPreset::C_noPresetID;
    juce::StringArray optionNames;
    juce::Array<int> optionIDs;
    // Not owned.
    juce::ListenerList<XProjectPresetContainerListener> presetListeners;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    // The option ID of "Last Power Off Value".
    static constexpr int C_lastPowerOffOptionID = 201;

private:
    // For each slot ID, the preset whose name names the slot; not owned.
    std::array<XProjectPreset*, XProjectPreset::C_numSlots> slots {};
};
