/*
 * Keeps a single dialog that names a control for 3rd-party use. XsetupDialog fills the shared
 * screen from the control: its current name plus read-only facts about the bound parameter. The
 * screen checks typing and sends a confirm action on Return, which this class passes to
 * xperformScreenAction. xapplyOk then compares the old and new names to decide whether to ask the
 * control's DSP module to set the name, remove it, or refuse. The static screen and scroll
 * pointers live as long as the instance, and its destructor clears them.
 */
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "gui/widgets/XWindows.h"
#include "ids/XDSPVelmarParameterID.h"
#include "localisation/XTextTables.h"
#include "modules/dsp/XDSP3rdPartyControlList.h"
#include "modules/dsp/XDSPModuleComponent.h"

XConsole3rdPartyControlConfigDialog* XConsole3rdPartyControlConfigDialog::C_Singleton = nullptr;
XConsole3rdPartyControlConfigScreen* XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyControlConfigDialog::C_3rdPartyScroll = nullptr;

namespace
{
    using Screen = XConsole3rdPartyControlConfigScreen;
    // These numbers are rows of the label and literal text tables, read through XLabelText and
    // XLiteral.
    constexpr int C_readWriteRow = 503, C_readOnlyRow = 504, C_yesRow = 81, C_noRow = 82, C_noneTypeRow = 453;
    constexpr int C_setFailedLiteral = 152, C_removeFailedLiteral = 153, C_limitLiteral = 156;

    bool xownBinding (const XControlBaseComponent& c)
    {
        // Every info row that depends on the definition, and every set or remove request, first
        // requires this binding.
        return c.XgetBinding().XusesDesignModule();
    }

    const XDSPParameterDefinition* xdspDefinition (const XControlBaseComponent& c)
    {
        // Returns null when the binding is not the design module's or the definition is not a DSP
        // one; callers then fall back to default rows.
        return xownBinding (c) ? dynamic_cast<const XDSPParameterDefinition*> (c.XgetParameterDefinition()) : nullptr;
    }

    // The module that answers the name requests, when the control has one.
    XDSPModuleComponent* xmodule (const XControlBaseComponent& c)
    {
        return dynamic_cast<XDSPModuleComponent*> (c.offlineDSPModule);
    }

    // The key of the one bound parameter when the module can store a name for it.
    bool xusableKey (const XControlBaseComponent& c, int& key)
    {
        if (! xownBinding (c) || c.parameterIds.size() != 1 || c.parameterIds[0] == nullptr || xmodule (c) == nullptr)
            return false;
        // A key is produced only when there is exactly one non-null parameter id and a module. A
        // true return therefore also lets callers use xmodule without a null check.
        key = (int) c.parameterIds[0]->XgenerateParamKey();
        return true;
    }

    int xnameLimit (const XControlBaseComponent& c)
    {
        // The first parameter id decides the limit: a parameter of type VELMAR_DSP_TYPE_KALIMBRE
        // gets the smaller limit, and any other type, or no parameter, gets C_maxNames.
        if (auto* velmar = c.XgetBinding().XgetOwnModuleParameterOf (c.parameterIds.getFirst()))
            if (velmar->dspType == VELMAR_DSP_TYPE_KALIMBRE)
                return XConsole3rdPartyControlConfigDialog::C_olderFamilyMaxNames;
        return XConsole3rdPartyControlConfigDialog::C_maxNames;
    }

    juce::String xtypeName (int type)
    {
        // A type outside the name table shows the none text instead of reading past the array.
        if (type < 0 || type >= (int) std::size (XDSP3rdPartyConfigData::C_typeNameID))
            return XLabelText::get (C_noneTypeRow);
        return XLabelText::get (XDSP3rdPartyConfigData::C_typeNameID[type]);
    }
}

XConsole3rdPartyControlConfigDialog* XConsole3rdPartyControlConfigDialog::XgetInstance()
{
    // The instance is created lazily on first use. XdeleteInstance deletes it, and the destructor
    // nulls the pointer so the next call builds a fresh one.
    if (C_Singleton == nullptr)
        C_Singleton = new XConsole3rdPartyControlConfigDialog();
    return C_Singleton;
}

void XConsole3rdPartyControlConfigDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsole3rdPartyControlConfigDialog::XConsole3rdPartyControlConfigDialog()
    : XConsoleDesignerDialog ({ 600, 380, 580, true, C_okResult, C_cancelResult })
{
    auto* content = new Screen();
    // Registering as a listener lets the screen's Return confirmation reach
    // XdialogScreenActionHandler.
    content->screenListeners.add (this);
    C_3rdPartyScreen = content;
    C_3rdPartyScroll = xattachScreen (content);
    setWantsKeyboardFocus (true);
}

