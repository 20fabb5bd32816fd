#!/usr/bin/python3
"""Background cost of the running program, measured from the outside.

Runs inside a private X session (bench/run-background-bench.sh starts it). For each configuration and repetition:
a fresh HOME and runtime directory, the program started with --background, the time from exec to its tray icon
being mapped, a settle time, then a measuring window in which the program's CPU time, its wakeups (voluntary
context switches of all its threads), and the X server's CPU time are read from /proc; RSS and PSS come from
smaps_rollup at the end. Per-process counters keep other load on the machine out of the figures; medians over
the repetitions are printed.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CONFIGS = {
    # name: settings written before the start
    'on': '[General]\nprotectionEnabled=true\n',
    'off': '',
}


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def cpu_seconds(pid):
    # The scheduler's run time of every thread, in nanoseconds: far finer than the clock ticks of
    # /proc/<pid>/stat, which round a process that runs a few milliseconds a minute down to nothing.
    total = 0
    try:
        tids = os.listdir(f'/proc/{pid}/task')
    except OSError:
        return None
    for tid in tids:
        schedstat = read(f'/proc/{pid}/task/{tid}/schedstat')
        if schedstat:
            total += int(schedstat.split()[0])
    return total / 1e9


def wakeups(pid):
    total = 0
    try:
        tids = os.listdir(f'/proc/{pid}/task')
    except OSError:
        return None
    for tid in tids:
        for line in (read(f'/proc/{pid}/task/{tid}/status') or '').splitlines():
            if line.startswith('voluntary_ctxt_switches'):
                total += int(line.split()[1])
    return total


def smaps(pid):
    values = {}
    for line in (read(f'/proc/{pid}/smaps_rollup') or '').splitlines()[1:]:
        key, value = line.split(':', 1)
        values[key.strip()] = int(value.split()[0])
    return values


def shm_kib(pid):
    # Memory shared with the X server (MIT-SHM backing stores): System V segments or file descriptors that the
    # server created (/memfd:xorg).
    total, current = 0, None
    for line in (read(f'/proc/{pid}/smaps') or '').splitlines():
        parts = line.split()
        if parts and '-' in parts[0] and ':' not in parts[0]:
            current = parts[5] if len(parts) > 5 else ''
        elif line.startswith('Rss:') and current and (current.startswith('/SYSV') or current.startswith('/memfd:')):
            total += int(parts[1])
    return total


def xvfb_pid():
    # The session script starts the X server and then this script: they share the parent, which tells this
    # session's server apart from those of other sessions on the machine.
    parent = os.getppid()
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        cmd = (read(f'/proc/{pid}/cmdline') or '').split('\0')
        stat = read(f'/proc/{pid}/stat') or ''
        ppid = int(stat[stat.rindex(')') + 2:].split()[1]) if stat else -1
        if cmd and os.path.basename(cmd[0]) in ('Xvfb', 'Xorg') and ppid == parent:
            return int(pid)
    return None


def trayer_client():
    out = subprocess.run(['xdotool', 'search', '--classname', '^trayer$'], capture_output=True, text=True).stdout
    ids = [int(x) for x in out.split()]
    return (ids[0] >> 21) if ids else None


def tray_icon_mapped(pid, tray_client):
    out = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid)], capture_output=True,
                         text=True).stdout
    for wid in (int(x) for x in out.split()):
        tree = subprocess.run(['xwininfo', '-tree', '-id', str(wid)], capture_output=True, text=True).stdout
        for line in tree.splitlines():
            if 'Parent window id:' in line:
                parent = int(line.split(':', 1)[1].split()[0], 16)
                if tray_client is not None and parent >> 21 == tray_client:
                    return True
    return False


def run_once(binary, config, settle, window, tray_client, server):
    tmp = tempfile.mkdtemp(prefix=f'glarewell-bench-{config}-')
    home, runtime = os.path.join(tmp, 'home'), os.path.join(tmp, 'runtime')
    os.makedirs(os.path.join(home, '.config/Brookvane'))
    os.makedirs(runtime, mode=0o700)
    if CONFIGS[config]:
        with open(os.path.join(home, '.config/Brookvane/GlarewellWindows.conf'), 'w') as f:
            f.write(CONFIGS[config])
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, '.config'),
               XDG_DATA_HOME=os.path.join(home, '.local/share'), XDG_CACHE_HOME=os.path.join(home, '.cache'),
               GLAREWELL_UPDATE_BASE_URL='', QT_QPA_PLATFORM='xcb')
    log = open(os.path.join(tmp, 'app.log'), 'w')
    t0 = time.monotonic()
    proc = subprocess.Popen([binary, '--background'], env=env, stdout=log, stderr=subprocess.STDOUT)
    startup = None
    while time.monotonic() - t0 < settle:
        if tray_icon_mapped(proc.pid, tray_client):
            startup = (time.monotonic() - t0) * 1000
            break
        time.sleep(0.01)
    while time.monotonic() - t0 < settle:
        time.sleep(0.05)
    c0, w0, x0, s0 = cpu_seconds(proc.pid), wakeups(proc.pid), cpu_seconds(server), time.monotonic()
    time.sleep(window)
    c1, w1, x1, s1 = cpu_seconds(proc.pid), wakeups(proc.pid), cpu_seconds(server), time.monotonic()
    mem = smaps(proc.pid)
    shm = shm_kib(proc.pid)
    server_mem = smaps(server)
    alive = proc.poll() is None
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    log.close()
    shutil.rmtree(tmp, ignore_errors=True)
    elapsed = s1 - s0
    if c0 is None or c1 is None or not alive:
        return None
    return dict(startup_ms=startup, cpu_pct=100.0 * (c1 - c0) / elapsed, wakeups_s=(w1 - w0) / elapsed,
                rss_mib=mem.get('Rss', 0) / 1024, pss_mib=mem.get('Pss', 0) / 1024, shm_mib=shm / 1024,
                xserver_cpu_pct=100.0 * (x1 - x0) / elapsed, xserver_rss_mib=server_mem.get('Rss', 0) / 1024)


def main():
    binary = os.path.abspath(sys.argv[1])
    configs = sys.argv[2].split(',') if len(sys.argv) > 2 else ['on', 'off']
    reps = int(os.environ.get('BENCH_REPS', '3'))
    settle = float(os.environ.get('BENCH_SETTLE', '10'))
    window = float(os.environ.get('BENCH_WINDOW', '30'))
    server = xvfb_pid()
    tray_client = trayer_client()
    if server is None or tray_client is None:
        print('needs the private X session with a tray host (bench/run-background-bench.sh)', file=sys.stderr)
        return 1
    # The X server's own idle cost, so that the program's share of it can be told apart.
    x0 = cpu_seconds(server)
    time.sleep(min(window, 10))
    idle_server = 100.0 * (cpu_seconds(server) - x0) / min(window, 10)
    results = {config: [] for config in configs}
    for rep in range(reps):
        for config in configs:
            result = run_once(binary, config, settle, window, tray_client, server)
            if result:
                results[config].append(result)
                print(f'# {config} run {rep + 1}: ' + json.dumps({k: round(v, 3) if v is not None else None
                                                                  for k, v in result.items()}), flush=True)
            else:
                print(f'# {config} run {rep + 1}: the program did not survive the run', flush=True)
    load = read('/proc/loadavg').split()[:3]
    print(f'\nmedians of {reps} runs; settle {settle:.0f} s, window {window:.0f} s; load average {" ".join(load)}; '
          f'X server alone {idle_server:.3f} % CPU')
    keys = ['startup_ms', 'cpu_pct', 'wakeups_s', 'rss_mib', 'pss_mib', 'shm_mib', 'xserver_cpu_pct',
            'xserver_rss_mib']
    print('| protection | start-up to tray icon ms | CPU % of one core | wakeups/s | RSS MiB | PSS MiB | '
          'shared-memory MiB | X server CPU % | X server RSS MiB |')
    print('|---|---|---|---|---|---|---|---|---|')
    for config, runs in results.items():
        cells = []
        for key in keys:
            values = [r[key] for r in runs if r[key] is not None]
            cells.append(f'{statistics.median(values):.3f}' if values else 'n/a')
        print(f'| {config} | ' + ' | '.join(cells) + ' |')
    return 0


if __name__ == '__main__':
    sys.exit(main())
