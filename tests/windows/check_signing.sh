#!/usr/bin/env bash
# Signing in the Windows packaging step: with a throwaway code-signing certificate made here
# (self-signed, its password in the environment), cpack makes the zip and the installer;
# every program of the zip, the installer and the uninstaller it installs carry a signature
# osslsigncode verifies against that certificate, the password never reaches a command line,
# and a wrong password stops the packaging with a message.
# Usage: check_signing.sh CPACK_CONFIG
# Exit 77 (skipped) when openssl, osslsigncode or makensis is missing.
set -euo pipefail
cpack_config=$1

for tool in openssl osslsigncode makensis; do
  command -v "$tool" >/dev/null || { echo "no $tool (scripts/install-windows-deps.sh installs it)"; exit 77; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
cleanup() {
  if [ -f "$tmp/installed/Uninstall.exe" ]; then
    wine "$tmp/installed/Uninstall.exe" /S "_?=$(winepath -w "$tmp/installed")" >/dev/null 2>&1 || true
  fi
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mosaicor' /f >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The throwaway certificate: RSA, for code signing, a day long.
password="throwaway-$RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Mosaicor test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$tmp/key.pem" -out "$tmp/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$tmp/key.pem" -in "$tmp/cert.pem" -out "$tmp/signer.p12" \
  -passout "pass:$password"

# osslsigncode as the packaging step finds it on the path, noting each command line.
mkdir -p "$tmp/shim"
cat > "$tmp/shim/osslsigncode" <<SHIM
#!/bin/sh
echo "\$*" >> "$tmp/command-lines"
exec $(command -v osslsigncode) "\$@"
SHIM
chmod +x "$tmp/shim/osslsigncode"

verify() {  # what, file
  if osslsigncode verify -CAfile "$tmp/cert.pem" -in "$2" >"$tmp/verify.log" 2>&1; then
    echo "ok: $1 is signed"
  else
    fail "$1 has no valid signature"
    cat "$tmp/verify.log"
  fi
}

if ! PATH="$tmp/shim:$PATH" MOSAICOR_SIGN_PFX="$tmp/signer.p12" MOSAICOR_SIGN_PASSWORD="$password" \
     cpack --config "$cpack_config" -G "ZIP;NSIS" -B "$tmp/package" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack with a certificate failed"
  exit 1
fi
zip=$(ls "$tmp"/package/mosaicor-*-windows-x64.zip)
installer=$(ls "$tmp"/package/mosaicor-*-windows-x64-setup.exe)
unzip -q "$zip" -d "$tmp/zip"
programs=$(find "$tmp/zip" -name '*.exe' | sort)
[ -n "$programs" ] || fail "no program in the zip"
for program in $programs; do verify "$(basename "$program") (zip)" "$program"; done
verify "the installer" "$installer"
if grep -q "$password" "$tmp/command-lines"; then fail "the password was on osslsigncode's command line"; fi
echo "osslsigncode ran $(wc -l < "$tmp/command-lines") times, the password on none of its command lines"

# What the installer installs is signed too, its uninstaller among them.
wine "$installer" /S "/D=$(winepath -w "$tmp/installed")"
verify "the installed mosaicor-cli.exe" "$tmp/installed/mosaicor-cli.exe"
verify "the installed uninstaller" "$tmp/installed/Uninstall.exe"

# The check is not vacuous: a program the packaging did not sign does not verify.
if osslsigncode verify -CAfile "$tmp/cert.pem" -in "$(dirname "$cpack_config")/bin/mosaicor-cli.exe" >/dev/null 2>&1; then
  fail "an unsigned program verified"
fi

# A wrong password stops the packaging, naming the file.
if PATH="$tmp/shim:$PATH" MOSAICOR_SIGN_PFX="$tmp/signer.p12" MOSAICOR_SIGN_PASSWORD="wrong" \
   cpack --config "$cpack_config" -G ZIP -B "$tmp/wrong" >"$tmp/wrong.log" 2>&1; then
  fail "cpack with a wrong password succeeded"
elif grep -q "signing .* failed" "$tmp/wrong.log"; then
  echo "ok: a wrong password stops the packaging with a message"
else
  fail "a wrong password failed without saying so"
  cat "$tmp/wrong.log"
fi
ls "$tmp"/wrong/*.zip >/dev/null 2>&1 && fail "a zip of unsigned programs was made with a wrong password"

[ $failures -eq 0 ] && echo "the packaging signs every program and the installer"
exit $((failures > 0))
