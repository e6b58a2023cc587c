#pragma once
#include <gtest/gtest.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XXMLUtility.h"
#include "support/TestEnvironment.h"
#include <functional>

// Helpers of the identifier tests: files written under the common header, xmllint, parsing.
namespace idstest
{
    // A file in this process's own temporary home, so parallel test processes never share it.
    inline juce::File tempFile (const juce::String& name)
    {
        auto dir = XTestEnvironment::home().getChildFile ("idstest");
        dir.createDirectory();
        return dir.getChildFile (name);
    }

    // Writes the common header, the body and the footer; returns the body's result.
    inline bool writeUnderHeader (const juce::File& file, const std::function<bool (juce::FileOutputStream*)>& body)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_LIBRARY))
            return false;
        const bool ok = body (&out);
        return XXMLUtility::XwriteXMLFooter (&out) && ok;
    }

    // Writes only the body (no header), unbuffered; for byte comparisons and failing streams.
    inline bool writeBody (const juce::File& file, const std::function<bool (juce::FileOutputStream*)>& body)
    {
        file.deleteFile();
        juce::FileOutputStream out (file, 0);
        return out.openedOk() && body (&out);
    }

    inline bool xmllintAccepts (const juce::File& file)
    {
        juce::ChildProcess lint;
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() },
                          juce::ChildProcess::wantStdErr))
            return false;
        const auto errors = lint.readAllProcessOutput();
        lint.waitForProcessToFinish (20000);
        if (lint.getExitCode() != 0)
            ADD_FAILURE() << errors;
        return lint.getExitCode() == 0;
    }

    // The first child of the file's root with the given tag.
    inline std::unique_ptr<juce::XmlElement> readElement (const juce::File& file, const juce::String& tag)
    {
        auto root = juce::XmlDocument::parse (file.loadFileAsString());
        if (root == nullptr)
            return nullptr;
        if (auto* child = root->getChildByName (tag))
            return std::make_unique<juce::XmlElement> (*child);
        return nullptr;
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return juce::XmlDocument::parse (text);
    }

    // Bytes from blank-separated hexadecimal pairs ("02 41 0d").
    inline juce::MemoryBlock bytes (const juce::String& hex)
    {
        juce::MemoryBlock block;
        for (const auto& piece : juce::StringArray::fromTokens (hex, " ", ""))
        {
            if (piece.isEmpty())
                continue;
            const auto value = (juce::uint8) piece.getHexValue32();
            block.append (&value, 1);
        }
        return block;
    }

    // Upper-case hexadecimal pairs separated by blanks, for readable failures.
    inline juce::String hex (const juce::MemoryBlock& block)
    {
        juce::StringArray pairs;
        for (size_t i = 0; i < block.getSize(); ++i)
            pairs.add (juce::String::toHexString ((int) (juce::uint8) block[i]).paddedLeft ('0', 2).toUpperCase());
        return pairs.joinIntoString (" ");
    }

    // The framework's string hashes, computed over the code points.
    inline juce::uint64 hash64 (const juce::String& text)
    {
        juce::uint64 h = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            h = h * 101u + (juce::uint64) p.getAndAdvance();
        return h;
    }

    inline juce::uint32 hash32 (const juce::String& text)
    {
        juce::uint32 h = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            h = h * 31u + (juce::uint32) p.getAndAdvance();
        return h;
    }
}
