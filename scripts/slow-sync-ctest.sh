#!/usr/bin/env bash
# Runs ctest with every fsync/fdatasync of the test programs held back
# SYNC_MS milliseconds (default 150), as a busy or slow device does. A test
# that expects a saved answer or file within a fixed number of frames, or
# at once, fails here on every run instead of now and then under load.
#   scripts/slow-sync-ctest.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
build=$1
shift
shim_dir=$(mktemp -d)
trap 'rm -rf "$shim_dir"' EXIT
cat > "$shim_dir/slow_sync.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void hold(void) {
  const char* ms = getenv("SYNC_MS");
  const long wait = ms != NULL ? atol(ms) : 150;
  struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
  nanosleep(&t, NULL);
}
int fsync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  hold();
  return real(fd);
}
int fdatasync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  hold();
  return real(fd);
}
C
cc -shared -fPIC -O1 -o "$shim_dir/slow_sync.so" "$shim_dir/slow_sync.c" -ldl
cd "$build"
# The sanitizers' runtime wants to come first; the shim only wraps two calls.
LD_PRELOAD="$shim_dir/slow_sync.so" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  ctest "$@"
