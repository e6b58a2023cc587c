#include <benchmark/benchmark.h>
#include "containers/XControlPanelFamilies.h"
#include "model/XObjectFactory.h"

// A newer-family page of 2,000 components. The panel controls are not built yet: a plain
// named component stands in for them under the dial's object ID.
namespace
{
    XBaseObject* createStandInControl (const void*) { return new XNamedComponent(); }

    const juce::XmlElement& pageElement()
    {
        static const auto element = []
        {
            XObjectFactory::XregisterCreator ("XControlDialComponent", &createStandInControl);
            juce::String text ("<ORVANE_PANEL DEF_ID=\"130020\" NAME=\"Big\" CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\">");
            for (int i = 0; i < 2000; ++i)
                text << "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" << (i + 1) << "\" DISPLAY_ORDER=\"" << i << "\" X=\""
                     << (i % 40) * 20 << "\" Y=\"" << (i / 40) * 20 << "\" WIDTH=\"20\" HEIGHT=\"20\" NAME=\"Control "
                     << i << "\"/>";
            text << "</ORVANE_PANEL>";
            return juce::parseXML (text);
        }();
        return *element;
    }

    std::unique_ptr<XOrvaneControlPanelContainer> loadPage()
    {
        std::unique_ptr<XOrvaneControlPanelContainer> page (
            dynamic_cast<XOrvaneControlPanelContainer*> (XBaseObject::XcreateObject (130020, nullptr, nullptr)));
        page->XloadXML (const_cast<juce::XmlElement*> (&pageElement()));
        return page;
    }
}

static void BM_LoadPageOf2000Components (benchmark::State& state)
{
    pageElement();
    for (auto _ : state)
    {
        auto page = loadPage();
        benchmark::DoNotOptimize (page->children.size());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed (state.iterations() * 2000);
}
BENCHMARK (BM_LoadPageOf2000Components)->Unit (benchmark::kMillisecond);

// Removing one component from the middle (recorded for undo, orders renumbered); each
// iteration loads a page first, untimed, so the count is fixed.
static void BM_RemoveOneOf2000Components (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = loadPage();
        auto* child = page->children[1000];
        state.ResumeTiming();
        page->XremoveChild (child);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RemoveOneOf2000Components)->Unit (benchmark::kMicrosecond)->Iterations (200);

// Clearing the whole page (each child removed and recorded, then the buffer emptied).
static void BM_Clear2000Components (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = loadPage();
        state.ResumeTiming();
        page->XclearContainer();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed (state.iterations() * 2000);
}
BENCHMARK (BM_Clear2000Components)->Unit (benchmark::kMillisecond)->Iterations (50);
