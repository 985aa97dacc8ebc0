#!/bin/sh
# Runs a test program on a private Xvfb display. Without xvfb-run or xdotool
# the test is skipped (exit 77), unless CI is set: then it fails.
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed" >&2
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done
# Xvfb has no sound card: SDL's dummy driver stands for a playback device.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
