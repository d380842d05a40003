#!/usr/bin/env bash
# End to end: the menu's texts are drawn by the program's own fonts whatever
# fonts the desktop has, and a title that needs a face the program's fonts lack
# is drawn from the desktop's. The desktop's fonts of each run are a fontconfig
# configuration of the test's (FONTCONFIG_FILE, for that run alone): the test's
# Liberation fonts with one more folder.
#
# - Two font sets that shadow the program's fonts with other faces named
#   "Liberation Sans": fonts-liberation2's (other outlines) and DejaVu Sans
#   under that name. The window on the demo medium is the same, pixel for
#   pixel, as with the test's fonts alone; so it is with fonts that only add
#   faces for other scripts.
# - A medium with titles in Chinese, Korean, Thai and Japanese: with faces for
#   them in the desktop's set each row shows ink that differs from the same
#   title drawn without them (the boxes of characters no font has), and the
#   Latin titles below are as on the demo medium.
# Runs on a private X server without a window manager.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

background=46,46,46
test_fonts=$PELLOMIRE_SOURCE/tests/support/fonts.conf

# font_set NAME FOLDER [RULE]: writes $E2E_TMP/NAME.conf, the test's fonts
# with FOLDER and the rule (XML) when given, and prints its path.
font_set() {
    local conf=$E2E_TMP/$1.conf
    cat >"$conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>$test_fonts</include>
  <dir>$2</dir>
  <cachedir>$E2E_TMP/cache-$1</cachedir>
  ${3:-}
</fontconfig>
EOF
    printf '%s\n' "$conf"
}

# A set that shadows the program's fonts leaves out the test's Liberation
# fonts, whose faces are the program's own.
without_test_faces='<selectfont><rejectfont><glob>/usr/share/fonts/truetype/liberation/*</glob></rejectfont></selectfont>'
# DejaVu Sans takes the program's family name when fontconfig scans it.
renamed_dejavu="$without_test_faces"'<match target="scan"><test name="family"><string>DejaVu Sans</string></test><edit name="family" mode="assign" binding="same"><string>Liberation Sans</string></edit></match>'

# menu_picture NAME CONF MEDIUM OUT: the window on MEDIUM with the font set
# CONF, saved as OUT; the menu is ended after. Fails when it does not show.
menu_picture() {
    local status=0
    FONTCONFIG_FILE=$2 e2e_start_menu "$1" "$4" "$3" || status=1
    e2e_stop "$pid"
    return "$status"
}

# --- the program's own fonts ------------------------------------------------

demo=$PELLOMIRE_SOURCE/demo/medium
menu_picture plain "$test_fonts" "$demo" "$shots/fonts-plain.png" || e2e_finish

# NAME|FOLDER|SCAN-RULE|FACE: a font set of the desktop's; FACE is what the set
# gives for the program's bold family (fc-match), which shows that it shadows
# the program's own font, or "-" for a set that does not.
own_fonts_cases=(
    "liberation2|/usr/share/fonts/truetype/liberation2|$without_test_faces|liberation2/LiberationSans-Bold.ttf"
    "renamed-dejavu|/usr/share/fonts/truetype/dejavu|$renamed_dejavu|dejavu/DejaVuSans-Bold.ttf"
    "other-scripts|/usr/share/fonts/truetype/wqy||-"
)
for case in "${own_fonts_cases[@]}"; do
    IFS='|' read -r name folder rule face <<<"$case"
    conf=$(font_set "$name" "$folder" "$rule")
    if [[ $face != - ]]; then
        found=$(FONTCONFIG_FILE=$conf fc-match -f '%{file}' 'Liberation Sans:bold')
        e2e_assert "$name: the set gives its own face for the program's bold family ($found)" \
            [ "${found%"$face"}" != "$found" ]
    fi
    shot=$shots/fonts-$name.png
    menu_picture "$name" "$conf" "$demo" "$shot" || continue
    diff=$(e2e_image_diff "$shots/fonts-plain.png" "$shot") || diff="not comparable"
    e2e_assert_eq 0 "$diff" "$name: the window is the same as with the test's fonts alone (differing pixels; $shot)"
done

# --- faces for other scripts --------------------------------------------------

# The demo medium with its first four titles in other scripts.
scripts_medium=$E2E_TMP/scripts-medium
e2e_stage_medium "$scripts_medium"
sed -i -e 's/^Title=Sound Studio;/Title=中文程序;/' -e 's/^Title=Photo Lab;/Title=한국어 프로그램;/' \
    -e 's/^Title=Office Suite;/Title=โปรแกรมไทย;/' -e 's/^Title=Typing Tutor;/Title=ひらがな カタカナ;/' \
    "$scripts_medium/autorun.inf"

# The Chinese, Korean and Japanese faces of WenQuanYi Micro Hei, the Thai of Loma.
cover_folder=$E2E_TMP/cover-fonts
mkdir -p "$cover_folder"
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/fonts/truetype/tlwg/Loma.ttf \
    /usr/share/fonts/truetype/tlwg/Loma-Bold.ttf "$cover_folder"/
covered=$(font_set covered "$cover_folder")

if menu_picture boxes "$test_fonts" "$scripts_medium" "$shots/fonts-boxes.png" &&
    menu_picture covered "$covered" "$scripts_medium" "$shots/fonts-covered.png"; then
    row=$E2E_TMP/row.png boxes_row=$E2E_TMP/boxes-row.png plain_row=$E2E_TMP/plain-row.png
    titles=("中文程序" "한국어 프로그램" "โปรแกรมไทย" "ひらがな カタカナ" "Disc Tools" "My Tool")
    for r in 1 2 3 4 5 6; do
        rect=$(e2e_fitted_row 6 "$r")
        read -r _ _ w h <<<"$rect"
        e2e_crop "$shots/fonts-covered.png" "$rect" "$row"
        title=${titles[r - 1]}
        if ((r <= 4)); then
            ink=$((w * h - $(e2e_colour_count "$row" "$background")))
            e2e_assert "covered: row $r shows its title '$title' ($ink pixels of ink)" [ "$ink" -gt 0 ]
            e2e_crop "$shots/fonts-boxes.png" "$rect" "$boxes_row"
            diff=$(e2e_image_diff "$boxes_row" "$row") || diff=0
            e2e_assert "covered: row $r is drawn from the desktop's faces, not as boxes ($diff pixels differ)" \
                [ "$diff" -gt 0 ]
        else
            e2e_crop "$shots/fonts-plain.png" "$rect" "$plain_row"
            diff=$(e2e_image_diff "$plain_row" "$row") || diff="not comparable"
            e2e_assert_eq 0 "$diff" "covered: row $r, '$title', is as on the demo medium (differing pixels)"
        fi
    done
fi

e2e_finish
