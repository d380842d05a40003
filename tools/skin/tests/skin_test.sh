#!/usr/bin/env bash
# End to end: the demo medium with its own skin, drawn by pellomire-skin, on a
# screen of twice the pixel density (QT_SCALE_FACTOR=2) of a private X server
# without a window manager. The window is twice the design's size, and its
# pictures are the skin's pictures at twice the size, pixel for pixel: the
# author's name in the frame, a lit button with the author's label, and the
# about picture; the pictures at the design's size blown up would differ.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../../tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e/lib.sh"
e2e_begin

e2e_prepare

# device_rect "X Y W H": the rectangle in the pixels of a screen of scale 2.
device_rect() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((2 * x)) $((2 * y)) $((2 * w)) $((2 * h))"
}

# blown_up FILE OUT: the picture at twice its size, each pixel made four.
blown_up() { convert "$1" -scale 200% "$2"; }

# check_shown WHAT SHOT "X Y W H" PICTURE ["PX PY"]: the window's screenshot
# SHOT shows the skin's PICTURE at twice the size (PICTURE@2x.png) in the
# rectangle (device pixels), and not PICTURE.png blown up; the picture's
# corner lies at PX PY of the window, by default the rectangle's corner.
check_shown() {
    local what=$1 shot=$2 rect=$3 picture=$4 x y w h px py diff part
    read -r x y w h <<<"$rect"
    read -r px py <<<"${5:-$x $y}"
    part="$((x - px)) $((y - py)) $w $h"
    e2e_crop "$shot" "$rect" "$E2E_TMP/$picture-shown.png"
    e2e_crop "$skin/$picture@2x.png" "$part" "$E2E_TMP/$picture-2x.png"
    blown_up "$skin/$picture.png" "$E2E_TMP/$picture-blown.png"
    e2e_crop "$E2E_TMP/$picture-blown.png" "$part" "$E2E_TMP/$picture-1x.png"
    diff=$(e2e_image_diff "$E2E_TMP/$picture-2x.png" "$E2E_TMP/$picture-shown.png") || diff=none
    e2e_assert_eq 0 "$diff" "$what: the window shows $picture@2x.png pixel for pixel (differing pixels)"
    diff=$(e2e_image_diff "$E2E_TMP/$picture-1x.png" "$E2E_TMP/$picture-shown.png") || diff=none
    if [[ $diff =~ ^[0-9]+$ ]] && ((diff > w * h / 10)); then
        e2e_pass "$what: $picture.png blown up would look otherwise ($diff of $((w * h)) pixels differ)"
    else
        e2e_fail "$what: $picture.png blown up would look otherwise (differing pixels: $diff)"
    fi
}

# --- the medium and its skin ----------------------------------------------

medium=$E2E_TMP/klangstudio
skin=$medium/skin
cp -a -L "$PELLOMIRE_SOURCE/demo/medium" "$medium"
if "$PELLOMIRE_SOURCE/tools/skin/pellomire-skin" --design "$PELLOMIRE_DESIGN_RECTANGLES" \
    --name Klangstudio --tagline "Installations-CD für Klangstudio 4" --accent "#d0761c" \
    --label run=Installieren --label info=Hinweise --label about=Über --label quit=Beenden \
    --label help-close=Schließen --help-title Hilfe --about "Klangstudio 4.2" \
    "$medium" >"$E2E_TMP/skin.out" 2>&1; then
    e2e_pass "pellomire-skin draws the medium's pictures ($(find "$skin" -mindepth 1 -maxdepth 1 | wc -l) files)"
else
    e2e_fail "pellomire-skin draws the medium's pictures:"
    sed 's/^/    /' "$E2E_TMP/skin.out"
    e2e_finish
fi

# --- on a screen of twice the density ---------------------------------------

export QT_SCALE_FACTOR=2
at_rest=$shots/skin-at-scale-2.png
e2e_start_menu skinned "$at_rest" "$medium" || e2e_finish
read -r _ _ w h < <(e2e_geometry "$id")
read -r _ _ design_w design_h < <(e2e_rect MainForm)
e2e_assert_eq "$((2 * design_w)) $((2 * design_h))" "$w $h" "the window is twice the design's size"

# The frame around the name, where nothing lies on the picture.
check_shown "at rest" "$at_rest" "$(device_rect "120 4 260 40")" background "0 0"

run_button=$(device_rect "$(e2e_rect MainButtons 2)")
read -r x y _ _ <<<"$run_button"
e2e_pointer "$id" $((x + 40)) $((y + 20))
e2e_crop "$skin/button-run@2x.png" "0 0 128 64" "$E2E_TMP/run-2x.png"
if diff=$(e2e_wait_crop "$id" "$run_button" "$E2E_TMP/run-2x.png" "$E2E_TMP/run-shown.png" same 10); then
    e2e_screenshot "$id" "$shots/skin-hot-run-at-scale-2.png"
    check_shown "the Run button under the pointer" "$shots/skin-hot-run-at-scale-2.png" "$run_button" button-run
else
    e2e_fail "the Run button under the pointer shows button-run@2x.png (differing pixels: $diff)"
fi

# The about picture shows while the About button is held, one row shorter
# than its design.
read -r x y _ _ <<<"$(device_rect "$(e2e_rect MainButtons 1)")"
e2e_pointer "$id" $((x + 40)) $((y + 20))
sleep 0.2
xdotool mousedown 1
read -r ax ay aw ah <<<"$(device_rect "$(e2e_rect AboutImage)")"
about_rect="$ax $ay $aw $((ah - 2))"
e2e_crop "$skin/about@2x.png" "0 0 $aw $((ah - 2))" "$E2E_TMP/about-2x.png"
if diff=$(e2e_wait_crop "$id" "$about_rect" "$E2E_TMP/about-2x.png" "$E2E_TMP/about-shown.png" same 10); then
    e2e_screenshot "$id" "$shots/skin-about-at-scale-2.png"
    check_shown "the About button held" "$shots/skin-about-at-scale-2.png" "$about_rect" about
else
    e2e_fail "the About button held shows about@2x.png (differing pixels: $diff)"
fi
xdotool mouseup 1

e2e_key "$id" Escape
if e2e_wait_exit "$pid" 15; then
    e2e_assert_eq 0 "$E2E_STATUS" "Esc ends the program with status 0"
else
    e2e_fail "Esc ends the program"
fi
e2e_assert_eq "" "$(cat "$E2E_TMP/skinned.err")" "the program writes nothing to standard error"

e2e_finish
