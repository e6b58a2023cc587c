// Closing a control page as a reload closes it: the page's display goes with its GUI objects,
// then the page with its components. Each round loads the page from its element and shows it,
// untimed; the pages hold labels, up to more than there are component IDs.
#include <benchmark/benchmark.h>
#include <map>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "containers/XControlPanelFamilies.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/look/XGUIConstant.h"

namespace pageclosebenchmark
{
    // Each count's page text is built and parsed once, then kept in a static map for every later
    // round. Labels fill a 64 × 48 grid of 16-pixel cells, so label 100 sits at X = (100 % 64) ×
    // 16 = 576 and Y = (100 / 64) % 48 × 16 = 16; from label 3072 on, positions repeat.
    const juce::XmlElement& pageElement (int count)
    {
        static std::map<int, std::unique_ptr<juce::XmlElement>> elements;
        // operator[] inserts an empty pointer for a new count, and the null check below fills it.
        auto& element = elements[count];
        if (element == nullptr)
        {
            juce::MemoryOutputStream text;
            text << "<ORVANE_PANEL DEF_ID=\"130020\" NAME=\"Crowded\" CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\">";
            for (int i = 0; i < count; ++i)
                text << "<COMPONENT DEF_ID=\"112100\" DISPLAY_ORDER=\"" << i << "\" X=\"" << (i % 64) * 16 << "\" Y=\""
                     << (i / 64) % 48 * 16 << "\" WIDTH=\"16\" HEIGHT=\"16\" NAME=\"L" << i << "\"/>";
            text << "</ORVANE_PANEL>";
            element = juce::parseXML (text.toString());
        }
        return *element;
    }

    // Members are destroyed in reverse order of declaration, so a plain destruction removes the
    // display before the page.
    struct OpenPage
    {
        std::unique_ptr<XOrvaneControlPanelContainer> page;
        std::unique_ptr<XControlDisplay> display;
    };

    // Any failure returns an OpenPage with both pointers null, and the caller checks the display.
    OpenPage openPage (int count)
    {
        OpenPage open;
        open.page.reset (dynamic_cast<XOrvaneControlPanelContainer*> (XBaseObject::XcreateObject (130020, nullptr, nullptr)));
        // The cached element is shared by every round; the const_cast is there only because
        // XloadXML takes a non-const pointer.
        if (open.page == nullptr || ! open.page->XloadXML (const_cast<juce::XmlElement*> (&pageElement (count))))
            return {};
        open.display.reset (dynamic_cast<XControlDisplay*> (open.page->XcreateControlDisplay (nullptr)));
        if (open.display == nullptr)
            return {};
        open.display->setBounds (0, 0, 1024, 768);
        open.display->XinstantiateContainerGUIComponent();
        return open;
    }
}

static void BM_ClosePageOfLabels (benchmark::State& state)
{
    using namespace pageclosebenchmark;
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    XGUIConstant::XinitializeConstant();
    const auto count = (int) state.range (0);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto open = openPage (count);
        // Every label should become one child of the display, so a different child count fails the
        // run.
        if (open.display == nullptr || open.display->children.size() != count)
        {
            state.SkipWithError ("page not shown");
            return;
        }
        state.ResumeTiming();
        // Only these two resets are timed, and the display goes first, then the page.
        open.display.reset();
        open.page.reset();
    }
    // Items are the labels closed, so the rate is labels per second.
    state.SetItemsProcessed (state.iterations() * count);
}
BENCHMARK (BM_ClosePageOfLabels)->Arg (4100)->Arg (16400)->Arg (65600)->Iterations (3)->Unit (benchmark::kMillisecond);
