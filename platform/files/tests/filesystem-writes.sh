#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every writer of the program on one kind of file system: the settings save,
# kestrune-qr writing one file and a batch, and the label PDF.  On a file
# system the user may write to each must write whole files that read back;
# on a read-only one each must refuse, say why and leave the old file.  Then
# writers are killed (SIGKILL) in the middle: no file may be half written,
# and once the next run has written there no temporary may be left.
#
# usage: filesystem-writes.sh KIND WORK
#   KIND  disk (WORK's own file system), tmpfs, fat (a FAT image through
#         FUSE, fusefat), bindfs (bindfs --chmod-deny), readonly (a read-only
#         bind mount)
#   WORK  an empty folder of the test's own
# The programs come in $tool, $readback, $settings_writer and $pdf_writer.
# The mounts need root and a mount namespace of the caller's own (unshare
# -m), FUSE needs /dev/fuse.  Prints one line per check, "ok NAME" or
# "FAIL NAME: why", or a single "skip REASON"; the exit status is 0 unless
# the set-up itself broke.
set -u
kind=$1
work=$2
src=$work/src
mnt=$work/mnt
mkdir -p "$src" "$mnt"
export QT_QPA_PLATFORM=offscreen
# Folders of the run's own, so that nothing of the user's changes a result.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

skip() {
  echo "skip $*"
  exit 0
}
pass() { echo "ok $1"; }
fail() { echo "FAIL $1: $2"; }
# check NAME WHY COMMAND...: ok when the command succeeds.
check() {
  local name=$1 why=$2
  shift 2
  if "$@" > /dev/null 2>&1; then pass "$name"; else fail "$name" "$why"; fi
}

mounted=
cleanup() {
  if [ -n "$mounted" ]; then
    umount "$mnt" 2> /dev/null || fusermount -u "$mnt" 2> /dev/null || umount -l "$mnt"
  fi
}
trap cleanup EXIT

need_root() { [ "$(id -u)" = 0 ] || skip "$kind needs root to mount"; }
need_fuse() {
  command -v "$1" > /dev/null || skip "$1 is not installed (scripts/install-deps test)"
  { exec 9<> /dev/fuse; } 2> /dev/null || skip "FUSE is not usable here (/dev/fuse cannot be opened)"
  exec 9>&-
}

# The old files every writer replaces, in folder $1.
"$tool" -o "$work/old.png" OLD-CODE || exit 1
old_conf=$(printf '; mine\n[General]\nBoardCatalog=old\nBoardUserId=old\n')
prepare() {
  printf '%s\n' "$old_conf" > "$1/kestrune.conf"
  cp "$work/old.png" "$1/code.png"
  mkdir -p "$1/batch"
  cp "$work/old.png" "$1/batch/2.png"
  printf '%%PDF-old\n' > "$1/label.pdf"
}

writable=yes
case $kind in
  disk)
    mnt=$src
    prepare "$mnt"
    ;;
  tmpfs)
    need_root
    mount -t tmpfs -o size=64m tmpfs "$mnt" || skip "cannot mount a tmpfs"
    mounted=yes
    prepare "$mnt"
    ;;
  fat)
    need_fuse fusefat
    command -v mkfs.fat > /dev/null || skip "mkfs.fat is not installed (dosfstools)"
    truncate -s 64M "$work/fat.img" && mkfs.fat "$work/fat.img" > /dev/null || exit 1
    fusefat -o rw+ "$work/fat.img" "$mnt" > /dev/null 2>&1 || skip "fusefat cannot mount here"
    mounted=yes
    prepare "$mnt"
    ;;
  bindfs)
    need_fuse bindfs
    # A user's FUSE mount may not let others in (fuse.conf's user_allow_other).
    others=()
    [ "$(id -u)" = 0 ] || others=(--no-allow-other)
    bindfs "${others[@]}" --chmod-deny "$src" "$mnt" || skip "bindfs cannot mount here"
    mounted=yes
    prepare "$mnt"
    ;;
  readonly)
    need_root
    prepare "$src"
    mount --bind "$src" "$mnt" && mounted=yes && mount -o remount,bind,ro "$mnt" ||
      skip "cannot make a read-only bind mount"
    writable=no
    ;;
  *)
    echo "filesystem-writes.sh: unknown kind $kind" >&2
    exit 2
    ;;
