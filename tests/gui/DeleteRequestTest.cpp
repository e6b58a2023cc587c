#include "gui/CanvasTestSupport.h"
#include "gui/surface/XGUIDeleteRequest.h"

namespace deleterequesttest
{

using namespace canvastest;

// A GUI object's delete request may delete the object (and its listener list) on the first
// answer: the walk stops there, and a listener taken out during the walk is not asked.
TEST (GUIDeleteRequest, WalkStopsWhenTheObjectGoesAndSkipsRemovedListeners)
{
    struct Case { const char* name; int deleterIndex; int removerIndex; const char* expected; };
    // Listeners 0, 1, 2 are asked from 2 down to 0.
    const Case cases[] = { { "nobody deletes", -1, -1, "2|1|0" },
                           { "the first asked deletes", 2, -1, "2" },
                           { "the middle one deletes", 1, -1, "2|1" },
                           { "a listener removes the next one", -1, 2, "2|0" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto object = std::make_unique<juce::Component>();
        auto listeners = std::make_unique<juce::ListenerList<XGUIComponentListener>>();
        RecordingListener recorders[3];
        juce::StringArray asked;
        for (int i = 0; i < 3; ++i)
        {
            recorders[i].onCall = [&, i]
            {
                asked.add (juce::String (i));
                if (i == c.deleterIndex)
                {
                    object.reset();
                    listeners.reset();   // the list lives in the object
                }
                if (i == c.removerIndex)
                    listeners->remove (&recorders[i - 1]);
            };
            listeners->add (&recorders[i]);
        }
        XrequestSelectionDelete (*object, *listeners);
        EXPECT_EQ (asked.joinIntoString ("|"), c.expected);
        for (auto& r : recorders)
            for (auto& call : r.calls)
                EXPECT_EQ (call, "delete");
    }
}

} // namespace deleterequesttest
