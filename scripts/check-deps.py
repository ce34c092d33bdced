#!/usr/bin/env python3
"""Fails when the build used a file from the system that no package in scripts/install-deps.sh
provides, counting everything those packages depend on and the essential packages every Debian
system has. Such a build passes on a machine where the package happens to be installed for
another reason, and stops on a fresh one.

    scripts/check-deps.py [build folder]      default build/; run it after a Ninja build

The files looked at: the files CMake found that the build rules use (absolute paths in
CMakeCache.txt), the CMake package configs it loaded and every file they name (a config stops
configuring when one of them is missing), the .pc files pkg-config read, the headers the
compiler read (ninja's dependency log), and the libraries the built programs and plugins load
(ldd). Files no package owns, such as our own build outputs, are left out.
"""
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def cache_files(build, cache):
    """Cache values (split at ';') that are files the build rules name. A file a find module found
    but nothing uses, such as an optional library that happens to be installed, is not needed."""
    found = set()
    for line in cache:
        if line.startswith(("#", "//")) or "=" not in line:
            continue
        for value in line.split("=", 1)[1].split(";"):
            if value.startswith("/") and os.path.isfile(value):
                found.add(value)
    rules = ""
    for name in ("build.ninja", os.path.join("CMakeFiles", "rules.ninja")):
        path = os.path.join(build, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                rules += f.read()
    return {path for path in found if path in rules}


IMPORT_UP = 'get_filename_component(_IMPORT_PREFIX "${_IMPORT_PREFIX}" PATH)'
PACKAGE_PREFIX = re.compile(r'get_filename_component\(PACKAGE_PREFIX_DIR "\$\{CMAKE_CURRENT_LIST_DIR\}/([^"]*)" ABSOLUTE\)')
NAMED = re.compile(r'\$\{(_IMPORT_PREFIX|PACKAGE_PREFIX_DIR)\}(/[^";$ )\n]*)')


def config_files(cache):
    """The package configs behind the <Name>_DIR entries, and the files they name with the prefix
    each config computes from its own location put back in."""
    files = set()
    for line in cache:
        match = re.match(r"^[A-Za-z0-9_.+-]+_DIR:PATH=(/.*)$", line)
        if not match or not os.path.isdir(match.group(1)):
            continue
        folder = match.group(1)
        configs = [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".cmake")]
        if not any(n.lower().endswith(("config.cmake", "-config.cmake")) for n in configs):
            continue
        texts = []
        for config in configs:
            with open(config, encoding="utf-8", errors="replace") as f:
                texts.append(f.read())
        text = "\n".join(texts)
        files.update(configs)
        # _IMPORT_PREFIX: the config's folder, one level up per such line of its targets file.
        import_prefix = folder
        for _ in range(max(t.count(IMPORT_UP) for t in texts)):
            import_prefix = os.path.dirname(import_prefix)
        relative = PACKAGE_PREFIX.search(text)
        package_prefix = os.path.normpath(os.path.join(folder, relative.group(1))) if relative else folder
        for variable, rest in NAMED.findall(text):
            path = (import_prefix if variable == "_IMPORT_PREFIX" else package_prefix) + rest
            if os.path.isfile(path):
                files.add(path)
    return files


