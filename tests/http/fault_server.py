#!/usr/bin/env python3
"""A web server for the faults a real one will not make on demand.

The path names the fault, then its numbers; its last element is the file name the client
shows. Bodies are the test pattern: byte i is i % 251. Every loop is bounded: a slow body ends after its size or
when the client goes, and the server ends by itself after an idle time or its lifetime.

  /len0/NAME                 200 with Content-Length 0
  /chunked/N/NAME            200, chunked, the whole body of N bytes and its last chunk
  /chunked-cut/N/M/NAME      chunked, the connection reset after M of N bytes
  /close/N/NAME              200 without length or chunks: the body ends with the connection
  /short/N/M/NAME            Content-Length N, M bytes, then a normal close
  /cut/N/M/NAME              Content-Length N, M bytes, then the connection reset
  /slow/N/MS/NAME            Content-Length N, 1024 bytes every MS milliseconds
  /html200/NAME              an HTML "404" page with status 200
  /status/CODE/NAME          that status with an HTML page
  /auth/N/NAME               N bytes only with Basic credentials user:secret, else 401
"""
import argparse
import base64
import os
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse

MAX_SIZE = 256 * 1024 * 1024
MAX_SLOW_SECONDS = 120
USER, PASSWORD = "user", "secret"
REASONS = {200: "OK", 401: "Unauthorized", 403: "Forbidden", 404: "Not Found", 500: "Internal Server Error",
           503: "Service Unavailable"}


BLOCK = bytes(range(251))


def pattern(start, count):
    offset = start % 251
    repeated = BLOCK * ((offset + count) // 251 + 1)
    return repeated[offset:offset + count]


def html_page(code):
    return ("<html><head><title>%d %s</title></head><body><h1>%d %s</h1></body></html>\r\n"
            % (code, REASONS.get(code, "Error"), code, REASONS.get(code, "Error"))).encode()


last_request = time.monotonic()


class Handler(socketserver.StreamRequestHandler):
    timeout = 30

    def head(self, code, headers):
        lines = ["HTTP/1.1 %d %s" % (code, REASONS.get(code, "Status"))]
        lines += ["%s: %s" % pair for pair in headers]
        lines += ["Connection: close", "", ""]
        self.wfile.write("\r\n".join(lines).encode())

    def send_all(self, data, step=65536):
        for i in range(0, len(data), step):
            self.wfile.write(data[i:i + step])

    def handle(self):
        global last_request
        request_line = self.rfile.readline(8192).decode("latin-1").strip()
        headers = {}
        for _ in range(100):
            line = self.rfile.readline(8192).decode("latin-1")
            if line in ("\r\n", "\n", ""):
                break
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        last_request = time.monotonic()
        parts = request_line.split()
        if len(parts) < 2:
            return
        elements = [e for e in urllib.parse.urlsplit(parts[1]).path.split("/") if e]
        numbers = [int(e) for e in elements[1:-1] if e.isdigit()]
        if not elements:
            return self.head(404, [("Content-Length", "0")])
        size = min(numbers[0] if numbers else 1000, MAX_SIZE)
        second = min(numbers[1] if len(numbers) > 1 else size // 2, size)
        fault = elements[0]
        try:
            self.serve(fault, elements, size, second, headers)
        except (BrokenPipeError, ConnectionResetError, socket.timeout):
            pass

    def serve(self, fault, elements, size, at, headers):
        if fault == "len0":
            self.head(200, [("Content-Length", "0")])
        elif fault == "chunked":
            self.head(200, [("Transfer-Encoding", "chunked")])
            body = pattern(0, size)
            for i in range(0, size, 4000):
                piece = body[i:i + 4000]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        elif fault == "chunked-cut":
            self.head(200, [("Transfer-Encoding", "chunked")])
            self.wfile.write(b"%x\r\n" % size + pattern(0, at))
            self.wfile.flush()
            self.reset()
        elif fault == "close":
            self.head(200, [])
            self.send_all(pattern(0, size))
        elif fault == "short":
            self.head(200, [("Content-Length", str(size))])
            self.send_all(pattern(0, at))
        elif fault == "cut":
            self.head(200, [("Content-Length", str(size))])
            self.send_all(pattern(0, at))
            self.wfile.flush()
            self.reset()
        elif fault == "slow":
            delay = at / 1000.0
            self.head(200, [("Content-Length", str(size))])
            deadline = time.monotonic() + MAX_SLOW_SECONDS
            for i in range(0, size, 1024):
                self.wfile.write(pattern(i, min(1024, size - i)))
                self.wfile.flush()
                if time.monotonic() > deadline:
                    break
                time.sleep(delay)
        elif fault == "html200":
            page = html_page(404)
            self.head(200, [("Content-Type", "text/html"), ("Content-Length", str(len(page)))])
            self.wfile.write(page)
        elif fault == "status" and len(elements) >= 3 and elements[1].isdigit():
            code = int(elements[1])
            page = html_page(code)
            self.head(code, [("Content-Type", "text/html"), ("Content-Length", str(len(page)))])
            self.wfile.write(page)
        elif fault == "auth":
            expected = "Basic " + base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
            if headers.get("authorization") != expected:
                page = html_page(401)
                self.head(401, [("WWW-Authenticate", 'Basic realm="vellum"'), ("Content-Type", "text/html"),
                                ("Content-Length", str(len(page)))])
                self.wfile.write(page)
            else:
                self.head(200, [("Content-Length", str(size))])
                self.send_all(pattern(0, size))
        else:
            self.head(404, [("Content-Length", "0")])

    def reset(self):
        # SO_LINGER with a zero time: the close sends a reset, not an orderly end.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--idle-seconds", type=int, default=900)
    parser.add_argument("--lifetime-seconds", type=int, default=3600)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.replace(args.port_file + ".tmp", args.port_file)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    started = time.monotonic()
    while time.monotonic() - last_request < args.idle_seconds and time.monotonic() - started < args.lifetime_seconds:
        time.sleep(1)
    server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
