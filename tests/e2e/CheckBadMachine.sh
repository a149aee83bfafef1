#!/usr/bin/env bash
# What a player's machine can do to the game, one case a run:
#   CheckBadMachine.sh CASE MAKEOVER SOURCE_DIR [EMULATOR…]
# Each case lets the bot play a level on a data folder or content the machine
# has spoiled, and checks that the game goes on (the level is won, exit 0),
# says what went wrong in a clear log line, and keeps what the player had.
# The full disk and the read-only folder are real ones (a small tmpfs, a
# read-only bind mount) in a mount namespace of the test's own; where the
# machine allows no namespaces those two are skipped (exit 77).
set -euo pipefail
case_name=$1 binary=$2 source=$3
shift 3
# A cross build's binary runs through its emulator.
emulator=("$@")
game() { "${emulator[@]}" "$binary" "$@"; }
work=$(mktemp -d "${TMPDIR:-/tmp}/makeover-bad-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work XDG_DATA_HOME=$work/xdg
unset MAKEOVER_CONTENT_DIR
data=$work/data
mkdir -p "$data"

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- output:"
  cat "$work/out.txt" 2>/dev/null | tail -60
  trap - EXIT
  echo "(files kept in $work)"
  exit 1
}
# play STAGE [runner…]: the bot plays that stage on the data folder; the output goes to out.txt.
play() {
  local stage=$1
  shift
  local code=0
  "$@" "${emulator[@]}" "$binary" --headless --autoplay --level "$stage" --data-dir "$data" >"$work/out.txt" 2>&1 || code=$?
  [[ $code == 0 ]] || fail "the run exited with $code"
  grep -q "autoplay: 1 of 1 level(s) won" "$work/out.txt" || fail "the level was not won"
}
says() { grep -qE -- "$1" "$work/out.txt" || fail "no line matching: $1"; }
no_temporaries() {
  local left
  left=$(find "$1" -maxdepth 1 -name '.*.??????' -type f)
  [[ -z "$left" ]] || fail "temporary files left: $left"
}
# An overlay content root holding the spoiled files, in front of the game's own.
overlay() {
  mkdir -p "$work/overlay"
  export MAKEOVER_CONTENT_DIR="$work/overlay:$(dirname "$(dirname "$binary")")/content:$source/content"
}
namespaces() {
  unshare --user --map-root-user --mount true 2>/dev/null || { echo "no mount namespaces here: skipped"; exit 77; }
}
# Runs the rest of its arguments as root of a new user and mount namespace.
in_namespace() { unshare --user --map-root-user --mount "$@"; }

case $case_name in
full_disk)
  namespaces
  play 0
  cp "$data/prefs.json" "$work/before.json"
  # The folder on a small file system, filled to the last block.
  cat >"$work/full.sh" <<EOF
set -e
mount -t tmpfs -o size=512k tmpfs "$work/mnt"
cp -a "$data/." "$work/mnt/"
dd if=/dev/zero of="$work/mnt/filler" bs=4k 2>/dev/null || true
"\$@" --data-dir "$work/mnt"
cp -a "$work/mnt/." "$work/after/"
EOF
  mkdir -p "$work/mnt" "$work/after"
  code=0
  in_namespace bash "$work/full.sh" "${emulator[@]}" "$binary" --headless --autoplay --level 1 >"$work/out.txt" 2>&1 || code=$?
  [[ $code == 0 ]] || fail "the run exited with $code"
  says "autoplay: 1 of 1 level\(s\) won"
  says "\[SaveData\] Exception: GameData cannot write .*: No space left on device"
  # A write that found room (the game frees some as it replaces its files) is
  # a whole new file; the others left the old one.
  unlocked=$(game save dump "$work/after/GameData.gd" | grep -c '"isUnlocked": true') ||
    fail "the save does not read after a full disk"
  (( unlocked >= 2 )) || fail "the save lost progress on a full disk ($unlocked stages unlocked)"
  python3 - "$work/before.json" "$work/after/prefs.json" <<'EOF' || fail "the preferences lost a value on a full disk"
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:])
assert all(k in after for k in before), (before, after)
EOF
  no_temporaries "$work/after"
  # Space again: the next run saves the next level's win on top of the first.
  play 1
  game save dump "$data/GameData.gd" | grep -c '"isUnlocked": true' | grep -qx 3 || fail "the later save lacks a win"
  ;;
