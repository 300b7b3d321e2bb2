#!/usr/bin/env bash
# Runs the example as the README's main command does, for a user with nothing set up but QORV and
# QVAPP, on a copy of the sample installation and application, and checks that it lists the
# application's tasks with their .ac files and titles.
set -euo pipefail
example=$1
samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$samples/install" "$samples/app" "$work/"
rm -f "$work/app/qvcmlock.cdb"
if ! out=$(env -i PATH=/usr/bin:/bin HOME="$work" QORV="$work/install" QVAPP="$work/app" "$example"); then
    printf 'the example failed:\n%s\n' "$out"
    exit 1
fi
for expected in "Tasks of the application: 8$" "ALARM +alarm.ac +Alarms$" \
    "LOGGING +logging.ac +Data Logging$" "SCALING +scaling.ac +Scaling and Deadband$" \
    "MATHLOGIC +mathlogic.ac +Math and Logic$" \
    "XREF +xref.ac +Cross References$" "TYPE +type.ac +Tag Types$" "OBJECT +object.ac +Tags$" \
    "DOMAIN +domain.ac +Domains$"; do
    if ! grep -Eq "$expected" <<<"$out"; then
        printf 'missing "%s" in:\n%s\n' "$expected" "$out"
        exit 1
    fi
done
