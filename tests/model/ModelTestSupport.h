#pragma once
#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "model/XBaseObject.h"
#include "model/XExpandableComponent.h"
#include "model/XNamedComponent.h"
#include "model/XObjectFactory.h"
#include "containers/XUndoableContainer.h"
#include <functional>
#include <iterator>

namespace modeltest
{
    // Lists of texts in a form the test framework prints.
    using Lines = std::vector<std::string>;
    inline Lines toLines (const juce::StringArray& texts)
    {
        Lines result;
        for (auto& text : texts)
            result.push_back (text.toStdString());
        return result;
    }

    // Log lines written since construction, without their time stamp and level.
    class LogCapture
    {
    public:
        LogCapture()
        {
            XSystemSetting::XguardInitialized();
            if (XLogger::C_logFilePtr == nullptr)
            {
                XSystemSetting::C_Singleton.dataFolder = XmakeTestFolder ("log").getFullPathName();
                XSystemSetting::C_Singleton.logToFile = true;
                XLogger::Xlog (XLOG_ERROR, "---");
            }
            // A runtime made by an earlier test may have read settings that turn the log off.
            XSystemSetting::C_Singleton.logToFile = true;
            start = XLogger::C_logFilePtr->getSize();
        }

        juce::StringArray lines() const
        {
            juce::MemoryBlock data;
            XLogger::C_logFilePtr->loadFileAsData (data);
            const auto text = juce::String::fromUTF8 ((const char*) data.getData() + start, (int) (data.getSize() - (size_t) start));
            juce::StringArray result;
            for (auto& line : juce::StringArray::fromLines (text))
                if (line.isNotEmpty())
                    result.add (line.fromFirstOccurrenceOf ("* ", false, false));
            return result;
        }

    private:
        juce::int64 start = 0;
    };

    // The boxes a scripted prompt showed, one "icon|title|message|ok|cancel" line each.
    inline Lines shownBoxes (const XScriptedUserPrompt& prompt)
    {
        Lines result;
        for (const auto& box : prompt.shown)
            result.push_back ((juce::String ((int) box.icon) + "|" + box.title + "|" + box.message + "|"
                               + box.okText + "|" + box.cancelText).toStdString());
        return result;
    }

    // Records the Ok/Cancel warning boxes as "title|message|ok|cancel" lines.
    class RecordingPrompt : public XScriptedUserPrompt
    {
    public:
        void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText) override
        {
            XScriptedUserPrompt::XshowOkCancelNotice (icon, title, message, okText, cancelText);
            lines.add (title + "|" + message + "|" + okText + "|" + cancelText);
        }

        juce::StringArray lines;
    };

    // Writes a component's element between an open and a close tag of its own.
    template <typename Base>
    class Element : public Base
    {
    public:
        explicit Element (juce::String tag = "ITEM") : elementName (std::move (tag)) {}

        bool XupdateXML (juce::FileOutputStream* stream, bool a, bool b, bool c) override
        {
            return XXMLUtility::XappendText (stream, "\n<" + elementName)
                && Base::XupdateXML (stream, a, b, c)
                && XXMLUtility::XappendText (stream, "\n</" + elementName + ">");
        }

        juce::String elementName;
    };

    using TestSizable = Element<XSizableComponent>;
    using TestNamed = Element<XNamedComponent>;
    using TestDragable = Element<XDragableComponent>;

    // A named undoable container that loads the children elements of the test kinds, answers
    // the requests its children pass up and records whether it was loading when each child
    // was added.
    class TestContainer : public Element<XUndoableContainer>
    {
    public:
        TestContainer() : Element<XUndoableContainer> ("TEST_CONTAINER")
        {
            static const juce::String elements[] = { "COMPONENT", "SYSTEM_COMPONENT", "DRAWING", "DEVICE", "ITEM" };
            allowedXMLNode = elements;
            allowedXMLNodeCount = (juce::int32) std::size (elements);
        }

        bool XaddChild (XBaseObject* child) override
        {
            loadingWhenAdded.add (XisLoading());
            return XUndoableContainer::XaddChild (child);
        }

        bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 key, juce::String& text) override
        {
            requests.add ("name " + juce::String (key) + " " + text);
            return true;
        }
        int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 key) override
        {
            requests.add ("count " + juce::String (key));
            return 7;
        }
        juce::uint16 XgetAssociatedDeviceProjectID() override { return componentID; }

        juce::Array<bool> loadingWhenAdded;
        juce::StringArray requests;
    };

    // Unbuffered file writes, so a byte comparison sees what was written.
    inline juce::String writeToText (const juce::File& file, const std::function<bool (juce::FileOutputStream*)>& body,
                                     bool* result = nullptr)
    {
        file.deleteFile();
        {
            juce::FileOutputStream out (file, 0);
            const bool ok = out.openedOk() && body (&out);
            if (result != nullptr)
                *result = ok;
        }
        return file.loadFileAsString();
    }

    inline bool xmllintAccepts (const juce::File& file)
    {
        juce::String output;
        const int code = XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &output);
        if (code != 0)
            ADD_FAILURE() << output;
        return code == 0;
    }
}
