/*
 * Defines the edition table, one column per edition number: the edition's name, its application
 * name and about text, and the name of its logo resource. The running edition starts at 0.
 */
#include "foundation/XOem.h"

juce::uint8 XOem::C_CurrentOEM = 0;

const juce::String XOem::C_oemName[C_numEditions] =
    { "Velmar", "Starharbor", "Edition2", "Edition3", "Edition4", "Edition5", "Edition6", "VelmarCN" };

// Every about text starts with two line breaks.
const juce::String XOem::C_oemLiteral[C_numLiteralKinds][C_numEditions] =
{
    { "Glinta", "Starharbor Control", "Control 2", "Control 3", "Control 4", "Control 5", "Control 6",
      "Orvane Control (China)" },
    { "\n\nVelmar audio systems.",
      "\n\nStarharbor Control, an edition of the Velmar control software.",
      "\n\nEdition 2.", "\n\nEdition 3.", "\n\nEdition 4.", "\n\nEdition 5.", "\n\nEdition 6.",
      "\n\nVelmar audio systems." }
};

const juce::String XOem::C_oemImageName[C_numEditions] =
    { "LogoWhiteOnBlack_png", "EditionLogo_png", "", "", "", "", "", "LogoWhiteOnBlack_png" };
