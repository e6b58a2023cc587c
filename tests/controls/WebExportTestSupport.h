#pragma once
#include <gtest/gtest.h>
#include "controls/XControlBaseComponent.h"

// One control's web export on its own: what it writes to the page and list streams.
namespace webtest
{
    // What one control writes when asked alone: its result, the object index afterwards, the
    // list stream's text and the page stream's text. A stream can be left out (null).
    struct WebShare
    {
        bool written = false;
        int objectIndex = 0;
        juce::String script, html;
    };

    inline WebShare exportOne (XControlBaseComponent& control, int objectIndex, XWebControlHash& map, bool withPage = true,
                               bool withList = true)
    {
        juce::TemporaryFile page (".html"), list (".js");
        WebShare share;
        share.objectIndex = objectIndex;
        {
            juce::FileOutputStream pageStream (page.getFile()), listStream (list.getFile());
            int pageIndex = 0;
            share.written = control.XgenerateWebFiles (withPage ? &pageStream : nullptr, withList ? &listStream : nullptr,
                                                       map, pageIndex, share.objectIndex);
        }
        share.script = list.getFile().loadFileAsString();
        share.html = page.getFile().loadFileAsString();
        return share;
    }

    // The script entry is exactly head, then the common fields of every control, then exactly
    // tail. The common fields start with the geometry line ("x:") and end with the display line,
    // which has no line end and ends with the precision's digits: so nothing of the kind's own
    // may stand between them and head or tail.
    inline ::testing::AssertionResult entryIs (const juce::String& script, const juce::String& head, const juce::String& tail,
                                               juce::String* commonOut = nullptr)
    {
        if (! script.startsWith (head))
            return ::testing::AssertionFailure() << "does not start with\n[" << head << "]\nscript:\n[" << script << "]";
        if (! script.endsWith (tail) || script.length() < head.length() + tail.length())
            return ::testing::AssertionFailure() << "does not end with\n[" << tail << "]\nscript:\n[" << script << "]";
        const auto common = script.substring (head.length(), script.length() - tail.length());
        const auto lastLine = common.fromLastOccurrenceOf ("\n", false, false);
        const auto precision = lastLine.fromLastOccurrenceOf (", precision:", false, false);
        if (! common.startsWith ("x:") || ! lastLine.startsWith ("uimax:") || ! lastLine.contains (", precision:")
            || precision.isEmpty() || ! precision.containsOnly ("0123456789"))
            return ::testing::AssertionFailure() << "the text between head and tail is not the common fields:\n[" << common << "]";
        if (commonOut != nullptr)
            *commonOut = common;
        return ::testing::AssertionSuccess();
    }
}
