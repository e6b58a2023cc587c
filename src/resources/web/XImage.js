// Pictures: shown as placed, no value.
"use strict";

XregisterKind("Image", function (object, element)
{
    if (object.image)
    {
        var picture = document.createElement("img");
        picture.src = "images/" + object.image;
        picture.alt = "";
        element.appendChild(picture);
    }
});
