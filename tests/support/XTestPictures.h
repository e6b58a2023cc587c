#pragma once
#include "foundation/XJuceHeaders.h"
#include <functional>

// Pictures tests keep and look at.
namespace testpictures
{
    // Writes a picture as PNG over a file, making its folder; false when it could not be written.
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // A picture kept in a subfolder of the build's test-artefacts folder.
    inline bool writeArtefact (const juce::Image& image, const juce::String& folder, const juce::String& name)
    {
        return writePng (image, juce::File (STARHARBOR_TEST_ARTEFACTS).getChildFile (folder).getChildFile (name));
    }

    // Pixels of an area that pass a test.
    inline int countWhere (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }
}
