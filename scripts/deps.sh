#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: does nothing when every package is already installed.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-webengine-dev qt6-pdf-dev qt6-svg-dev
  qt6-l10n-tools qt6-translations-l10n qt6-xdgdesktopportal-platformtheme qt6-gtk-platformtheme
  qtkeychain-qt6-dev libsecret-1-0 qcoro-qt6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtmultimedia qml6-module-qtwebengine qml6-module-qtquick-pdf
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtqml-models qml6-module-qtquick-shapes
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev ffmpeg
  libpulse-dev pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  xvfb xauth x11-utils imagemagick libcpp-httplib-dev
  gnome-keyring dbus dbus-x11 espeak-ng fonts-thai-tlwg curl libcurl4-openssl-dev
  fonts-noto-cjk fonts-noto-color-emoji clang-format woff2
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "deps: installing ${#missing[@]} packages: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
