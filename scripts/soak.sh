#!/usr/bin/env bash
# Soaks the sample game: plays it headless with the autopilot for HOURS simulated hours on a
# scratch preference store and data folder, and prints at each simulated hour the peak resident
# memory so far, the log's error lines so far and the sizes of the store and the analytics files.
# Ends with the growth of peak memory from hour 1 to the last hour against the 2 MB goal
# (docs/services.md, "Long runs").
#
#   scripts/soak.sh HOURS        HOURS: whole simulated hours, 1 or more
#
# Exit status: 0 when the run succeeded within the goal, 1 when it failed or grew beyond it, 2 for
# usage errors. SEASIDE names another executable than the release tree's (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 1 || ! $1 =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "usage: scripts/soak.sh HOURS   (whole simulated hours, 1 to 9999)" >&2
    exit 2
fi
hours=$1

seaside=${SEASIDE:-build/release/app/seaside}
if [[ -z ${SEASIDE:-} ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target seaside >/dev/null
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/seaside-soak.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

python3 - "$seaside" "$hours" "$scratch" <<'EOF'
import json, os, re, resource, subprocess, sys

seaside, hours, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
data = os.path.join(scratch, "data")
store = os.path.join(data, "seaside", "prefs.db")
analytics = os.path.join(data, "seaside", "analytics.jsonl")
report = os.path.join(scratch, "report.json")
frames_per_hour = 60 * 3600
goal_mb = 2.0

def size(*files):
    return sum(os.path.getsize(f) for f in files if os.path.exists(f))

def peak_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0

env = dict(os.environ, XDG_DATA_HOME=data)
command = [seaside, "play", "--headless", "--autopilot", "--seconds", str(hours * 3600),
           "--prefs", store, "--report", report]
print(f"soak: {hours} simulated hour(s) of the sample game: {' '.join(command)}", flush=True)
run = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                       errors="replace")
progress = re.compile(r"^seaside: (\d+) frames, ")
errors = 0
peaks = {}
for line in run.stderr:
    if "] [error] " in line:
        errors += 1
        sys.stderr.write(line)
    match = progress.match(line)
    if not match or int(match.group(1)) % frames_per_hour:
        continue
    hour = int(match.group(1)) // frames_per_hour
    try:
        peaks[hour] = peak_kb(run.pid)
    except OSError:
        continue  # already gone: the last hour is measured from its exit below
    print(f"hour {hour:3}: peak memory {peaks[hour] / 1024:6.1f} MB, {errors} error line(s), "
          f"store {size(store, store + '-wal') / 1024:.0f} KB, "
          f"analytics {size(analytics, analytics + '.1') / 1024:.0f} KB", flush=True)
status = run.wait()
# The peak of the whole run, measured by the kernel when it ended.
peaks[hours] = max(peaks.get(hours, 0), resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)

if status != 0 or not os.path.exists(report):
    print(f"soak: seaside ended with status {status}", flush=True)
    sys.exit(1)
with open(report) as f:
    summary = json.load(f)
growth = (peaks[hours] - peaks.get(1, peaks[hours])) / 1024
print(f"soak: {summary['frames']} frames, {summary['log']['error']} error line(s) in the report, "
      f"records dropped {summary['recordsDropped']}")
print(f"soak: peak memory {peaks.get(1, 0) / 1024:.1f} MB after hour 1, {peaks[hours] / 1024:.1f} MB after "
      f"hour {hours}: {growth:+.1f} MB ({'within' if growth <= goal_mb else 'beyond'} the {goal_mb:.0f} MB goal)")
sys.exit(0 if growth <= goal_mb and summary["log"]["error"] == 0 else 1)
EOF
