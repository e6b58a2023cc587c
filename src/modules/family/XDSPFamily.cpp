/*
 * Gives the default module entry of a netlist: the component and dynamic numbers, with the module
 * name unused.
 */
#include "modules/family/XDSPFamily.h"
#include "ids/XDSPVelmarNetlist.h"

bool XDSPFamily::XwriteNetlistModuleEntry (XDSPVelmarNetlist& netlist, juce::uint16 componentID, juce::uint16 dynamicNumber,
                                           const juce::String&) const
{
    return netlist.XwriteModuleIDs (componentID, dynamicNumber);
}
