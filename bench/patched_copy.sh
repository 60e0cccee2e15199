# patched_copy DIR [PATCH]: the tracked sources the program is built from,
# copied into DIR/src, with PATCH applied; stops the calling bench where the
# patch no longer applies (what it takes out was changed: make it anew).
# Sourced by the start-up measures' benches, from the project's root.
patched_copy() {
  rm -rf "$1" && mkdir -p "$1/src"
  git ls-files -z -- CMakeLists.txt app quiz tools resources cmake |
    tar --null -T - -cf - | tar -xf - -C "$1/src"
  if [ -n "${2:-}" ] && ! (cd "$1/src" && patch -p1 --quiet --no-backup-if-mismatch) <"$2"; then
    echo "$(basename "$0"): $2 does not apply to the sources as they are" >&2
    exit 1
  fi
}
