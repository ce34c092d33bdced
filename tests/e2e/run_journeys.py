"""Runs the desktop journeys against the real window. Started by scripts/e2e.sh inside a private
D-Bus session with Xvfb, the accessibility bus, a throw-away keyring and the local provider."""

import argparse
import glob
import importlib
import os
import subprocess
import sys
import tempfile
import time
import traceback

import journeys


def all_journeys():
    """The first journeys, then each screen's own journeys from tests/e2e/journey_<screen>.py, in
    name order; each module lists its journeys in ALL."""
    found = list(journeys.ALL)
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "journey_*.py"))):
        found += importlib.import_module(os.path.splitext(os.path.basename(path))[0]).ALL
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--readme-shots", default="")
    parser.add_argument("--base-url", required=True)
    parser.add_argument("--only", default="")
    parser.add_argument("--shard", default="1/1",
                        help="k/n: run every n-th journey from the k-th, so n runs can share the list")
    args = parser.parse_args()

    context = journeys.Context(
        binary=os.path.join(args.build, "src/app/quorspan"),
        server=os.path.join(args.build, "tests/e2e_provider_server"),
        base_url=args.base_url,
        display=os.environ["DISPLAY"],
        shots=args.shots,
        readme_shots=args.readme_shots,
        key=os.environ["QUORSPAN_E2E_KEY"],
        scratch=tempfile.mkdtemp(prefix="quorspan-e2e-"),
    )
    shard, shards = (int(part) for part in args.shard.split("/"))
    if not 1 <= shard <= shards:
        parser.error(f"--shard {args.shard}: k must lie between 1 and n")
    passed = failed = 0
    for index, journey in enumerate(all_journeys()):
        if args.only and journey.__name__ != args.only:
            continue
        if not args.only and index % shards != shard - 1:
            continue
        started = time.monotonic()
        try:
            journey(context)
            # A journey whose window logged a binding loop or a QML error fails, whatever it saw.
            problems = [f"{app.log_path}: {line}" for app in context.apps for line in app.log_problems()]
            if problems:
                raise AssertionError("the app logged QML problems:\n" + "\n".join(problems))
            passed += 1
            print(f"PASS {journey.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception:
            failed += 1
            print(f"FAIL {journey.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            traceback.print_exc()
            for app in context.apps:
                app.screenshot("failed")
            print(f"screenshots and the app's log: {args.shots}", flush=True)
        finally:
            context.close_apps()
    leaks = journeys.files_holding_key(context.scratch, context.key)
    if leaks:
        failed += 1
        print("FAIL the test key was found outside the keyring in: " + ", ".join(leaks), flush=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
