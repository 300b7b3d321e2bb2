#!/usr/bin/env bash
# Makes the sample content with qvmksample in an application that has no rows, and checks that
# the example then lists the same tables with the same row counts as for the committed sample;
# a second run changes nothing and says so.
set -euo pipefail
qvmksample=$1
example=$2
samples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$samples/install" "$samples/app" "$work/"
rm -f "$work/app/qvcmlock.cdb"
mkdir -p "$work/empty/SHARED" "$work/empty/USER"
cp "$samples/app/qvapp.id" "$work/empty/"
"$qvmksample" "$work/install" "$work/empty" >/dev/null
counts() {
    env -i PATH=/usr/bin:/bin HOME="$work" QORV="$work/install" QVAPP="$1" "$example" | grep -E '^    '
}
made=$(counts "$work/empty")
committed=$(counts "$work/app")
if [ "$made" != "$committed" ]; then
    printf 'the made sample differs from the committed one:\n%s\n--- committed:\n%s\n' "$made" "$committed"
    exit 1
fi
again=$("$qvmksample" "$work/install" "$work/empty")
if ! grep -q "nothing was changed" <<<"$again" || [ "$(counts "$work/empty")" != "$made" ]; then
    printf 'a second run changed the application:\n%s\n' "$again"
    exit 1
fi
