// Shared runtime of a control page: builds the page's objects from G_objectList (written by
// the page's XObjectList_n.js), reads the page's values from the unit and sends changes.
"use strict";

var G_objectKinds = {};
var G_objects = [];
var G_pollTimer = null;
var G_pollInterval = 500;

// Registers the constructor of an object type ("Dial", "ActionButton" ...).
function XregisterKind(typeName, constructor)
{
    G_objectKinds[typeName] = constructor;
}

function XelementOf(object, part)
{
    return document.getElementById(object.objName + (part ? "_" + part : ""));
}

function XplaceObject(object)
{
    var element = XelementOf(object, "Obj") || XelementOf(object, "");
    if (!element)
        return null;
    element.style.left = object.x + "px";
    element.style.top = object.y + "px";
    element.style.width = object.width + "px";
    element.style.height = object.height + "px";
    if (object.fontSize)
        element.style.fontSize = object.fontSize + "px";
    if (object.objColor)
        element.style.backgroundColor = object.objColor;
    if (object.borderColor)
        element.style.borderColor = object.borderColor;
    if (object.textColor)
        element.style.color = object.textColor;
    return element;
}

// The text shown for a raw value: a mapped text, or the value scaled by the precision.
function XdisplayText(object, value)
{
    if (object.mapStr && object.str && value - object.min >= 0 && value - object.min < object.str.length)
        return object.str[value - object.min];
    var text = object.precision ? (value / Math.pow(10, object.precision)).toFixed(object.precision) : String(value);
    return object.showunit && object.unit ? text + " " + object.unit : text;
}

function XclampValue(object, value)
{
    var max = object.uimax !== undefined ? object.uimax : object.max;
    var min = object.uimin !== undefined ? object.uimin : object.min;
    if (max !== undefined && value > max)
        value = max;
    if (min !== undefined && value < min)
        value = min;
    return Math.round(value);
}

function XparameterQuery(object, index)
{
    return "DEV=" + encodeURIComponent(object.device[index]) + "&MT=" + object.modType[index] + "&MOD=" + object.modNum[index]
         + "&CH=" + object.channel[index] + "&AUX=" + object.aux[index] + "&PARAM=" + object.param[index];
}

function XparameterKey(dev, mt, mod, ch, aux, param)
{
    return [String(dev).toUpperCase(), mt, mod, ch, aux, param].join(":");
}

function XrequestJSON(method, url, body, done)
{
    var request = new XMLHttpRequest();
    request.open(method, url, true);
    if (body !== null)
        request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.onreadystatechange = function ()
    {
        if (request.readyState !== 4)
            return;
        var reply = null;
        if (request.status === 200)
        {
            try { reply = JSON.parse(request.responseText); } catch (e) { reply = null; }
        }
        done(reply);
    };
    request.send(body);
}

// This page's file name, as the login knows it.
function XpageFileName()
{
    var path = window.location.pathname;
    return decodeURIComponent(path.substring(path.lastIndexOf("/") + 1));
}

// Sends a new value of every parameter of the object.
function XwriteValue(object, value)
{
    if (object.nonControl || !object.numParam)
        return;
    value = XclampValue(object, value);
    for (var i = 0; i < object.numParam; i++)
        XrequestJSON("POST", "cgi/XDSPWrite.php", XparameterQuery(object, i) + "&VALUE=" + value + "&PAGE_NAME="
                     + encodeURIComponent(XpageFileName()), function () {});
    XshowValue(object, value);
}

function XshowValue(object, value)
{
    object.value = value;
    if (object.show)
        object.show(value);
}

function XapplyValues(reply)
{
    if (!reply || !reply.values)
        return;
    for (var i = 0; i < reply.values.length; i++)
    {
        var v = reply.values[i];
        var key = XparameterKey(v.dev, v.mt, v.mod, v.ch, v.aux, v.param);
        for (var j = 0; j < G_objects.length; j++)
        {
            var object = G_objects[j];
            if (object.keys && object.keys[0] === key)
                XshowValue(object, v.value);
        }
    }
}

function XpollValues()
{
    XrequestJSON("GET", "cgi/XDSPReadPage.php?PAGE=" + G_pageIndex, null, function (reply)
    {
        XapplyValues(reply);
        G_pollTimer = setTimeout(XpollValues, G_pollInterval);
    });
}

// Builds every object of the page, then reads the page's values and keeps them up to date.
function XobjectListInit()
{
    G_objects = [];
    for (var i = 0; i < G_objectList.length; i++)
    {
        var object = G_objectList[i];
        if (!object)
            continue;
        object.keys = [];
        for (var p = 0; p < (object.numParam || 0); p++)
            object.keys.push(XparameterKey(object.device[p], object.modType[p], object.modNum[p], object.channel[p],
                                           object.aux[p], object.param[p]));
        var element = XplaceObject(object);
        var constructor = G_objectKinds[object.objType];
        if (element && constructor)
            constructor(object, element);
        G_objects.push(object);
    }
    if (G_pollTimer !== null)
        clearTimeout(G_pollTimer);
    XpollValues();
}
