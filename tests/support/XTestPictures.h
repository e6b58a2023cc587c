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

    // True when both pictures are valid, of one size and alike in every pixel.
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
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
