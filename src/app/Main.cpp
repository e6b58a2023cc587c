/*
 * Starts the program with StarharborControlApplication as JUCE's application object.
 */
#include "foundation/XJuceHeaders.h"
#include "app/StarharborControlApplication.h"

START_JUCE_APPLICATION (StarharborControlApplication)
