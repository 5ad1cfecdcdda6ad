"""Times cold starts, from spawning the program to its first-paint marker line on stdout.
corvane prints the phases of its start on the line before the marker (host moments, the
page's navigation timing and the marks of its start-up components); those of the median run
are shown under its figure.

Every start gets fresh HOME and XDG folders (and corvane a fresh copy next to an empty data
directory, or a copy of a given one), so no run profits from the web view's caches of an
earlier one.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 5


def place_data_key(data, home):
    # The books of a data folder D are sealed under the key kept beside it as "D.data-key";
    # the window looks for its key in the user's configuration folder.
    key = data.rstrip("/") + ".data-key"
    if not os.path.exists(key):
        return
    folder = os.path.join(home, ".config", "com.corvane.app")
    os.makedirs(folder, mode=0o700)
    target = shutil.copy(key, os.path.join(folder, "data-key"))
    os.chmod(target, 0o600)


def one_start(command, marker, extra_env, copy_executable, data=None):
    # A web process still closing may write into the folder as it goes.
    with tempfile.TemporaryDirectory(prefix="corvane-bench-", ignore_cleanup_errors=True) as root:
        home = os.path.join(root, "home")
        os.makedirs(home)
        program = command[0]
        if copy_executable:
            os.makedirs(os.path.join(root, "bin"))
            program = shutil.copy(command[0], os.path.join(root, "bin", os.path.basename(command[0])))
            # The web process extension (the native core) travels with the executable.
            extensions = os.path.join(os.path.dirname(command[0]), "web-extensions")
            if os.path.isdir(extensions):
                shutil.copytree(extensions, os.path.join(root, "bin", "web-extensions"))
            if data:
                shutil.copytree(data, os.path.join(root, "bin", "data"))
                place_data_key(data, home)
        env = {
            "PATH": os.environ["PATH"],
            "DISPLAY": os.environ["DISPLAY"],
            "XAUTHORITY": os.environ.get("XAUTHORITY", ""),
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": root,
            "NO_AT_BRIDGE": "1",
            **extra_env,
        }
        started = time.monotonic()
        # In a session of its own, so its web and network processes end with it and do not
        # take the processor from the next start.
        process = subprocess.Popen([program, *command[1:]], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        phases = ""
        try:
            for line in process.stdout:
                if marker in line:
                    return (time.monotonic() - started) * 1000, phases
                if "start-up phases" in line:
                    phases = line.split("ms from start:", 1)[1].strip(" |\n")
            raise RuntimeError(f"{program} ended without printing {marker!r}")
        finally:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def median_of(label, command, marker, extra_env=None, copy_executable=False, data=None):
    runs = [one_start(command, marker, extra_env or {}, copy_executable, data) for _ in range(RUNS)]
    times = [time_ms for time_ms, _ in runs]
    print(f"{label:<48} median {statistics.median(times):7.0f} ms   "
          f"(runs: {', '.join(f'{t:.0f}' for t in times)})", flush=True)
    phases = sorted(runs)[RUNS // 2][1]
    if phases:
        print(f"    {phases}", flush=True)


def main():
    corvane, floor = sys.argv[1], sys.argv[2]
    # Further arguments: data folders (a database, its data key beside it as D.data-key) to
    # start on as well.
    for data in sys.argv[3:]:
        median_of(f"corvane, database of {os.path.basename(data)}", [corvane], "first paint of /pos",
                  {"CORVANE_REPORT_FIRST_PAINT": "1"}, copy_executable=True, data=data)
    median_of("corvane, database, start to first paint of /pos", [corvane], "first paint of /pos",
              {"CORVANE_REPORT_FIRST_PAINT": "1"}, copy_executable=True)
    median_of("corvane, web view storage (WebAssembly core)", [corvane], "first paint of /pos",
              {"CORVANE_REPORT_FIRST_PAINT": "1", "CORVANE_STORAGE": "webview"},
              copy_executable=True)
    median_of("floor: bare WebKitGTK window, empty page", [floor], "floor: first paint")
    # corvane paints without GL compositing; the same bare window painting the same way.
    median_of("floor, without GL compositing", [floor, "--no-compositing"], "floor: first paint")


if __name__ == "__main__":
    main()
