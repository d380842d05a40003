# shellcheck shell=bash
# The media that the benchmarks start Pellomire from, each a staged copy of the
# demo medium (scripts/stage-medium) with one thing made big or changed.
# Sourced by scripts/bench; PELLOMIRE_SOURCE is the source tree.

# bench_stage_medium SRC DEST BINARY: DEST becomes a staged copy of SRC with
# BINARY as its program.
bench_stage_medium() {
    "$PELLOMIRE_SOURCE/scripts/stage-medium" --medium "$1" --binary "$3" "$2" >/dev/null
}

# bench_many_programs DEST COUNT: writes DEST/autorun.inf with COUNT programs
# (the demo's [autorun] section, then COUNT titles that all start office.sh).
bench_many_programs() {
    local dest=$1 count=$2
    awk -v count="$count" 'BEGIN {
        printf "[autorun]\r\nopen=autorun.sh\r\nicon=pellomire.ico\r\nlabel=Pellomire Demo\r\n\r\n"
        printf "[Pellomire]\r\nInfo.txt\r\n%d\r\nShadow\r\n", count
        for (i = 1; i <= count; i++) printf "Title=Program %03d;\r\nStart=office.sh;\r\n", i
    }' >"$dest/autorun.inf"
}

# bench_text FILE BYTES: writes a plain text of exactly BYTES bytes, lines of
# words of varying length ended by CR LF, as an author's long text would be.
bench_text() {
    local file=$1 bytes=$2
    awk -v bytes="$bytes" 'BEGIN {
        split("the setup of this disc installs each program into its own folder and " \
              "leaves a short note on what it changed so that an uninstaller can undo it " \
              "later without asking questions about components settings or licences", word, " ")
        n = length(word); total = 0; line = 0
        while (total < bytes) {
            line++
            text = sprintf("%06d", line)
            for (k = 0; k < 9 + line % 5; k++) text = text " " word[(line * 7 + k * 3) % n + 1]
            text = text ".\r\n"
            printf "%s", text
            total += length(text)
        }
    }' | head -c "$bytes" >"$file"
}

# bench_script_titles DEST: the first three titles of DEST/autorun.inf (the
# demo's) in Chinese, Korean and Thai, which need faces beyond the program's
# fonts; the last three stay Latin.
bench_script_titles() {
    sed -i -e 's/^Title=Sound Studio;/Title=音乐工作室;/' -e 's/^Title=Photo Lab;/Title=사진 연구실;/' \
        -e 's/^Title=Office Suite;/Title=ชุดสำนักงาน;/' "$1/autorun.inf"
}
