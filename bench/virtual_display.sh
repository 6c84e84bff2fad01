# Sourced by the window benchmarks: starts a virtual X server on the first
# free display number from 90 and sets `display` (":N") and `server` (its
# process id). The caller stops it, in its EXIT trap.
start_virtual_display() {
  local number=90
  while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  display=:$number
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  sleep 0.5
}
