#include "foundation/XJuceHeaders.h"
#include "app/XControlApplication.h"

START_JUCE_APPLICATION (XControlApplication)
