/*
 * Loads one networked device model from its DEFINITION element. It chains to the dragable loader,
 * then reads the IO-card layout, the point counts and channel limits, the operation flags, the
 * control protocol and the firmware kind. After that it resolves the boot ID to a device model and
 * the processor name to a processor definition. IO boards, device models and processors are all
 * looked up through the XDefinitionLibraryManager singleton, so a card, model or processor it does
 * not hold yet is simply missing: the card drops out of the options, and the pointer stays or
 * becomes null. Option tables are built per slot and per rate index, and each table starts with a
 * "None" entry unless the slot has a fixed card.
 */
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"

using R = XDefinitionAttributeReader;

const juce::String XOrvaneDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");
const juce::Array<int> XOrvaneDeviceDefinition::C_emptySamplingArray;
const juce::uint32 XOrvaneDeviceDefinition::C_emptyDeviceMemory[C_numMemoryKinds] = {};

namespace
{
    const XIOBoardDefinition* findCard (const juce::String& cardName)
    {
        // Gives null when the name is unknown or names a definition that is not an IO board.
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (cardName));
    }

    bool suitsRate (const XIOBoardDefinition* card, int rate)
    {
        // A card whose supportRate is 4 fits every rate index; any other card fits only the index
        // that equals its supportRate.
        return card->supportRate == rate || card->supportRate == 4;
    }

    // The "None" entry, then one entry per usable token; the option number counts the token's
    // position (empty tokens included) so it names the same card at every rate.
    void fillOptions (XIOCardOptionTable& table, const juce::StringArray& tokens, int rate)
    {
        // "None" always comes first, with an empty card name and option number 1.
        table.add ({}, "None", 1);
        for (int k = 0; k < tokens.size(); ++k)
        {
            if (tokens[k].isEmpty())
                continue;
            const auto* card = findCard (tokens[k]);
            if (card == nullptr || ! suitsRate (card, rate))
                continue;
            // With tokens {"A", "", "B"}, A gets 2 and B gets 4, and B keeps 4 at a rate where A
            // is left out.
            table.add (tokens[k], card->description, k + 2);
        }
    }
}

juce::uint32 XOrvaneDeviceDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XDragableDefinition::XloadXML (element);
    if (result == 0)
        return 0;

    // If the attribute is absent, the marker string is used, so processorName is not empty and the
    // processor lookup at the end still runs, with the marker.
    processorName = R::XreadText (element, "PROCESSOR", C_noProcessorString);

    // The IO cards are read before the other fields; their options need the IO board definitions
    // already loaded in the manager.
    xloadIOCards (element);

    // The cast keeps only the low 16 bits, so a value above 65535 wraps.
    auto u16 = [element] (const char* attribute) { return (juce::uint16) R::XreadInt (element, attribute); };
    auto flag = [element] (const char* attribute) { return R::XreadBool (element, attribute); };

    physicalModel = R::XreadText (element, "PHYSICAL_MODEL");
    // BOOT_ID is read as hexadecimal text.
    bootID = (juce::uint16) R::XparseHex (R::XreadText (element, "BOOT_ID"));
    childResource = R::XreadText (element, "CHILD");
    numIn = u16 ("NUM_IN");
    numOut = u16 ("NUM_OUT");
    numNetIn = u16 ("NUM_NET_IN");
    numNetOut = u16 ("NUM_NET_OUT");
    numLogIn = u16 ("NUM_LOG_IN");
    numLogOut = u16 ("NUM_LOG_OUT");
    maxHWMicPreChannels = u16 ("MAX_HW_MIC_PRE_CHNL");
    maxHWLogicOutChannels = u16 ("MAX_HW_LOGIC_OUT_CHNL");
    maxHWChannels = u16 ("MAX_HW_CHNL");
    hwPanelName = R::XreadText (element, "HW_PANEL_NAME");
    maxSysChannels = u16 ("MAX_SYS_CHNL");
    maxCPUChannels = u16 ("MAX_CPU_CHNL");
    maxAnalogIn = u16 ("MAX_ANALOG_IN");
    maxAnalogOut = u16 ("MAX_ANALOG_OUT");
    checkClock = flag ("CHECK_CLOCK");
    dante = flag ("DANTE");
    fixedArchitecture = flag ("FIXED_ARCHI");
    fixedModules = flag ("FIXED_MODS");
    baseName = R::XreadText (element, "BASE_NAME");
    clearData = flag ("CLEAR_DATA");
    exportDesign = flag ("EXPORT_DSG");
    importDesign = flag ("IMPORT_DSG");
    flash = flag ("FLASH");
    mute = flag ("MUTE");
    scheduler = flag ("SCHEDULER");
    controller = flag ("CONTROLLER");
    can = flag ("CAN");
    presetTrigger = flag ("PRESET_TRIGGER");
    firmwareUpgrade = flag ("FWUPGRADE");
    setNetwork = flag ("SET_NET");
    networkTest = flag ("NET_TEST");
    setPassword = flag ("SET_PASS");
    remoteReset = flag ("REMOTE_RST");
    orvaneControl = flag ("ORVANE_CTL");
    configMapping = flag ("CONF_MAP");
    controlMapping = flag ("CTL_MAP");
    controlProtocol = R::XreadInt (element, "CTL_PCOL", 9999999);
    dspDeviceType = R::XreadInt (element, "DSP_D_TYPE");

    // The match is exact and case-sensitive; the position plus one is the type, so Android_zip
    // gives 3, and absent or unknown text gives 0.
    static const juce::StringArray firmwareTypes { "Kalimbre_img", "Kalimbre_zip", "Android_zip", "Orvane_xfw" };
    const auto firmwareText = R::XreadText (element, "FWTYPE");
    firmwareType = 0;
    for (int i = 0; i < firmwareTypes.size(); ++i)
        if (firmwareText == firmwareTypes[i])
        {
            firmwareType = i + 1;
            break;
        }

    auto& manager = XDefinitionLibraryManager::C_Singleton;
    // A zero boot ID leaves deviceModel unchanged, which is null unless it was set earlier.
    if (bootID != 0)
        deviceModel = manager.XgetDeviceModelByBootID (bootID);
    if (processorName.isNotEmpty())
        processor = dynamic_cast<const XDeviceProcessorDefinition*> (manager.XgetDefinition (processorName));
    return result;
}

