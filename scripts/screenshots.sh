#!/usr/bin/env bash
# Under Xvfb, opens the report window on the demo database, previews its busiest day and
# saves screenshots of the window and the preview into build/screenshots/, once in the
# desktop's colours and once under a dark palette (files named "-dark").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/demo-settings.sh
make_demo_database build/screenshots > /dev/null
for palette in "" dark; do
  LC_ALL=pt_BR.UTF-8 xvfb-run -a -s "-screen 0 1440x900x24" \
    build/r101_screenshots build/screenshots/suite.db DEMO 1 "$demo_day" build/screenshots $palette
done
