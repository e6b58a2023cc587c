#pragma once
#include "modules/ModuleTestSupport.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"
#include <map>

namespace dspguitest
{
    // The DSP module test fixture with the shared look constants filled.
    class DSPGUITest : public moduletest::ModuleTest
    {
    protected:
        void SetUp() override
        {
            ModuleTest::SetUp();
            XGUIConstant::XinitializeConstant();
        }

        void TearDown() override
        {
            ModuleTest::TearDown();
            XGUIConstant::XreleaseConstant();
        }

        // A GUI object made by the factory for a model (owned by the caller).
        template <typename T>
        static std::unique_ptr<T> gui (VelmarObjectID guiID, XBaseObject* model, XBaseObject* parent = nullptr)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (guiID, parent, model));
            auto* typed = dynamic_cast<T*> (object.get());
            EXPECT_NE (typed, nullptr) << guiID;
            if (typed == nullptr)
                return nullptr;
            object.release();
            return std::unique_ptr<T> (typed);
        }
    };

    // A component painted on its own into an image of its size.
    template <typename Painted>
    juce::Image paintInto (Painted& component, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        component.paint (g);
        return image;
    }

    // The most frequent colour among the pixels that are not fully transparent.
    inline juce::Colour dominantColour (const juce::Image& image)
    {
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0)
                    ++counts[c.getARGB()];
        juce::uint32 best = 0;
        int most = 0;
        for (const auto& [argb, n] : counts)
            if (n > most)
            {
                most = n;
                best = argb;
            }
        return juce::Colour (best);
    }

    // Colours equal within the rounding of premultiplied pixels.
    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    inline std::string text (juce::Colour c) { return c.toDisplayString (true).toStdString(); }

    // Pixels of a rectangle that are every one of red, green and blue above a level.
    inline int lightPixels (const juce::Image& image, juce::Rectangle<int> area, int level = 0xa0)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getAlpha() > 0xc0 && c.getRed() > level && c.getGreen() > level && c.getBlue() > level)
                    ++count;
            }
        return count;
    }

    // A point of a kind made by the factory on its own.
    inline std::unique_ptr<XIO> point (VelmarObjectID id, VelmarIOBehavior behaviour)
    {
        std::unique_ptr<XIO> made (dynamic_cast<XIO*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        EXPECT_NE (made, nullptr) << id;
        if (made != nullptr)
            made->ioBehavior = behaviour;
        return made;
    }
}
