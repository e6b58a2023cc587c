#include "model/XIOKinds.h"
#include "foundation/XXMLUtility.h"

#define XDEFINE_IO_KIND(ClassName, BaseClass)   \
    void ClassName::XobjectInitialize()         \
    {                                           \
        BaseClass::XobjectInitialize();         \
        pointType = C_ioType;                   \
    }

XDEFINE_IO_KIND (XLocalAudioIO, XCompilableIO)
XDEFINE_IO_KIND (XLocalLogicIO, XCompilableIO)
XDEFINE_IO_KIND (XSystemNetworkLogicIO, XSystemIO)
XDEFINE_IO_KIND (XSystemAudioIO, XSystemIO)
XDEFINE_IO_KIND (XSystemLogicIO, XSystemIO)
XDEFINE_IO_KIND (XLocalControlIO, XCompilableIO)
XDEFINE_IO_KIND (XSystemNetworkControlIO, XSystemIO)
XDEFINE_IO_KIND (XSystemControlIO, XSystemIO)
XDEFINE_IO_KIND (XSystemEthernetIO, XSystemIO)
XDEFINE_IO_KIND (XSystemRS232IO, XSystemIO)
XDEFINE_IO_KIND (XSystemRS485IO, XSystemIO)
XDEFINE_IO_KIND (XSystemPotIO, XSystemIO)
XDEFINE_IO_KIND (XSystemDanteConnectionDetailIO, XSystemIO)
XDEFINE_IO_KIND (XDSPPhysicalAudioIO, XCompilableIO)
XDEFINE_IO_KIND (XDSPPhysicalLogicIO, XCompilableIO)
XDEFINE_IO_KIND (XDSPPhysicalControlIO, XCompilableIO)
XDEFINE_IO_KIND (XCtlLogicIO, XCompilableIO)
XDEFINE_IO_KIND (XCtlNumericIO, XCompilableIO)
XDEFINE_IO_KIND (XCtlByteStreamIO, XCompilableIO)

#undef XDEFINE_IO_KIND

const juce::String XSystemNetworkAudioIO::C_danteIndexTag (" DANTE_IDX=\"");

void XSystemNetworkAudioIO::XobjectInitialize()
{
    danteIndex = 0;
    XSystemIO::XobjectInitialize();
    pointType = C_ioType;
}

bool XSystemNetworkAudioIO::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XSystemIO::XloadXMLAttribute (element);
    danteIndex = XreadDecimalAttribute (*element, "DANTE_IDX", 0);
    return true;
}

bool XSystemNetworkAudioIO::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XSystemIO::XupdateXMLAttribute (stream, second, third))
        return false;
    if (danteIndex == 0)
        return true;
    return XXMLUtility::XappendText (stream, C_danteIndexTag + juce::String (danteIndex) + C_endQuote);
}
