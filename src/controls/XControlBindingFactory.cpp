/*
 * Turns a stored binding kind number into a new, unresolved binding object. The 3rd-party and
 * generic kinds each get their own class. Every other number, including the own-module kind and
 * unknown ones, becomes an own-module binding that keeps the number it was given.
 */
#include "controls/XControlBindingFactory.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "modules/logic/XCTLControlLimits.h"

std::unique_ptr<XControlBinding> XControlBindingFactory::XcreateForKind (juce::int32 kind)
{
    switch (kind)
    {
        case XCTLControlLimits::C_3rdPartyBinding: return std::make_unique<XControl3rdPartyBinding> (nullptr);
        case XCTLControlLimits::C_genericBinding:  return std::make_unique<XControlGenericBinding> (nullptr);
        // The kind number is handed to the binding so that an unknown number is kept rather than
        // replaced by the own-module one.
        default:                                   return std::make_unique<XControlOwnModuleBinding> (nullptr, kind);
    }
}

std::unique_ptr<XControlBinding> XControlBindingFactory::XcreateUnbound()
{
    return XcreateForKind (XCTLControlLimits::C_ownModuleBinding);
}