read_only_folder)
  namespaces
  play 0
  cp "$data/GameData.gd" "$work/before.gd"
  cat >"$work/ro.sh" <<EOF
set -e
mount --bind "$data" "$data"
mount -o remount,bind,ro "$data"
exec "\$@"
EOF
  play 1 in_namespace bash "$work/ro.sh"
  says "\[SaveData\] Exception: GameData cannot create a temporary file for .*GameData.gd: Read-only file system"
  says "\[Log\] cannot open log file"
  cmp -s "$work/before.gd" "$data/GameData.gd" || fail "the save changed in a read-only folder"
  ;;
save_is_folder)
  mkdir -p "$data/GameData.gd"
  echo "the player's own" >"$data/GameData.gd/note.txt"
  play 0
  says "\[LoadData\]: Exception: GameData .*GameData.gd: is a folder, not a file"
  says "\[SaveData\] skipped: .*GameData.gd could not be read at start and is kept as it is"
  [[ "$(cat "$data/GameData.gd/note.txt")" == "the player's own" ]] || fail "the folder's contents changed"
  no_temporaries "$data"
  ;;
truncated_level)
  play 0
  overlay
  mkdir -p "$work/overlay/levels"
  head -c 12000 "$source/content/levels/Level_2.level.json" >"$work/overlay/levels/Level_2.level.json"
  play 1
  says "\[Content\] levels/Level_2.level.json: broken JSON at byte 12001"
  says "\[LevelManager\] trying Level_1 instead"
  game save dump "$data/GameData.gd" | grep -c '"isUnlocked": true' | grep -qx 3 || fail "a win was lost"
  ;;
sound_does_not_decode)
  overlay
  mkdir -p "$work/overlay/Resources/Sounds/GamePlay"
  head -c 4000 /dev/urandom >"$work/overlay/Resources/Sounds/sfx_intro.ogg"
  { printf 'OggS'; head -c 4000 /dev/urandom; } >"$work/overlay/Resources/Sounds/GamePlay/xit_bot_rua_mat.ogg"
  play 0
  says "\[Audio\] cannot read clip Resources/Sounds/sfx_intro.ogg: not an Ogg Vorbis stream"
  says "\[Audio\] cannot read clip Resources/Sounds/GamePlay/xit_bot_rua_mat.ogg"
  # Only the spoiled ones are silent: the overlay hides none of the others.
  if grep -q "There is no sound file with the name \[item_tren_troi_roi_xuong\]" "$work/out.txt"; then
    fail "a sound the overlay does not hold went missing"
  fi
  ;;
picture_does_not_decode)
  overlay
  mkdir -p "$work/overlay/sprites/level" "$work/overlay/sprites/ui"
  echo "<svg broken" >"$work/overlay/sprites/level/sparkle.svg"
  head -c 3000 /dev/urandom >"$work/overlay/sprites/level/black.svg"
  { printf '\x89PNG\r\n\x1a\n'; head -c 3000 /dev/urandom; } >"$work/overlay/sprites/ui/star_off.png"
  code=0
  game --headless --autoplay --level 0 --data-dir "$data" --screenshot "$work/shot.png" >"$work/out.txt" 2>&1 || code=$?
  [[ $code == 0 ]] || fail "the run exited with $code"
  says "autoplay: 1 of 1 level\(s\) won"
  says "\[Render\] missing picture sprites/level/sparkle.svg \(not an SVG picture"
  [[ -s "$work/shot.png" ]] || fail "no screenshot"
  ;;
unknown_language)
  cat >"$data/prefs.json" <<'EOF'
{"CurrentLanguage": {"type": "string", "value": "Klingon"},
 "Music": {"type": "int", "value": 0}, "isFirstOpen": {"type": "int", "value": 0}}
EOF
  play 0
  says "\[Localization\] the stored language \"Klingon\" has no table; playing in English"
  python3 - "$data/prefs.json" <<'EOF' || fail "the preferences lost a value"
import json, sys
p = json.load(open(sys.argv[1]))
assert p["CurrentLanguage"]["value"] == "Klingon" and p["Music"]["value"] == 0, p
EOF
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok ($case_name)"
