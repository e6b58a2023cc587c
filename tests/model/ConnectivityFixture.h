#pragma once
#include "foundation/XJuceHeaders.h"

namespace conntest
{
    // Two linked modules (with a duplicated wire), a module in the older IN/OUT form wired into
    // the second, and a device with network points. Module kind 1 has two audio inputs and one
    // audio output; kind 2 one audio input and one audio output.
    inline const char* C_fixture = R"XML(<?xml version="1.0" encoding="utf-8" ?>
<VELMAR>
<VELMAR_HEADER XML_TYPE="1" XML_CONSOLE_APP="OrvaneConsole" XML_APP_VERSION="4_0_0" XML_OEM_ID="0">
</VELMAR_HEADER>
<TEST_CONTAINER DEF_ID="9999999" NAME="Sheet" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="600">
<COMPONENT DEF_ID="1" COMP_ID="1" X="10" Y="20" WIDTH="100" HEIGHT="60" NAME="Source" NUM_IN_IO="2" NUM_OUT_IO="1" CH_OFFSET_DONE="TRUE" IN_OFFSET="2" OUT_OFFSET="1">
<LA_IN DEF_ID="280000" BLBL="In A"></LA_IN>
<LA_IN DEF_ID="280000" BLBL="In B" NU="1"></LA_IN>
<LA_OUT DEF_ID="280000" LBL="Feed &amp; &quot;mix&quot;" IO="1">
<LA_LNK DEF_ID="290000" SRCID="1" DSTID="2" SX="110" SY="40" EX="200" EY="40" T="2" TAG_N="a&lt;b" P0X="150" P0Y="40" P1X="150" P1Y="45">
</LA_LNK>
<LA_LNK DEF_ID="290000" SRCID="1" DSTID="2" T="1">
</LA_LNK></LA_OUT>
</COMPONENT>
<COMPONENT DEF_ID="1" COMP_ID="2" X="300" Y="20" WIDTH="100" HEIGHT="60" NAME="Sink" NUM_IN_IO="2" NUM_OUT_IO="1" CH_OFFSET_DONE="TRUE" IN_OFFSET="2" OUT_OFFSET="1">
<LA_IN DEF_ID="280000" BLBL="In A"></LA_IN>
<LA_IN DEF_ID="280000" BLBL="In B" NU="1"></LA_IN>
<LA_OUT DEF_ID="280000" IO="1"></LA_OUT>
</COMPONENT>
<COMPONENT DEF_ID="2" COMP_ID="3" X="10" Y="200" WIDTH="100" HEIGHT="60" NAME="Old" NUM_IN_IO="1" NUM_OUT_IO="1" CH_OFFSET_DONE="TRUE">
<in LBL="old in" NU="7"/>
<OUT LBL="old out"><LNK SRCID="3" DSTID="2" DSTIDX="1" B="0"/></OUT>
<LA_IN DEF_ID="280000"/>
</COMPONENT>
<SYSTEM_COMPONENT DEF_ID="70000" COMP_ID="4" X="500" Y="300" WIDTH="120" HEIGHT="80" NAME="Rack" NUM_IN_IO="2" NUM_OUT_IO="1" CH_OFFSET_DONE="TRUE">
<NA_IN DEF_ID="280002" LBL="Dante in" DANTE_IDX="5"/>
<SA_IN DEF_ID="280004" NU="1"/>
<NA_OUT DEF_ID="280002" IO="1" NU="0"/>
</SYSTEM_COMPONENT>
</TEST_CONTAINER>
</VELMAR>
)XML";

    // Registers the definitions the fixture's kinds use.
    void defineFixtureKinds();
}
