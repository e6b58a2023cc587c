<?php
// Writes one parameter: POST DEV, MT, MOD, CH, AUX, PARAM, VALUE and PAGE_NAME (the page's
// file). A parameter not on the site, or a protected page without its login, is refused.
require_once __DIR__ . '/XDSPRead.php';
require_once __DIR__ . '/XLogin.php';

if ($_SERVER['REQUEST_METHOD'] !== 'POST')
    xreply(405, array('error' => 'POST only'));
$pageName = isset($_POST['PAGE_NAME']) && is_string($_POST['PAGE_NAME']) ? $_POST['PAGE_NAME'] : '';
if (!xpageAccessGranted($pageName))
    xreply(403, array('error' => 'login required'));
$address = xaddressFields($_POST);
$value = xnumberField($_POST, 'VALUE', -2147483648, 2147483647);
if ($address === null || $value === null)
    xreply(400, array('error' => 'bad request'));
if (!array_key_exists(xaddressKey($address), xsiteParameters()))
    xreply(403, array('error' => 'parameter not on this site'));
if (!xwriteValue($address, $value))
    xreply(503, array('error' => 'device not answering'));
xreply(200, array('values' => array(xvalueRecord($address, $value))));
