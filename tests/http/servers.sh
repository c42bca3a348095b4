#!/usr/bin/env bash
# The web servers of the download tests, on 127.0.0.1 only:
#   servers.sh start STATE_DIR   nginx serving STATE_DIR/www (and under /slow/ the same files at
#                                256 KB/s, like a distant server) and the fault server, each on
#                                a free port; writes STATE_DIR/servers.txt (web=, fault=, closed=)
#   servers.sh stop STATE_DIR    stops both
# A port where nothing listens ("closed") is one that was free a moment ago. Both servers end by
# themselves after a while even when nothing stops them (an interrupted run).
lifetime_seconds=7200
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command="${1:?start or stop}"
state="$(mkdir -p "${2:?state folder}" && cd "$2" && pwd)"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

stop() {
  if [ -f "$state/nginx.pid" ]; then
    kill "$(cat "$state/nginx.pid")" 2>/dev/null || true
    rm -f "$state/nginx.pid"
  fi
  if [ -f "$state/fault.pid" ]; then
    kill "$(cat "$state/fault.pid")" 2>/dev/null || true
    rm -f "$state/fault.pid"
  fi
  rm -f "$state/servers.txt"
}

start_nginx() {
  local port="$1"
  cat > "$state/nginx.conf" <<CONF
daemon off;
master_process off;
pid $state/nginx.pid;
error_log $state/nginx-error.log;
events { worker_connections 64; }
http {
  access_log $state/nginx-access.log;
  client_body_temp_path $state/tmp/body;
  proxy_temp_path $state/tmp/proxy;
  fastcgi_temp_path $state/tmp/fastcgi;
  uwsgi_temp_path $state/tmp/uwsgi;
  scgi_temp_path $state/tmp/scgi;
  types { text/html html; application/octet-stream exe; }
  default_type application/octet-stream;
  sendfile on;
  server {
    listen 127.0.0.1:$port;
    root $state/www;
    location /slow/ {
      alias $state/www/;
      limit_rate 256k;
    }
  }
}
CONF
  rm -f "$state/nginx.pid"
  setsid timeout "$lifetime_seconds" nginx -c "$state/nginx.conf" -p "$state" -e "$state/nginx-error.log" \
    </dev/null >>"$state/nginx-error.log" 2>&1 &
  local runner=$!
  # nginx writes its pid file once it listens; it ends at once when it cannot.
  for _ in $(seq 100); do
    [ -s "$state/nginx.pid" ] && return 0
    kill -0 "$runner" 2>/dev/null || return 1
    sleep 0.05
  done
  kill "$runner" 2>/dev/null || true
  return 1
}

case "$command" in
  start)
    stop
    # Each run starts from nothing: no files or log lines of an earlier one.
    rm -rf "$state/www" "$state/nginx-access.log" "$state/nginx-error.log"
    mkdir -p "$state/www" "$state/tmp"
    web=""
    for _ in 1 2 3 4 5; do
      port="$(free_port)"
      if start_nginx "$port"; then web="$port"; break; fi
    done
    [ -n "$web" ] || { echo "nginx did not start: see $state/nginx-error.log" >&2; exit 1; }
    rm -f "$state/fault.port"
    setsid python3 "$here/fault_server.py" --port-file "$state/fault.port" --lifetime-seconds "$lifetime_seconds" \
      </dev/null >"$state/fault.log" 2>&1 &
    echo $! > "$state/fault.pid"
    for _ in $(seq 100); do [ -s "$state/fault.port" ] && break; sleep 0.1; done
    [ -s "$state/fault.port" ] || { echo "the fault server did not start: see $state/fault.log" >&2; stop; exit 1; }
    printf 'web=%s\nfault=%s\nclosed=%s\n' "$web" "$(cat "$state/fault.port")" "$(free_port)" > "$state/servers.txt"
    cat "$state/servers.txt"
    ;;
  stop) stop ;;
  *) echo "usage: servers.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
