#!/usr/bin/env bash
# Renders the "Causas" sheet of the demo's busiest day, its Pareto chart included, from the
# workbook r101 export writes, with LibreOffice headless (installed from Debian for this
# alone, never a dependency of the plug-in), into docs/r101-causas.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libreoffice-calc-nogui
bash scripts/build.sh
source scripts/demo-settings.sh
out=build/screenshots
make_demo_database "$out" > /dev/null
LC_ALL=pt_BR.UTF-8 build/r101 export --database "$out/suite.db" --user DEMO --company 1 --line 1 --date "$demo_day" \
  --xlsx "$out/r101.xlsx" > /dev/null
# LibreOffice prints every sheet. A profile of its own keeps the user's untouched and shows
# numbers as a Brazilian spreadsheet does.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
mkdir -p "$profile/user"
cat > "$profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>pt-BR</value></prop></item>
</oor:items>
XCU
soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$out" "$out/r101.xlsx" > /dev/null
pages=$(pdfinfo "$out/r101.pdf" | sed -n 's/^Pages: *//p')
for page in $(seq 1 "$pages"); do
  if pdftotext -f "$page" -l "$page" "$out/r101.pdf" - | grep -q "^Causas do dia"; then
    pdftoppm -f "$page" -l "$page" -r 110 -png -singlefile "$out/r101.pdf" docs/r101-causas
    echo "docs/r101-causas.png: page $page of the workbook's print"
    exit 0
  fi
done
echo "No page of the workbook's print shows its causes" >&2
exit 1
