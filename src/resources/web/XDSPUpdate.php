<?php
// Writes several parameters of one page at once: POST PAGE_NAME and VALUES, lines of
// "0xDEV MT MOD CH AUX PARAM VALUE". Lines that are malformed or not on the site are skipped;
// the reply lists what was written.
require_once __DIR__ . '/XDSPRead.php';
require_once __DIR__ . '/XLogin.php';

if ($_SERVER['REQUEST_METHOD'] !== 'POST')
    xreply(405, array('error' => 'POST only'));
$pageName = isset($_POST['PAGE_NAME']) && is_string($_POST['PAGE_NAME']) ? $_POST['PAGE_NAME'] : '';
if (!xpageAccessGranted($pageName))
    xreply(403, array('error' => 'login required'));
$lines = isset($_POST['VALUES']) && is_string($_POST['VALUES']) ? preg_split('/\r?\n/', $_POST['VALUES'], 1001) : array();
$site = xsiteParameters();
$written = array();
foreach (array_slice($lines, 0, 1000) as $line)
{
    $parts = preg_split('/\s+/', trim($line));
    if (count($parts) !== 7)
        continue;
    $fields = array_combine(array('DEV', 'MT', 'MOD', 'CH', 'AUX', 'PARAM', 'VALUE'), $parts);
    $address = xaddressFields($fields);
    $value = xnumberField($fields, 'VALUE', -2147483648, 2147483647);
    if ($address === null || $value === null || !array_key_exists(xaddressKey($address), $site))
        continue;
    if (xwriteValue($address, $value))
        $written[] = xvalueRecord($address, $value);
}
xreply(200, array('values' => $written));
