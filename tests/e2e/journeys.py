"""The journeys: what a person does with Quorspan, step by step, found by accessible names."""

import base64
import os
import subprocess
from dataclasses import dataclass, field

from driver import App, StepFailed


@dataclass
class Context:
    binary: str
    server: str
    base_url: str
    display: str
    shots: str
    readme_shots: str
    key: str
    scratch: str
    apps: list = field(default_factory=list)

    def home(self, name):
        path = os.path.join(self.scratch, name)
        os.makedirs(path, exist_ok=True)
        return path

    def seed(self, home):
        """Stores the custom endpoint and its key as the app does when a user connects it."""
        app = App(self.binary, home, self.shots, self.display)
        env = app.environment()
        env["QUORSPAN_E2E_KEY"] = self.key
        done = subprocess.run([self.server, "seed", self.base_url], env=env, capture_output=True, text=True)
        if done.returncode != 0:
            raise StepFailed("seeding the provider failed: " + done.stderr.strip())

    def launch(self, home, name):
        app = App(self.binary, home, self.shots, self.display, name)
        self.apps.append(app)
        return app.start()

    def close_apps(self):
        for app in self.apps:
            app.kill()
        self.apps.clear()


def files_holding_key(folder, key):
    """Files below `folder` holding the key, a good part of either end of it, or its base64."""
    pieces = [key[:24].encode(), key[-24:].encode(), base64.b64encode(key.encode())]
    found = []
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as handle:
                    data = handle.read()
            except OSError:
                continue
            if any(piece in data for piece in pieces):
                found.append(path)
    return found


def start_window(context):
    """A fresh home: the window opens, titled Quorspan, and closes again."""
    home = context.home("start-window")
    app = context.launch(home, "start-window")
    app.find("frame", "Quorspan")
    app.screenshot("window")
    app.quit()


ALL = [start_window]
