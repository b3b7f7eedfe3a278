#!/usr/bin/env python3
"""A stand-in for the backend on a free loopback port, for what the real one never does.

    stand-in-backend.py PORT_FILE

Answers GET /tsl/project with a record that turns ads off and leaves one placement (LevelFailed,
off), and POST /review/add with 200 and a body that claims gzip and is not, which the game's
transfer cannot decode.
"""
import http.server
import json
import os
import sys

PROJECT = {
    "ProjectConfig": {"IsShowAdsEnabled": False, "IsTestAdsEnabled": True, "IsLogsEnabled": True},
    "AdPlacements": [{"IsEnabled": False, "PlacementName": "LevelFailed"}],
}


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, body, headers=()):
        self.send_response(200)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.answer(json.dumps(PROJECT).encode(), [("Content-Type", "application/json")])

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer(b"this is not gzip", [("Content-Encoding", "gzip")])


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1] + ".tmp", "w") as port:
    port.write(str(server.server_address[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