XConsole3rdPartyControlConfigDialog::~XConsole3rdPartyControlConfigDialog()
{
    // The listener is removed while the screen still exists, which is why this step comes before
    // xreleaseScreen.
    if (C_3rdPartyScreen != nullptr)
        C_3rdPartyScreen->screenListeners.remove (this);
    xreleaseScreen();
    C_3rdPartyScreen = nullptr;
    C_3rdPartyScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsole3rdPartyControlConfigDialog::focusGained (FocusChangeType)
{
    if (C_3rdPartyScreen != nullptr)
        C_3rdPartyScreen->nameField.grabKeyboardFocus();
}

void XConsole3rdPartyControlConfigDialog::XdialogScreenActionHandler (VelmarDialogScreenAction action)
{
    xperformScreenAction (action);
}

void XConsole3rdPartyControlConfigDialog::XsetupDialog (XControlBaseComponent* c)
{
    // This requires that the constructor has run, so the screen pointer is set.
    auto& content = *C_3rdPartyScreen;
    content.control = c;
    auto& fields = content.infoFields;
    if (c == nullptr)
    {
        content.currentName.clear();
        content.newName.clear();
        content.nameField.setText ({}, true);
        for (auto& field : fields)
            field.setText ({}, true);
    }
    else
    {
        c->Xget3rdPartyConfigName (content.currentName);
        // newName starts equal to currentName, so pressing OK without editing changes nothing.
        content.newName = content.currentName;
        content.nameField.setText (content.currentName, true);

        const auto* dsp = xdspDefinition (*c);
        const auto* definition = c->XgetParameterDefinition();
        fields[Screen::C_dataType].setText (xtypeName (dsp != nullptr ? dsp->thirdType : 0), true);
        // The row reads read-write only with the own binding, a definition, and a modType other
        // than 1.
        const bool writable = xownBinding (*c) && definition != nullptr && definition->modType != 1;
        fields[Screen::C_capability].setText (XLabelText::get (writable ? C_readWriteRow : C_readOnlyRow), true);
        juce::int32 maximum = c->maxValue, minimum = c->minValue;
        if (definition != nullptr)
        {
            // The displayed range is the narrower of the control's range and the definition's. For
            // example, a control maximum of 200 with a dataMax of 127 shows 127.
            maximum = juce::jmin (c->maxValue, (juce::int32) definition->dataMax);
            minimum = juce::jmax ((juce::int32) definition->dataMin, c->minValue);
        }
        fields[Screen::C_controlMax].setText (c->XgetDSPDisplayStirngFromDisplayRawValue (maximum), true);
        fields[Screen::C_controlMin].setText (c->XgetDSPDisplayStirngFromDisplayRawValue (minimum), true);
        fields[Screen::C_rawMax].setText (juce::String (maximum), true);
        fields[Screen::C_rawMin].setText (juce::String (minimum), true);
        // Without a DSP definition, both the toggle and increment rows read yes; only an explicit
        // false flag shows no.
        fields[Screen::C_toggle].setText (XLabelText::get (dsp != nullptr && ! dsp->thirdToggle ? C_noRow : C_yesRow), true);
        fields[Screen::C_increment].setText (XLabelText::get (dsp != nullptr && ! dsp->thirdInc ? C_noRow : C_yesRow), true);
    }
    // The height covers the 230-high info group box plus a margin.
    content.setSize (content.getWidth(), content.infoGroupTop + 250);
    content.resized();
}

bool XConsole3rdPartyControlConfigDialog::xapplyOk (int&)
{
    auto& content = *C_3rdPartyScreen;
    auto* c = content.control;
    // Without a control there is nothing to store, so OK is refused.
    if (c == nullptr)
        return false;
    content.newName = content.nameField.getText();
    int key = 0;
    const bool usable = xusableKey (*c, key);
    auto* module = xmodule (*c);
    // Every refusal shows a warning, puts the last accepted name back into the field, and returns
    // false.
    auto refuse = [&content] (int literal)
    {
        XshowWarning (XLiteral::get (literal));
        content.XrestoreName();
        return false;
    };
    auto set = [&]
    {
        // usable is tested first and implies a module, so module is never dereferenced when it is
        // null. Only a true answer from the module makes newName the current name.
        if (! usable || ! module->XpropagateParentSet3rdPartyControlConfigRequest (key, 0, module->componentID, content.newName))
            return refuse (C_setFailedLiteral);
        content.currentName = content.newName;
        return true;
    };

    if (content.currentName.isNotEmpty())
    {
        if (content.newName.isNotEmpty())
            return content.newName != content.currentName && set();
        // Clearing an existing name asks the module to remove it; if the module refuses, the old
        // name is restored.
        if (! usable || ! module->XpropagateParentRemove3rdPartyControlConfigRequest (key, 0, module->componentID))
            return refuse (C_removeFailedLiteral);
        content.currentName.clear();
        return true;
    }
    // With neither an old nor a new name there is nothing to do.
    if (content.newName.isEmpty())
        return false;
    if (! xownBinding (*c))
        return refuse (C_setFailedLiteral);
    if (module != nullptr)
    {
        const int limit = xnameLimit (*c);
        // The count is checked only when a first name is created, not on a rename. At the limit,
        // for example 100 names on the older family, the new name is refused and the warning
        // includes the limit.
        if (module->XpropagateParentCheck3rdPartyControlConfigCountRequest (0) >= limit)
        {
            XshowWarning (XLiteral::get (C_limitLiteral) + juce::String (limit));
            content.XrestoreName();
            return false;
        }
    }
    return set();
}
