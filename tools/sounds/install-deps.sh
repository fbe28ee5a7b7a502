#!/usr/bin/env bash
# Installs what the sound generators need on Debian 12 (the game's build and tests do not):
# festival with its HTS voice for the spoken lines, sox for finishing every sound, python3
# for the synthesisers and the checks. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(festival festvox-us-slt-hts sox libsox-fmt-all python3 pocketsphinx pocketsphinx-en-us)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -q -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
