#!/usr/bin/env bash
# Checks what a distribution looks at, on a configured and built tree:
#   - every file of the tree has a licence (reuse lint);
#   - the installed desktop entry and AppStream metadata validate;
#   - the Debian package (cpack -G DEB) has no lintian error or warning.
#   tools/check-packaging.sh BUILD_DIR
# The package's maintainer is the packager's own identity (DEBFULLNAME and DEBEMAIL, or git's),
# read when the build is configured.
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."

echo "== licences (reuse lint)"
# DejaVu's and EB Garamond's licences cover the glyph sheets the baker renders from the system's
# fonts, which are not files of the tree, so reuse calls them unused; anything else fails.
report=$(reuse lint || true)
summary=$(sed -n '/^# SUMMARY/,$p' <<<"$report")
if ! grep -q "^\* Unused licenses: Bitstream-Vera, OFL-1.1$" <<<"$summary" ||
   grep -Eq "^\* (Bad|Deprecated|Missing) licenses: ." <<<"$summary" ||
   grep -Eq "^\* Licenses without file extension: ." <<<"$summary" ||
   ! grep -q "^\* Read errors: 0$" <<<"$summary" ||
   grep -E "^\* Files with (copyright|license) information:" <<<"$summary" | awk '$(NF-2) != $NF' | grep -q .; then
  echo "$report"
  exit 1
fi
grep -E "^\* (Used licenses|Files with)" <<<"$summary"

echo "== desktop entry and AppStream metadata"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$stage"/usr/share/metainfo/*.metainfo.xml
# With a site the metadata also lists the screenshots and the home page: a scratch configuration
# with a stand-in address (never shipped) checks those parts too.
cmake -S . -B "$stage/with-site" -DORRIN_TESTS=OFF -DORRIN_SITE_URL=https://orrinsdor.invalid/ >/dev/null
grep -q "<screenshot " "$stage"/with-site/packaging/*.metainfo.xml
appstreamcli validate --no-net --pedantic "$stage"/with-site/packaging/*.metainfo.xml

echo "== Debian package (lintian)"
rm -f "$build"/orrinsdor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/orrinsdor_*.deb)
lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1
echo "$(basename "$deb"): no lintian errors or warnings"
