#include "ids/XKalimbrePanelImageConfig.h"

XKalimbrePanelImageConfig::XKalimbrePanelImageConfig() = default;

XKalimbrePanelImageConfig::~XKalimbrePanelImageConfig() = default;

juce::String XKalimbrePanelImageConfig::XsetNextImage (juce::MemoryBlock* image)
{
    // Only the pointer is stored; the name uses the count after adding, so the first image is
    // PanelImage_1.
    images.add (image);
    return "PanelImage_" + juce::String (images.size());
}