esac

# What the file system refuses, as the program sees it.
probe=$(python3 - "$mnt" 2> /dev/null << 'EOF'
import errno, os, sys
d = sys.argv[1]
for name, flags in (("O_TMPFILE", os.O_TMPFILE | os.O_WRONLY),):
    try:
        os.close(os.open(d, flags, 0o644)); print(name, "works", end="; ")
    except OSError as e:
        print(name, errno.errorcode[e.errno], end="; ")
try:
    fd = os.open(d + "/.probe", os.O_CREAT | os.O_WRONLY, 0o644)
    try:
        os.fchmod(fd, 0o600); print("fchmod works")
    except OSError as e:
        print("fchmod", errno.errorcode[e.errno])
    os.close(fd); os.unlink(d + "/.probe")
except OSError as e:
    print("create", errno.errorcode[e.errno])
EOF
)
echo "info $kind: ${probe:-no python3 to probe}"

no_temporaries() {
  # Nothing hidden and no lock left in the folders written to.
  [ -z "$(find "$mnt" -mindepth 1 \( -name '.*' -o -name '*.lock' \) -print -quit)" ]
}

# --- each writer once -------------------------------------------------------
lines=$(for i in $(seq 1 20); do printf 'WO-0308001000032%03d\n' "$i"; done)
settings_out=$("$settings_writer" "$mnt/kestrune.conf" BoardCatalog=new BoardUserId=new)
settings_status=$?
"$tool" -o "$mnt/code.png" NEW-CODE 2> "$work/single.err"
single_status=$?
"$tool" -o "$mnt/new.png" NEW-FILE 2> "$work/new.err"
new_status=$?
printf '%s\n' "$lines" | "$tool" --batch -o "$mnt/batch/%n.png" 2> "$work/batch.err"
batch_status=$?
pdf_out=$("$pdf_writer" "$mnt/label.pdf")
pdf_status=$?

if [ $writable = yes ]; then
  check settings-saved "$settings_out" [ $settings_status = 0 ]
  check settings-merged "the file is not the old one with the two keys set" \
    [ "$(cat "$mnt/kestrune.conf")" = "$(printf '; mine\n[General]\nBoardCatalog=new\nBoardUserId=new')" ]
  check single-written "$(cat "$work/single.err")" [ $single_status = 0 ]
  check single-reads-back "code.png does not read NEW-CODE" \
    [ "$("$readback" "$mnt/code.png")" = NEW-CODE ]
  check new-file-reads-back "$(cat "$work/new.err")" [ "$("$readback" "$mnt/new.png")" = NEW-FILE ]
  check batch-written "$(cat "$work/batch.err")" [ $batch_status = 0 ]
  files=()
  for i in $(seq 1 20); do files+=("$mnt/batch/$i.png"); done
  check batch-reads-back "the batch's files do not carry their lines" \
    [ "$("$readback" "${files[@]}")" = "$lines" ]
  check pdf-written "$pdf_out" [ $pdf_status = 0 ]
  check pdf-whole "label.pdf is no whole PDF" \
    sh -c 'head -c 8 "$0" | grep -q "%PDF-1" && tail -c 16 "$0" | grep -q "%%EOF"' "$mnt/label.pdf"
else
  # Each says why, and every old file stays as it was.
  check settings-refused "$settings_out" [ $settings_status = 1 ]
  check settings-reason "$settings_out" grep -q 文件系统是只读的 <<< "$settings_out"
  check settings-kept "the file changed" [ "$(cat "$mnt/kestrune.conf")" = "$old_conf" ]
  check single-refused "status $single_status" [ $single_status = 1 ]
  check single-reason "$(cat "$work/single.err")" grep -q 'Read-only file system' "$work/single.err"
  check single-kept "code.png changed" cmp "$work/old.png" "$mnt/code.png"
  check new-file-refused "status $new_status" [ $new_status = 1 ]
  check batch-refused "status $batch_status" [ $batch_status = 1 ]
  check batch-reason "$(cat "$work/batch.err")" grep -q 'line 1: cannot write .*Read-only file system' \
    "$work/batch.err"
  check batch-kept "batch/2.png changed" cmp "$work/old.png" "$mnt/batch/2.png"
  check pdf-refused "$pdf_out" [ $pdf_status = 1 ]
  check pdf-reason "$pdf_out" grep -q 文件系统是只读的 <<< "$pdf_out"
  check pdf-kept "label.pdf changed" [ "$(cat "$mnt/label.pdf")" = '%PDF-old' ]
