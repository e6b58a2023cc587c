<?php
// Reads every parameter of one control page: GET PAGE (the page number of its script).
require_once __DIR__ . '/XDSPRead.php';

$page = xnumberField($_GET, 'PAGE', 0, 2147483647);
if ($page === null)
    xreply(400, array('error' => 'bad page'));
$values = array();
foreach (xsiteParameters() as $address)
{
    if (!in_array($page, $address['pages'], true))
        continue;
    $value = xreadValue($address);
    if ($value !== null)
        $values[] = xvalueRecord($address, $value);
}
xreply(200, array('values' => $values));
