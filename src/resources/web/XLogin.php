<?php
// Opens a control page: GET PAGE, the page's file name. A page listed in "password.conf" asks
// for its password first; the login is kept in the session.

const X_PASSWORD_FILE = __DIR__ . '/../../conf/password.conf';

function xstartSession()
{
    if (session_status() !== PHP_SESSION_ACTIVE)
        session_start(array('cookie_httponly' => true, 'cookie_samesite' => 'Strict', 'use_strict_mode' => true));
}

// A page file of the site: one plain name ending in ".html", never the home page.
function xvalidPageName($name)
{
    return is_string($name) && strlen($name) <= 255 && $name === basename($name) && substr($name, -5) === '.html'
        && $name[0] !== '.' && strpos($name, "\0") === false && strcasecmp($name, 'index.html') !== 0;
}

// The password of a page from "password.conf" (XML), or null when the page is not protected.
function xpagePassword($pageName)
{
    $document = @simplexml_load_file(X_PASSWORD_FILE, 'SimpleXMLElement', LIBXML_NONET);
    if ($document === false)
        return null;
    foreach ($document->PAGE as $page)
        if ((string) $page->PAGE_NAME === $pageName)
            return (string) $page->PASSWORD;
    return null;
}

// Compares in constant time: both sides are hashed to one length first.
function xpasswordMatches($expected, $given)
{
    return hash_equals(hash('sha256', $expected, true), hash('sha256', $given, true));
}

function xpageAccessGranted($pageName)
{
    if (!xvalidPageName($pageName))
        return false;
    if (xpagePassword($pageName) === null)
        return true;
    xstartSession();
    return isset($_SESSION['XPages'][$pageName]) && $_SESSION['XPages'][$pageName] === true;
}

function xloginForm($pageName, $failed)
{
    $page = htmlspecialchars($pageName, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    header('Content-Type: text/html; charset=utf-8');
    header('Cache-Control: no-store');
    echo "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Login</title>\n";
    echo "<link rel=\"stylesheet\" href=\"../styles/XHome.css\" />\n</head>\n<body bgcolor=\"black\">\n";
    echo "<form class=\"XLogin\" method=\"post\" action=\"XLogin.php?PAGE=" . rawurlencode($pageName) . "\">\n";
    echo "<p>" . $page . "</p>\n";
    if ($failed)
        echo "<p class=\"XError\">Wrong password</p>\n";
    echo "<input type=\"password\" name=\"PASSWORD\" autofocus>\n<input type=\"submit\" value=\"Login\">\n";
    echo "<p><a href=\"../index.html\">Home</a></p>\n</form>\n</body>\n</html>\n";
    exit;
}

if (realpath($_SERVER['SCRIPT_FILENAME']) === __FILE__)
{
    $pageName = isset($_GET['PAGE']) ? $_GET['PAGE'] : '';
    if (!xvalidPageName($pageName) || !is_file(__DIR__ . '/../' . $pageName))
    {
        http_response_code(404);
        exit;
    }
    $password = xpagePassword($pageName);
    if ($password !== null)
    {
        xstartSession();
        $granted = isset($_SESSION['XPages'][$pageName]) && $_SESSION['XPages'][$pageName] === true;
        if (!$granted)
        {
            if ($_SERVER['REQUEST_METHOD'] !== 'POST' || !isset($_POST['PASSWORD']) || !is_string($_POST['PASSWORD']))
                xloginForm($pageName, false);
            if (!xpasswordMatches($password, $_POST['PASSWORD']))
            {
                sleep(1);
                xloginForm($pageName, true);
            }
            session_regenerate_id(true);
            $_SESSION['XPages'][$pageName] = true;
        }
    }
    header('Location: ../' . rawurlencode($pageName), true, 303);
    exit;
}