fi
check no-temporaries "$(find "$mnt" -mindepth 1 \( -name '.*' -o -name '*.lock' \) | head -3)" \
  no_temporaries
[ $writable = yes ] || exit 0

# --- killed in the middle -----------------------------------------------------
# A batch of large codes over files that exist (a named temporary each) and
# into a new folder (unnamed files where the file system has them), killed
# at a fifth, half and four fifths of the time a whole run takes.  fusefat
# cuts a long name whose folder entries cross a cluster's end (the 31st file
# of a new folder), so its folders get 20 files.
count=200
[ "$kind" = fat ] && count=20
long=$(for i in $(seq 1 "$count"); do printf 'KILLED-BATCH-LINE-%03d\n' "$i"; done)
mkdir -p "$mnt/killed"
start=$(date +%s%N)
printf '%s\n' "$long" | "$tool" --batch -s 12 -o "$mnt/killed/%n.png" 2> /dev/null
whole=$((($(date +%s%N) - start) / 1000))
left=0
half=0
for part in 2 5 8; do
  for folder in killed "fresh$part"; do
    mkdir -p "$mnt/$folder"
    printf '%s\n' "$long" | "$tool" --batch -s 12 -o "$mnt/$folder/%n.png" 2> /dev/null &
    pid=$!
    # The moment of the kill, not a wait for something to happen.
    sleep "$(awk -v us=$whole -v p=$part 'BEGIN { printf "%.6f", us * p / 10 / 1e6 }')"
    kill -KILL $pid 2> /dev/null
    wait $pid 2> /dev/null
    left=$((left + $(find "$mnt/$folder" -name '.*' | wc -l)))
    for i in $(seq 1 "$count"); do
      f=$mnt/$folder/$i.png
      [ -e "$f" ] || continue
      [ "$("$readback" "$f" 2> /dev/null)" = "$(printf 'KILLED-BATCH-LINE-%03d' "$i")" ] ||
        half=$((half + 1))
    done
  done
done
echo "info $kind: a whole batch of $count took $((whole / 1000)) ms; the killed ones left $left temporaries"
check killed-batch-whole "$half files were not whole" [ $half = 0 ]
# The next run that makes a named temporary in each folder (replacing a
# file; on a file system without O_TMPFILE any write) removes what the killed
# ones left.
for folder in "$mnt"/killed "$mnt"/fresh*; do
  cp "$work/old.png" "$folder/next.png"
  "$tool" -o "$folder/next.png" NEXT
done
check killed-batch-cleaned "$(find "$mnt" -mindepth 1 -name '.*' | head -3)" no_temporaries

# Saves of the settings killed while they run: all keys old or all new.
mixed=0
for delay in 0.02 0.05 0.1 0.2; do
  "$settings_writer" "$mnt/kestrune.conf" --loop BoardCatalog BoardUserId > /dev/null &
  pid=$!
  sleep "$delay"
  kill -KILL $pid 2> /dev/null
  wait $pid 2> /dev/null
  catalog=$(sed -n 's/^BoardCatalog=//p' "$mnt/kestrune.conf")
  user=$(sed -n 's/^BoardUserId=//p' "$mnt/kestrune.conf")
  [ -n "$catalog" ] && [ "$catalog" = "$user" ] || mixed=$((mixed + 1))
done
check killed-save-whole "$mixed saves left the keys mixed" [ $mixed = 0 ]
"$settings_writer" "$mnt/kestrune.conf" BoardCatalog=last > /dev/null
check killed-save-cleaned "$(find "$mnt" -mindepth 1 \( -name '.*' -o -name '*.lock' \) | head -3)" \
  no_temporaries
exit 0
