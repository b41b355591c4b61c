#!/usr/bin/env bash
# Signs Windows programs and installers (Authenticode, SHA-256) with osslsigncode, in place,
# when a code-signing certificate is given; without one it says so and leaves the files.
# The packaging step calls it for every .exe of the zip and the installer, the installer's
# uninstaller included.
#   MOSAICOR_SIGN_PFX=certificate.p12 MOSAICOR_SIGN_PASSWORD=... scripts/sign-windows.sh FILE...
# The certificate: MOSAICOR_SIGN_PFX, a PKCS#12 file. Its password: MOSAICOR_SIGN_PASSWORD, or
# MOSAICOR_SIGN_PASSWORD_FILE naming a file that holds it; it reaches osslsigncode on its
# standard input, never on a command line. MOSAICOR_SIGN_TIMESTAMP_URL (optional): an RFC 3161
# time-stamping service, so the signatures stay valid after the certificate expires.
set -euo pipefail

if [ -z "${MOSAICOR_SIGN_PFX:-}" ]; then
  echo "not signed (no MOSAICOR_SIGN_PFX): $*"
  exit 0
fi
if [ ! -r "$MOSAICOR_SIGN_PFX" ]; then
  echo "sign-windows.sh: cannot read the certificate MOSAICOR_SIGN_PFX=$MOSAICOR_SIGN_PFX" >&2
  exit 1
fi
command -v osslsigncode >/dev/null || { echo "sign-windows.sh: osslsigncode is not installed" >&2; exit 1; }

password() {
  if [ -n "${MOSAICOR_SIGN_PASSWORD_FILE:-}" ]; then
    head -n 1 "$MOSAICOR_SIGN_PASSWORD_FILE" | tr -d '\r\n'
  else
    printf '%s' "${MOSAICOR_SIGN_PASSWORD:-}"
  fi
}

# /dev/stdin rather than "-": Debian 12's osslsigncode 2.5 opens the -readpass name as a file.
options=(-pkcs12 "$MOSAICOR_SIGN_PFX" -readpass /dev/stdin -h sha256 -n "Mosaicor" -i "https://mosaicor.org")
[ -n "${MOSAICOR_SIGN_TIMESTAMP_URL:-}" ] && options+=(-ts "$MOSAICOR_SIGN_TIMESTAMP_URL")

for file in "$@"; do
  signed="$file.signing"
  # The signed copy replaces the file only when signing worked: a failure leaves it whole.
  if ! password | osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "sign-windows.sh: signing $file failed" >&2
    exit 1
  fi
  rm -f "$signed.log"
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
  echo "signed: $file"
done
