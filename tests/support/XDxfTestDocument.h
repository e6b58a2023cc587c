#pragma once
#include "foundation/XJuceHeaders.h"
#include "export/XDxfDocWriter.h"
#include "support/XProcessRunner.h"
#include <functional>

// A minimal DXF document around the entities a test draws, and its check by Debian's ezdxf.
namespace dxftest
{
    // Writes the header and ENTITIES section around what entities writes; false when the
    // file does not open or entities fails. The export's image registry lives for the call.
    inline bool XwriteDocument (const juce::File& file, const std::function<bool (juce::FileOutputStream&)>& entities)
    {
        XDxfExportScope scope;
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        const char* head = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$HANDSEED\r\n5\r\nFFFFF\r\n0\r\nENDSEC\r\n"
                           "0\r\nSECTION\r\n2\r\nENTITIES";
        const char* tail = "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
        return out.write (head, std::strlen (head)) && entities (out) && out.write (tail, std::strlen (tail));
    }

    // Reads the file with ezdxf's recover, audits it and runs body (Python, with doc and
    // errors defined), which prints a JSON object. The parsed object; void when ezdxf fails.
    inline juce::var XauditDocument (const juce::File& file, const juce::String& body, int& exitCode)
    {
        const juce::String script = "import json, sys\n"
                                    "from ezdxf import recover\n"
                                    "doc, auditor = recover.readfile(sys.argv[1])\n"
                                    "errors = [str(e.message) for e in auditor.errors]\n"
                                    "audit = doc.audit()\n"
                                    "errors += [str(e.message) for e in audit.errors]\n" + body;
        const auto output = XrunProcess ({ XdebianPython(), "-c", script, file.getFullPathName() }, exitCode);
        return juce::JSON::parse (output.toString());
    }
}
