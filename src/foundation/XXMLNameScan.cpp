#include "foundation/XXMLNameScan.h"
#include <cstring>
#include <iterator>

namespace
{
    using Pointer = juce::String::CharPointerType;

    // The walk over the text. It follows the framework's parser where that decides which names
    // are read; where the parser would stop with an error it goes on, so that it never looks at
    // less than the parser builds.
    class Walk
    {
    public:
        explicit Walk (const juce::String& text) : p (text.getCharPointer()) {}

        juce::String run()
        {
            prolog();
            content();
            return refusal;
        }

    private:
        Pointer p;
        bool doctype = false, rootSeen = false;
        int depth = 0;
        juce::String refusal;

        bool startsWith (const char* ascii) const
        {
            return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
        }

        void toEnd() { p = p.findTerminatingNull(); }

        // Moves past the next occurrence of the marker, or to the end when there is none.
        void skipPast (const char* marker)
        {
            const int at = p.indexOf (juce::CharPointer_ASCII (marker));
            if (at < 0)
                toEnd();
            else
                p += at + (int) std::strlen (marker);
        }

        Pointer nameEnd (Pointer from) const
        {
            while (XXMLNameScan::XisNameCharacter (*from))
                ++from;
            return from;
        }

        // Blanks, comments and processing instructions, as the parser skips them between tokens.
        void skipBlanks()
        {
            for (;;)
            {
                p = p.findEndOfWhitespace();
                if (p.isEmpty() || *p != '<')
                    return;
                if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                {
                    p += 4;
                    skipPast ("-->");
                }
                else if (p[1] == '?')
                {
                    p += 2;
                    skipPast ("?>");
                }
                else
                {
                    return;
                }
            }
        }

        // A DOCTYPE: nested angle brackets up to the one that closes it.
        void skipDoctype()
        {
            p += 9;
            doctype = true;
            for (int open = 1; open > 0 && ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                open += c == '<' ? 1 : (c == '>' ? -1 : 0);
            }
        }

        void prolog()
        {
            for (;;)
            {
                skipBlanks();
                if (! startsWith ("<!DOCTYPE"))
                    return;
                skipDoctype();
            }
        }

        bool refuse (const juce::String& what, const juce::String& name)
        {
            refusal = what + " \"" + name + "\"";
            return false;
        }

        // At '&'. The predefined and numeric entities are read as the parser reads them. Another
        // entity is refused in a document with a DOCTYPE; without one the parser puts its name
        // back as text (and reads elements from it), which the walk reads in place.
        bool entity()
        {
            ++p;
            for (const char* predefined : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const int length = (int) std::strlen (predefined);
                if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (predefined), length) == 0)
                {
                    p += length;
                    return true;
                }
            }
            if (*p == '#')
            {
                ++p;
                if (*p == 'x' || *p == 'X')
                {
                    ++p;
                    for (int digits = 0; *p != ';' && juce::CharacterFunctions::getHexDigitValue (*p) >= 0 && ++digits <= 8;)
                        ++p;
                }
                else
                {
                    for (int digits = 0; *p >= '0' && *p <= '9' && ++digits <= 12;)
                        ++p;
                }
                if (*p == ';')
                    ++p;
                return true;
            }
            // Without a ';' after it the parser reads no further.
            const int semicolon = p.indexOf ((juce::juce_wchar) ';');
            if (semicolon < 0)
                toEnd();
            else if (doctype)
                return refuse ("entity declared by a DOCTYPE", juce::String (p, p + semicolon));
            return true;
        }

        // At the opening quote of an attribute value.
        bool quoted()
        {
            const auto quote = p.getAndAdvance();
            while (! p.isEmpty())
            {
                if (*p == quote)
                {
                    ++p;
                    return true;
                }
                if (*p == '&')
                {
                    if (! entity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            return true;
        }

        // Just past the '<' of a start tag: its name, then its attributes up to the end of the tag.
        // False when a name is refused.
        bool startTag()
        {
            auto end = nameEnd (p);
            if (end == p)
            {
                skipBlanks();
                end = nameEnd (p);
                if (end == p)
                    return true;
            }
            const juce::String name (p, end);
            if (! juce::XmlElement::isValidXmlName (name))
                return refuse ("invalid element name", name);
            p = end;
            rootSeen = true;

            for (;;)
            {
                skipBlanks();
                if (p.isEmpty())
                    return true;
                const auto c = *p;
                if (c == '/' && p[1] == '>')
                {
                    p += 2;
                    return true;
                }
                if (c == '>')
                {
                    ++p;
                    ++depth;
                    return true;
                }
                if (! XXMLNameScan::XisNameCharacter (c))
                    return true;
                const auto attributeStart = p;
                p = nameEnd (p);
                const auto attributeEnd = p;
                skipBlanks();
                if (*p != '=')
                    return true;
                ++p;
                skipBlanks();
                if (*p != '"' && *p != '\'')
                    return true;
                const juce::String attribute (attributeStart, attributeEnd);
                if (! juce::XmlElement::isValidXmlName (attribute))
                    return refuse ("invalid attribute name", attribute);
                if (! quoted())
                    return false;
            }
        }

        void content()
        {
            while (! p.isEmpty())
            {
                if (*p == '&')
                {
                    if (! entity())
                        return;
                    continue;
                }
                if (*p != '<')
                {
                    ++p;
                    continue;
                }
                if (startsWith ("<!--"))
                {
                    p += 4;
                    skipPast ("-->");
                }
                else if (startsWith ("<![CDATA["))
                {
                    p += 9;
                    skipPast ("]]>");
                }
                else if (startsWith ("<?"))
                {
                    p += 2;
                    skipPast ("?>");
                }
                else if (startsWith ("<!DOCTYPE"))
                {
                    skipDoctype();
                }
                else if (p[1] == '/')
                {
                    // The parser ends the element at the first '>', quoted or not.
                    skipPast (">");
                    if (--depth <= 0 && rootSeen)
                        return;
                }
                else
                {
                    ++p;
                    if (! startTag())
                        return;
                    if (depth <= 0 && rootSeen)
                        return;
                }
            }
        }
    };
}

bool XXMLNameScan::XisNameCharacter (juce::juce_wchar c)
{
    // The ASCII range as a table: - . 0-9 : A-Z _ a-z; nothing from 128 to 159.
    static const juce::uint32 legal[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };
    if (c >= 0 && c < (juce::juce_wchar) (32 * std::size (legal)))
        return (legal[c >> 5] & (1u << (c & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

juce::String XXMLNameScan::XfindRefusal (const juce::String& text)
{
    return Walk (text).run();
}
