/*
 * SetUp points the global settings at a fresh temporary data folder with file logging on, and
 * TearDown turns logging off and deletes the folder. Helpers read the log, name files in the
 * folder, run outside commands and forward to the image decoder.
 */
#pragma once
#include <gtest/gtest.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "support/XImageDecoder.h"

// Fixture of the device image tests: a fresh data folder with logging on, the log's text,
// and outside tools (the Python decoder, md5sum, unzip).
class ImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XSystemSetting::XguardInitialized();
        folder = juce::File::createTempFile ("images");
        folder.createDirectory();
        XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
        XSystemSetting::C_Singleton.logToFile = true;
        // The logger's file object is deleted and cleared here and in TearDown, so no test starts
        // holding one made for an earlier data folder.
        delete XLogger::C_logFilePtr;
        XLogger::C_logFilePtr = nullptr;
    }

    void TearDown() override
    {
        XSystemSetting::C_Singleton.logToFile = false;
        delete XLogger::C_logFilePtr;
        XLogger::C_logFilePtr = nullptr;
        folder.deleteRecursively();
    }

    juce::String logText() const { return folder.getChildFile ("OrvaneSystem.log").loadFileAsString(); }
    bool logHas (const juce::String& text) const { return logText().contains (text); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    static juce::String run (const juce::StringArray& command, int* exitCode = nullptr)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            // A start failure is recorded but not fatal; the caller gets an empty string and
            // exitCode is left untouched.
            ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
            return {};
        }
        const auto output = process.readAllProcessOutput();
        // readAllProcessOutput returns once the child closes its output, and the wait that follows
        // is capped at 60 seconds.
        process.waitForProcessToFinish (60000);
        if (exitCode != nullptr)
            *exitCode = (int) process.getExitCode();
        return output;
    }

    // Returns the decoder's result as a var whose fields the tests index by name.
    static juce::var decode (const juce::StringArray& arguments) { return XdecodeImage (arguments); }

    // md5sum of the first bytes of a file.
    static juce::String md5sumOfHead (const juce::File& f, juce::int64 bytes)
    {
        // The path is passed to the shell as $0, so the shell quotes it instead of it being
        // spliced into the script text.
        const auto output = run ({ "sh", "-c", "head -c " + juce::String (bytes) + " \"$0\" | md5sum", f.getFullPathName() });
        // md5sum prints the hash then the source name, so only the text before the first space is
        // kept.
        return output.upToFirstOccurrenceOf (" ", false, false).trim();
    }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    juce::File folder;
};
