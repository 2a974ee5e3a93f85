#!/usr/bin/env bash
# The browser test: plays build-web/ in headless Chromium (tests/web/web_test.mjs). Its driver,
# puppeteer-core as pinned by tests/web/package-lock.json, is installed into tests/web/node_modules
# on the first run. Where Chromium cannot start, the test says so and counts as skipped.
#   tools/test-web.sh [BUILD_WEB_DIR]      (default: build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
web=$(realpath "${1:-build-web}")
if ! command -v npm >/dev/null; then
  echo "test-web: npm is needed to install the test's driver (Debian: apt install npm)" >&2
  exit 1
fi
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  npm ci --prefix tests/web --no-audit --no-fund
  touch tests/web/node_modules
fi
status=0
node --no-experimental-fetch tests/web/web_test.mjs "$web" || status=$?
if [ "$status" -eq 77 ]; then
  exit 0
fi
exit "$status"
