#pragma once
#include "foundation/XJuceHeaders.h"

// Kind of a response-graph curve; also the index of a control's binding slot.
enum VelmarControlGraphType : juce::int32
{
    VELMAR_GRAPH_PEAKING = 0,
    VELMAR_GRAPH_HIGH_SHELF = 1,
    VELMAR_GRAPH_LOW_SHELF = 2,
    VELMAR_GRAPH_ALL_PASS_FIRST = 3,
    VELMAR_GRAPH_ALL_PASS_SECOND = 4,
    VELMAR_GRAPH_HIGH_PASS = 5,
    VELMAR_GRAPH_LOW_PASS = 6,
    VELMAR_GRAPH_GRAPHIC_EQ = 7,
    VELMAR_GRAPH_FIR_DESIGNED = 8,
    VELMAR_GRAPH_FIR_COEFFICIENTS = 9,
    VELMAR_GRAPH_ALL = 10           // notifications only: every curve
};

// Binding of one response-graph curve to the parameters of one DSP module: which module
// parameter stands behind each handle of the curve, and the number of bands.
class XControlGraphID
{
public:
    // Handle kinds, the index into parameterIDs.
    enum ParamSlot
    {
        SLOT_GAIN = 0,
        SLOT_FREQUENCY,
        SLOT_BANDWIDTH,
        SLOT_SLOPE,
        SLOT_ANGLE,
        SLOT_BYPASS,
        SLOT_FILTER_TYPE,
        SLOT_FIXED_1,       // slots 8 to 12 of the FIR graph types, never stored in XML
        SLOT_FIXED_2,
        SLOT_FIXED_3,
        SLOT_FIXED_4,
        SLOT_FIXED_5,
        NUM_PARAM_SLOTS
    };

    XControlGraphID();

    // Reads the current form (GRAPH_TYPE 0 to 9) or, for any other GRAPH_TYPE, the older form
    // selected by this binding's own graph type. Never fails.
    void XloadControlGraphParamXML (const juce::XmlElement* element);
    bool XupdateControlGraphParamXML (juce::FileOutputStream* stream) const;
    bool XupdateControlGraphParamXMLAttribute (juce::FileOutputStream* stream) const;

    static const juce::String C_space;
    static const juce::String C_equalQuote;
    static const juce::String C_endQuote;
    static const juce::StringArray C_GEQFreqString;     // the 31 third-octave band labels
    // Per graph type, the handle kinds its curve is drawn from.
    static const bool C_graphTypeValueParam[10][NUM_PARAM_SLOTS];
    // Per graph type, the fewest and the most bands a curve has.
    static const int C_minNumOfBand[10];
    static const int C_maxNumOfBand[10];
    // The 31 third-octave centre frequencies of the graphic equaliser, in Hz.
    static const double C_GEQFreqValue[31];

    juce::int32 graphType = VELMAR_GRAPH_PEAKING;
    juce::uint16 moduleID = 0;
    juce::String moduleDefinitionName;
    juce::int16 parameterIDs[NUM_PARAM_SLOTS];      // -1: no parameter
    juce::uint8 numOfBand = 0;
};
