#!/bin/sh
# Installs the Debian packages the build, the runtime and the tests need (idempotent, quiet);
# clang with its sanitizer and fuzzer runtime builds the fuzz targets of tools/run-sanitizers.sh.
# Chinese fonts: single-face TrueType files (the framework's Linux font scan reads .ttf/.otf,
# not .ttc collections), Simplified (GB) and Traditional (Big5).
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config python3 juce-modules-source
libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
libfreetype-dev libfontconfig1-dev fonts-dejavu-core libpng-dev libjpeg-dev zlib1g-dev
fonts-arphic-gbsn00lp fonts-arphic-bsmi00lp
tesseract-ocr tesseract-ocr-chi-sim tesseract-ocr-chi-tra tesseract-ocr-deu
libgtk-3-dev libwebkit2gtk-4.0-dev libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth xdotool x11-apps libxml2-utils python3-ezdxf python3-numpy nodejs php-cli php-xml unzip zip iproute2 util-linux"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
