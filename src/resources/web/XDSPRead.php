<?php
// Reads one parameter of the site's devices: GET DEV, MT, MOD, CH, AUX, PARAM.
// Also the shared helpers of the other DSP scripts, which include this file.

const X_CONF_FOLDER = __DIR__ . '/../../conf/';
const X_SERVICE_SOCKET = 'unix:///run/sitemaster/dsp.sock';

function xreply($status, $body)
{
    http_response_code($status);
    header('Content-Type: application/json');
    header('Cache-Control: no-store');
    echo json_encode($body);
    exit;
}

// One whole number of a request field within [min, max]; null when absent or malformed.
function xnumberField($source, $name, $min, $max)
{
    if (!isset($source[$name]) || !is_string($source[$name]) || !preg_match('/^-?[0-9]{1,10}$/', $source[$name]))
        return null;
    $value = intval($source[$name]);
    return ($value < $min || $value > $max) ? null : $value;
}

// The parameter address of a request, or null: DEV is "0x" and twelve hexadecimal digits.
function xaddressFields($source)
{
    if (!isset($source['DEV']) || !is_string($source['DEV']) || !preg_match('/^0x[0-9A-Fa-f]{12}$/', $source['DEV']))
        return null;
    $address = array('dev' => strtoupper(substr($source['DEV'], 2)),
                     'mt' => xnumberField($source, 'MT', 0, 255), 'mod' => xnumberField($source, 'MOD', 0, 65535),
                     'ch' => xnumberField($source, 'CH', 0, 255), 'aux' => xnumberField($source, 'AUX', 0, 255),
                     'param' => xnumberField($source, 'PARAM', 0, 255));
    foreach ($address as $part)
        if ($part === null)
            return null;
    return $address;
}

function xaddressKey($a)
{
    return $a['dev'] . ':' . $a['mt'] . ':' . $a['mod'] . ':' . $a['ch'] . ':' . $a['aux'] . ':' . $a['param'];
}

// The parameters the site may touch ("webserver.conf"), by address key, each with its pages.
function xsiteParameters()
{
    $document = @simplexml_load_file(X_CONF_FOLDER . 'webserver.conf', 'SimpleXMLElement', LIBXML_NONET);
    $parameters = array();
    if ($document === false || !isset($document->DSP_DATA))
        return $parameters;
    foreach ($document->DSP_DATA->DSP as $entry)
    {
        $source = array('DEV' => (string) $entry['DEV'], 'MT' => (string) $entry['MT'], 'MOD' => (string) $entry['MOD'],
                        'CH' => (string) $entry['CH'], 'AUX' => (string) $entry['AUX'], 'PARAM' => (string) $entry['PARAM']);
        $address = xaddressFields($source);
        if ($address === null)
            continue;
        $pages = array_map('intval', array_filter(array_map('trim', explode(',', (string) $entry['PAGE'])), 'strlen'));
        $address['pages'] = $pages;
        $parameters[xaddressKey($address)] = $address;
    }
    return $parameters;
}

// One request line to the unit's DSP service and its one-line answer; null on failure.
function xserviceRequest($line)
{
    $socket = @stream_socket_client(X_SERVICE_SOCKET, $code, $text, 2.0);
    if ($socket === false)
        return null;
    stream_set_timeout($socket, 2);
    fwrite($socket, $line . "\n");
    $answer = fgets($socket, 256);
    fclose($socket);
    return $answer === false ? null : trim($answer);
}

function xreadValue($a)
{
    $answer = xserviceRequest('READ ' . xaddressKey($a));
    return ($answer === null || !preg_match('/^-?[0-9]{1,10}$/', $answer)) ? null : intval($answer);
}

function xwriteValue($a, $value)
{
    return xserviceRequest('WRITE ' . xaddressKey($a) . ' ' . $value) === 'OK';
}

function xvalueRecord($a, $value)
{
    return array('dev' => '0x' . $a['dev'], 'mt' => $a['mt'], 'mod' => $a['mod'], 'ch' => $a['ch'], 'aux' => $a['aux'],
                 'param' => $a['param'], 'value' => $value);
}

if (realpath($_SERVER['SCRIPT_FILENAME']) === __FILE__)
{
    $address = xaddressFields($_GET);
    if ($address === null)
        xreply(400, array('error' => 'bad parameter address'));
    if (!array_key_exists(xaddressKey($address), xsiteParameters()))
        xreply(403, array('error' => 'parameter not on this site'));
    $value = xreadValue($address);
    if ($value === null)
        xreply(503, array('error' => 'device not answering'));
    xreply(200, array('values' => array(xvalueRecord($address, $value))));
}
