#include "systemview/XSystemDanteConnectionDetailIO.h"

void XSystemDanteConnectionDetailIO::XobjectInitialize()
{
    XSystemIO::XobjectInitialize();
    pointType = C_ioType;
}
