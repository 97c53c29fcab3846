#!/usr/bin/env bash
# The main job: the stand-in host opens the example document, saves it with
# the Pagelume6 plug-in, and shows what the plug-in stored in the document's
# XMP. Everything lands in out/ (the example itself is left as it is).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# build-demo/ holds what the README's commands use: pagehost and the three
# plug-ins, optimised, without tests or benchmarks.
echo "== building pagehost and the plug-ins into build-demo/ (the first time takes a few"
echo "   minutes, about 2 on 4 cores; later runs take seconds)"
started=$SECONDS
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DPAGELUME_BUILD_TESTS=OFF \
  -DPAGELUME_BUILD_BENCH=OFF >/dev/null
cmake --build build-demo -j"$(nproc)" --target pagehost_app Pagelume6 Pagelume55 Pagelume4 \
  >/dev/null
echo "   built in $((SECONDS - started)) s"

out=out
rm -rf "$out"
mkdir -p "$out/home"
cp examples/brochure.json examples/*.png examples/*.jpg "$out/"

pagehost=(build-demo/bin/pagehost --plugin build-demo/plugins/libPagelume6.so --home "$out/home")

echo "== options (set through the plug-in's options dialog, shown as it now opens)"
"${pagehost[@]}" dialog --set resolution=72 --set save-xml=on --set generate-pdf=on --ok >/dev/null
"${pagehost[@]}" dialog --cancel

echo "== saving $out/brochure.json with Pagelume6"
"${pagehost[@]}" save "$out/brochure.json"

echo "== what was stored"
"${pagehost[@]}" describe "$out/brochure.json" --xml "$out/brochure.description.xml" \
  --previews "$out/previews" --pdf "$out/brochure.pdf"

echo
echo "The description is in $out/brochure.description.xml, the page previews in"
echo "$out/previews/, the embedded PDF in $out/brochure.pdf; the saved document"
echo "$out/brochure.json holds it all in its XMP (see: ${pagehost[*]} xmp $out/brochure.json)."