PKG_CONFIG_KEYWORDS = {"REQUIRED", "QUIET", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH", "IMPORTED_TARGET", "GLOBAL"}


def pkg_config_files(cache):
    """The .pc files behind pkg_check_modules (each call's modules are in the cache)."""
    modules = set()
    for line in cache:
        match = re.match(r"^__pkg_config_arguments_[^:]*:INTERNAL=(.*)$", line)
        if match:
            modules.update(re.split(r"[<>=]", item)[0] for item in match.group(1).split(";")
                           if item and item not in PKG_CONFIG_KEYWORDS)
    if not modules:
        return set()
    out = run(["pkg-config", "--path", *sorted(modules)]).stdout
    return {os.path.normpath(path) for path in out.split() if os.path.isfile(path)}


def header_files(build):
    """The headers the compiler read, from ninja's dependency log."""
    out = run(["ninja", "-C", build, "-t", "deps"]).stdout
    return {os.path.normpath(line.strip()) for line in out.splitlines()
            if line.startswith("    /")}


def loaded_libraries(build):
    """The libraries the built programs and plugins load; fails on one that is not found."""
    programs = []
    for folder, _, names in os.walk(build):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not (os.access(path, os.X_OK) or ".so" in name):
                continue
            try:
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        programs.append(path)
            except OSError:
                pass
    libraries, missing = set(), []
    if not programs:
        return libraries
    program = None
    for line in run(["ldd", *programs]).stdout.splitlines():
        if not line.startswith(("\t", " ")):
            program = line.rstrip(":")
            continue
        line = line.strip()
        if "=> not found" in line:
            missing.append(f"{program}: {line.split()[0]}")
            continue
        match = re.search(r"(?:=> )?(/\S+) \(0x", line)
        if match:
            libraries.add(match.group(1))
    if missing:
        sys.exit("check-deps: built programs load libraries this machine does not have:\n  "
                 + "\n  ".join(sorted(missing)[:20]))
    return libraries


def spellings(path):
    """dpkg records some files under /lib, /bin, /sbin and others under /usr (merged /usr)."""
    for top in ("/lib/", "/lib64/", "/bin/", "/sbin/"):
        if path.startswith("/usr" + top):
            return {path, path[len("/usr"):]}
        if path.startswith(top):
            return {path, "/usr" + path}
    return {path}


def owners_of(files):
    """file -> the packages that ship it (under any of its spellings)."""
    queried = {}
    for path in files:
        for spelling in spellings(path):
            queried.setdefault(spelling, path)
    owners = defaultdict(set)
    names = sorted(queried)
    for start in range(0, len(names), 2000):
        out = run(["dpkg-query", "-S", *names[start:start + 2000]]).stdout
        for line in out.splitlines():
            if line.startswith("diversion by") or ": /" not in line:
                continue
            packages, path = line.split(": /", 1)
            path = "/" + path
            if path not in queried:
                continue
            for package in packages.split(", "):
                owners[queried[path]].add(package.split(":")[0])
    return owners


def listed_packages():
    out = run([os.path.join(ROOT, "scripts", "install-deps.sh"), "--list"], check=True).stdout
    return sorted(set(out.split()))


def allowed_packages(work):
    """The listed packages, the essential ones, and everything they depend on. apt-cache is pointed
    at an empty package-list folder so that it reads only dpkg's record of what is installed: every
    file checked belongs to an installed package, and so the dependencies the installed versions
    declare are the ones that count. That needs no apt-get update (the lists may be missing or
    stale) and answers in a second instead of parsing every list of the archive."""
    packages = listed_packages()
    essential = run(["dpkg-query", "-W", "-f=${Essential} ${Package}\n"]).stdout
    base = [line.split()[1] for line in essential.splitlines() if line.startswith("yes ")]
    os.makedirs(os.path.join(work, "partial"))
    result = run(["apt-cache", "-o", f"Dir::State::Lists={work}", "depends", "--recurse",
                  "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks", "--no-replaces",
                  "--no-enhances", *packages, *base])
    if result.returncode != 0:
        sys.exit("check-deps: apt-cache depends failed: " + result.stderr.strip())
    allowed = {line.strip("<>").split(":")[0] for line in result.stdout.splitlines()
               if line and not line.startswith(" ")}
    absent = sorted(set(packages) - allowed)
    if absent:
        sys.exit("check-deps: these packages from scripts/install-deps.sh are not installed; run it first: "
                 + " ".join(absent))
    return allowed


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    cache_path = os.path.join(build, "CMakeCache.txt")
    if not os.path.isfile(cache_path) or not os.path.isfile(os.path.join(build, "build.ninja")):
        sys.exit(f"check-deps: no Ninja build in {build}; build first (scripts/test.sh)")
    with open(cache_path, encoding="utf-8", errors="replace") as f:
        cache = f.read().splitlines()

    files = (cache_files(build, cache) | config_files(cache) | pkg_config_files(cache)
             | header_files(build) | loaded_libraries(build))
    # A symlink's target is used too; an alternatives link is owned by no package while its target is.
    files |= {os.path.realpath(path) for path in files}
    owners = owners_of(files)
    with tempfile.TemporaryDirectory() as work:
        allowed = allowed_packages(work)

    # A file several packages ship is fine when any of them is allowed; group the rest by owner.
    unlisted = defaultdict(list)
    for path, packages in sorted(owners.items()):
        if not packages & allowed:
            unlisted[", ".join(sorted(packages))].append(path)
    if unlisted:
        print("check-deps: the build uses files from packages that scripts/install-deps.sh does not install:",
              file=sys.stderr)
        for packages, paths in sorted(unlisted.items()):
            print(f"  {packages} ({len(paths)} file{'' if len(paths) == 1 else 's'})", file=sys.stderr)
            for path in paths[:3]:
                print(f"    {path}", file=sys.stderr)
            if len(paths) > 3:
                print("    ...", file=sys.stderr)
        print("Add the package (or one that depends on it) to scripts/install-deps.sh.", file=sys.stderr)
        return 1
    used = set().union(*owners.values())
    print(f"check-deps: the {len(owners)} system files the build used come from {len(used)} packages,"
          " all installed by scripts/install-deps.sh")
    return 0


if __name__ == "__main__":
    sys.exit(main())
