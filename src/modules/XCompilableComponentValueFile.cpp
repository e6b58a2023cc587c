/*
 * Writes a module's current values to a module-values XML file and reads such a file back into the
 * module. The parameter element carries the definition name, the input and output group counts and
 * the band count, and import accepts the file only when all four match the module. Export writes
 * into a hidden temporary file beside the chosen one and lets XUtility replace the chosen file
 * with it. Every failure returns false with a localised internal-error text and a code, or with
 * its own message for a wrong type or a mismatch.
 */
#include "modules/XCompilableComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

// A module's current values as a file of their own (XML type 12), written and read back into
// a module of the same kind and size.

namespace
{
    // Rows of the localised text table used for the messages.
    constexpr int C_internalErrorRow = 71;
    constexpr int C_wrongFileTypeRow = 291;
    constexpr int C_noMatchRow = 292;
    const juce::String C_parameterElement ("DSP_PARAMETER");

    // The internal-error text followed by the code and a newline, such as that text then
    // "DSP0009\n".
    juce::String xinternalError (const char* code)
    {
        return XLiteral::get (C_internalErrorRow) + code + "\n";
    }
}

bool XCompilableComponent::XexportCurrentValueToFile (const juce::File& file, juce::String& errorText)
{
    auto* module = XgetDSPModuleDefinition();
    // A missing definition, missing values or an empty path all give the same code.
    if (module == nullptr || currentValues == nullptr || file.getFullPathName().isEmpty())
    {
        errorText = xinternalError ("DSP0009");
        return false;
    }
    // A chosen file in a folder that does not exist cannot take the written file.
    if (! file.getParentDirectory().isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
        errorText = xinternalError ("DSP0008");
        return false;
    }

    // A temporary file of its own beside the chosen one, moved over it when complete.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    // The temporary file must both be created and exist as a file before anything is written to
    // it.
    if (! temporary.getFile().create().wasOk() || ! temporary.getFile().existsAsFile())
    {
        errorText = xinternalError ("DSP0009");
        return false;
    }
    // Holds the code of the first write step that fails; each step returns at once, so later steps
    // do not run.
    const char* failure = nullptr;
    const auto result = XUtility::XreplaceFileThroughTemporary (file, temporary.getFile(), [&] (juce::FileOutputStream& out)
    {
        auto* stream = &out;
        if (! XXMLUtility::XwriteXMLHeader (stream, VELMAR_XML_MODULE_VALUES))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing header");
            failure = "DSP0003";
            return false;
        }
        // The same four attributes that import compares before it accepts a file.
        if (! XXMLUtility::XappendText (stream, "\n<" + C_parameterElement + " ")
            || ! XXMLUtility::XappendEscapedAttribute (stream, "DSP_DEF_NAME", module->name)
            || ! XXMLUtility::XappendAttribute (stream, "NUM_IN_GROUP", juce::String (numInputGroups))
            || ! XXMLUtility::XappendAttribute (stream, "NUM_OUT_GROUP", juce::String (numOutputGroups))
            || ! XXMLUtility::XappendAttribute (stream, "NUM_AUX", juce::String (numFrequencyBands))
            || ! XXMLUtility::XappendText (stream, ">"))
        {
            failure = "DSP0004";
            return false;
        }
        if (! currentValues->XupdateXML (stream, true, false, false))
        {
            failure = "DSP0005";
            return false;
        }
        if (! XXMLUtility::XappendText (stream, "\n</" + C_parameterElement + ">\n"))
        {
            failure = "DSP0006";
            return false;
        }
        // Buffered writes fail when flushed: a failed flush counts as a failed footer.
        if (! XXMLUtility::XwriteXMLFooter (stream) || (out.flush(), ! out.getStatus().wasOk()))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing footer");
            failure = "DSP0007";
            return false;
        }
        return true;
    });

    // The temporary file was written and has taken the place of the chosen file.
    if (result == XUtility::XREPLACE_DONE)
        return true;
    if (result == XUtility::XREPLACE_NOT_MOVED)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
        errorText = xinternalError ("DSP0008");
        return false;
    }
    // Any other result uses the code recorded by the failed step, or DSP0002 when no step recorded
    // one.
    errorText = xinternalError (failure != nullptr ? failure : "DSP0002");
    return false;
}

bool XCompilableComponent::XimportCurrentValueFromFile (const juce::File& file, juce::String& errorText)
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || currentValues == nullptr || ! XUtility::XisRegularFile (file))
    {
        errorText = xinternalError ("DSP0010");
        return false;
    }

    const auto root = XXMLUtility::XparseXMLFile (file);
    juce::String application, version;
    VelmarOemID edition {};
    // Files of any other XML type get the wrong-type message.
    if (XXMLUtility::XretrieverVelmarXMLType (root.get(), application, version, edition) != VELMAR_XML_MODULE_VALUES)
    {
        errorText = XLiteral::get (C_wrongFileTypeRow);
        return false;
    }

    for (auto* element : root->getChildIterator())
    {
        if (! element->getTagName().equalsIgnoreCase (C_parameterElement))
            continue;
        // A value list from another definition, or with other group or band counts, is refused as
        // a whole and the current values stay as they were.
        if (element->getStringAttribute ("DSP_DEF_NAME") != module->name
            || XUtility::XparseLeadingInt (element->getStringAttribute ("NUM_IN_GROUP")) != numInputGroups
            || XUtility::XparseLeadingInt (element->getStringAttribute ("NUM_OUT_GROUP")) != numOutputGroups
            || XUtility::XparseLeadingInt (element->getStringAttribute ("NUM_AUX")) != numFrequencyBands)
        {
            errorText = XLiteral::get (C_noMatchRow);
            return false;
        }
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (XModulePreset::C_presetElement))
                continue;
            // Each preset element is loaded into a new preset; one that fails to load or is not
            // the current-value preset is dropped.
            auto preset = xmakePreset (this);
            if (preset != nullptr && preset->XloadXML (child)
                && preset->presetNumber == XModulePreset::C_currentValuePresetID)
            {
                // Replaces the old current values; listeners are not told here.
                currentValues = std::move (preset);
                return true;
            }
        }
    }
    // Also reached when the file has no matching parameter element or no usable preset in it.
    errorText = xinternalError ("DSP0010");
    return false;
}
