# Sourced by the test scripts. The tests write many small databases: on a memory file system
# their syncs do not wait for the disk. A TMPDIR already set is kept.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR="$(mktemp -d /dev/shm/corv-tests-XXXXXX)"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
