#pragma once
#include "model/XLink.h"

// Generic link of the system-view kinds (object ID 90002).
class XSystemLink : public XLink
{
};

#define XDECLARE_SYSTEM_LINK_KIND(ClassName, elementName)                              \
    class ClassName : public XSystemLink                                               \
    {                                                                                  \
    public:                                                                            \
        juce::String XgetElementName() const override { return elementName; }          \
    };

XDECLARE_SYSTEM_LINK_KIND (XSystemNetworkAudioLink, "NA_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemNetworkLogicLink, "NL_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemAudioLink, "SA_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemLogicLink, "SL_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemNetworkControlLink, "NC_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemControlLink, "SC_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemEthernetLink, "SE_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemRS232Link, "S232_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemRS485Link, "S485_LNK")
XDECLARE_SYSTEM_LINK_KIND (XSystemPotLink, "SPOT_LNK")

#undef XDECLARE_SYSTEM_LINK_KIND
