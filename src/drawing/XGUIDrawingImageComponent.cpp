/*
 * Shows an image drawing through a cached component image. XobjectInitialize loads a first picture
 * from a data-folder file, an embedded resource of the same name or the blank picture.
 * XobtainDataFromModel replaces it through the shared picture resolution, and paint stretches the
 * icon over the box.
 */
#include "drawing/XGUIDrawingImageComponent.h"
#include "drawing/XDrawingImageComponent.h"
#include "foundation/XResources.h"
#include "foundation/XUtility.h"

XGUIDrawingImageComponent::XGUIDrawingImageComponent (XComponent* modelObject)
    : XGUIDrawingInactiveComponent (modelObject)
{
    setBufferedToImage (true);
}

void XGUIDrawingImageComponent::XobjectInitialize()
{
    XGUIDrawingInactiveComponent::XobjectInitialize();
    auto* image = dynamic_cast<XDrawingImageComponent*> (model);
    if (image == nullptr)
        return;
    juce::File file;
    juce::MemoryBlock bytes;
    juce::int64 size = 0;
    int resourceSize = 0;
    // A file is used only when the name is non-empty, resolves inside the data folder and is read
    // completely within C_maxImageSize. Any failure falls through to the embedded resources, tried
    // by the same name first.
    if (image->picture.name.isNotEmpty() && image->picture.XresolveDataFolderFile (file)
        && XUtility::XreadRegularFile (file, XDrawingPicture::C_maxImageSize, bytes, size) == XUtility::XREAD_DONE)
        xdecodePicture (bytes.getData(), bytes.getSize());
    else if (const char* resource = BinaryData::getNamedResource (image->picture.name.toRawUTF8(), resourceSize))
        xdecodePicture (resource, (size_t) resourceSize);
    else if (const char* blank = BinaryData::getNamedResource ("BlankImage_png", resourceSize))
        xdecodePicture (blank, (size_t) resourceSize);
}

void XGUIDrawingImageComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    if (auto* image = dynamic_cast<XDrawingImageComponent*> (model))
        xresolvePicture (image->picture);
}

void XGUIDrawingImageComponent::paint (juce::Graphics& g)
{
    XGUIDrawingInactiveComponent::paint (g);
    // The source rectangle is the whole icon and the destination the whole box, so the aspect
    // ratio is not kept.
    if (icon.isValid())
        g.drawImage (icon, 0, 0, getWidth(), getHeight(), 0, 0, icon.getWidth(), icon.getHeight());
}