int XOrvaneDeviceDefinition::XgetNumberOfDSPCores() const
{
    return processor != nullptr ? processor->numCores : 1;
}

void XOrvaneDeviceDefinition::xloadIOCards (const juce::XmlElement* element)
{
    ioCardConfigurable = R::XreadBool (element, "IOCARD_CONFIGURABLE");
    ioCardMax = R::XreadInt (element, "IOCARD_MAX");
    masterIOCard = R::XreadText (element, "MASTER_IO_CARD");
    // SLOT_TYPE lists cards offered in every slot that has no fixed card.
    const auto everySlot = R::XsplitTokens (R::XreadText (element, "SLOT_TYPE"), true);

    for (int slot = 0; slot < C_numSlots; ++slot)
    {
        // The tables are cleared first, so loading the element again rebuilds them instead of
        // appending.
        for (auto& table : slotCardOptions[slot])
            table.clear();

        // Reads IOCARD_0 through IOCARD_23.
        fixedIOCard[slot] = R::XreadText (element, "IOCARD_" + juce::String (slot));

        juce::StringArray tokens;
        const XIOBoardDefinition* fixedCard = nullptr;
        if (fixedIOCard[slot].isNotEmpty())
        {
            fixedCard = findCard (fixedIOCard[slot]);
        }
        else
        {
            tokens = everySlot;
            // The slot's own SLOT_TYPE_n tokens follow the shared ones, so their option numbers
            // count past every shared token.
            tokens.addArray (R::XsplitTokens (R::XreadText (element, "SLOT_TYPE_" + juce::String (slot)), true));
        }

        for (int rate = 0; rate < C_numRates; ++rate)
        {
            if (fixedIOCard[slot].isNotEmpty())
                slotCardOptions[slot][rate].add (fixedIOCard[slot], fixedCard != nullptr ? fixedCard->description : "None", 1);
            else
                fillOptions (slotCardOptions[slot][rate], tokens, rate);
        }
    }

    danteOptionAvailable = R::XreadBool (element, "DANTE_OPTION_AVAILABLE");

    const auto danteDefaults = R::XsplitTokens (R::XreadText (element, "DANTE_DEFAULT_TYPE"), true);
    // For each rate, the first listed card that is found and fits becomes the default; otherwise
    // the default stays empty.
    for (int rate = 0; rate < C_numRates; ++rate)
    {
        danteDefaultCard[rate].clear();
        for (const auto& token : danteDefaults)
        {
            if (token.isEmpty())
                continue;
            const auto* card = findCard (token);
            if (card != nullptr && suitsRate (card, rate))
            {
                danteDefaultCard[rate] = token;
                break;
            }
        }
    }

    networkGPIOAvailable = R::XreadBool (element, "NETWORK_GPIO_AVAILABLE");
    networkLogicCard = R::XreadText (element, "NETWORK_LOGIC_TYPE");
    networkVoltageCard = R::XreadText (element, "NETWORK_VOLTAGE_TYPE");

    // The tables are always cleared but filled only when the Dante option is available.
    for (auto& table : danteCardOptions)
        table.clear();
    if (danteOptionAvailable)
    {
        const auto danteCards = R::XsplitTokens (R::XreadText (element, "DANTE_TYPE"), true);
        for (int rate = 0; rate < C_numRates; ++rate)
            fillOptions (danteCardOptions[rate], danteCards, rate);
    }

    ioCardHardcode.clear();
    const auto hardcode = R::XreadText (element, "IOCARD_HARDCODE");
    // A non-empty attribute sets the flag even if its tokens yield no values; each token goes
    // through XparseInt.
    ioCardHardcoded = hardcode.isNotEmpty();
    if (ioCardHardcoded)
        for (const auto& token : R::XsplitTokens (hardcode, true))
            ioCardHardcode.add (R::XparseInt (token));
}
