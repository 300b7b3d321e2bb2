#!/usr/bin/env bash
# Runs the example as the README's main command does, for a user with nothing set up but QORV and
# QVAPP, on a copy of the sample installation and application, and checks that it lists the
# application's tasks with their .ac files and titles, each task's tables with the row counts of
# the committed sample, and its tags with their type, domain, flags and number of references.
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
for expected in "Tasks of the application: 10$" "ALARM +alarm.ac +Alarms$" \
    "LOGGING +logging.ac +Data Logging$" "SCALING +scaling.ac +Scaling and Deadband$" \
    "MATHLOGIC +mathlogic.ac +Math and Logic$" "RXI +rxiv.ac +Math and Logic Variables$" \
    "RXI +rxit.ac +Math and Logic Triggers$" "^    RXITAGS +4  Math and Logic Variables$" \
    "^    RXITRIG +1  Math and Logic Triggers$" \
    "XREF +xref.ac +Cross References$" "TYPE +type.ac +Tag Types$" "OBJECT +object.ac +Tags$" \
    "DOMAIN +domain.ac +Domains$" \
    "^    ALMGRP +3  Alarm Groups$" "^      ALMDEF +4  Alarm Definitions$" \
    "^    LOGDEF +3  Logging Definitions$" "^    SCALE +2  Scaling and Deadband$" \
    "^    xref +13  Tag Cross References$" "^    type +10  Tag Types and Segments$" \
    "^    object +9  Tag Definitions$" "^    domain +2  Domains$" \
    "^Tags of the application \\(name, type, domain, flags, references\\):$" \
    "^  MOTOR +DIGITAL +SHARED +- +2$" "^  OPERATOR +DIGITAL +USER +- +2$" "^  TANK +ANALOG +SHARED +S +0$" \
    "^  TANK\\.LEVEL +ANALOG +SHARED +M +3$" "^  TANK\\.TEMP +ANALOG +SHARED +M +1$"; do
    if ! grep -Eq "$expected" <<<"$out"; then
        printf 'missing "%s" in:\n%s\n' "$expected" "$out"
        exit 1
    fi
done
